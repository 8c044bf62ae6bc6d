#pragma once

#include "platform/db/dberror.h"

#include <exception>
#include <utility>

// The one error trap of the screens: a handler that fails ends with the
// numbered box its screen shows. Services below the screens report their
// failures by throwing a platform::NumberedError (the data layer's DbError,
// the number routines' RuntimeError); only here does a failure become a box.
namespace ui {

enum class ErrorBox
{
    ErrorNo,          // "Error No. : ", closing sentence ending with a blank
    ErrorNoNoBlank,   // "Error No. : ", closing sentence without the blank
    Info,             // "Info No. : ", titled with the prefix and number
    InfoProgramTitle, // "Info No. : ", the program's title
    Information,      // "Information Message No. : "
    InformationSign,  // the same, with the information sign and the program's title
    Description,      // the failure's description alone, with the information sign, untitled
};

void ShowError(ErrorBox box, const platform::NumberedError &error);

// Shows the failures the data layer hands up (data::reportError) in the box
// "Information Message No. : ". The program installs it at start.
void InstallErrorBoxes();

// Runs a handler; a numbered error, or any other failure, ends it with the
// screen's box.
template <class F> void Trapped(ErrorBox box, F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const platform::NumberedError &error) {
        ShowError(box, error);
    } catch (const std::exception &error) {
        ShowError(
            box, platform::DbError(platform::dberr::Generic, QString::fromLocal8Bit(error.what())));
    }
}

} // namespace ui
