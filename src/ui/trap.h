#pragma once

#include "platform/db/dberror.h"

#include <utility>

// The error boxes the screens of getting in show when a handler fails.
namespace login {

enum class ErrorBox
{
    ErrorNo,          // "Error No. : ", closing sentence ending with a blank
    ErrorNoNoBlank,   // "Error No. : ", closing sentence without the blank
    Info,             // "Info No. : ", titled with the prefix and number
    InfoProgramTitle, // "Info No. : ", the program's title
};

void ShowError(ErrorBox box, const platform::DbError &error);

// Runs a handler; an engine error ends it with the screen's box.
template <class F> void Trapped(ErrorBox box, F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const platform::DbError &error) {
        ShowError(box, error);
    }
}

} // namespace login
