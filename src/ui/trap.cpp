/*
 * Turns a numbered error into a message box, the ErrorBox kind deciding wording, title and sign.
 * Trapped() and the reporter installed for the data layer both end in ShowError, so the choice is
 * made in one switch.
 */
#include "trap.h"

#include "data/errorreport.h"
#include "platform/desktop/desktop.h"

namespace ui {

void InstallErrorBoxes()
{
    data::setErrorReporter([](const platform::DbError &error, data::ErrorSign sign) {
        // The data layer knows only its own signs: Information picks the box with the information
        // sign, any other the plain numbered box.
        ShowError(sign == data::ErrorSign::Information ? ErrorBox::InformationSign
                                                       : ErrorBox::Information,
                  error);
    });
}

void ShowError(ErrorBox box, const platform::NumberedError &error)
{
    namespace desktop = platform::desktop;
    switch (box) {
    case ErrorBox::ErrorNo:
    case ErrorBox::ErrorNoNoBlank:
        // The flag is true only for ErrorNo, whose closing sentence ends with a blank.
        desktop::showErrorNo(error.number(), error.description(), box == ErrorBox::ErrorNo);
        return;
    case ErrorBox::Info:
        desktop::showInfoError(error.number(), error.description());
        return;
    case ErrorBox::InfoProgramTitle:
        desktop::showInfoError(error.number(), error.description(), desktop::programTitle());
        return;
    case ErrorBox::Information:
        desktop::showInformationError(error.number(), error.description());
        return;
    case ErrorBox::InformationSign:
        desktop::message(desktop::informationErrorText(error.number(), error.description()),
                         desktop::programTitle(), platform::MsgIcon::Information);
        return;
    case ErrorBox::Description:
        desktop::message(error.description(), QString(""), platform::MsgIcon::Information);
        return;
    }
}

} // namespace ui
