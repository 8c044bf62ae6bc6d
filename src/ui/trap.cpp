#include "trap.h"

#include "platform/desktop/desktop.h"

namespace ui {

void ShowError(ErrorBox box, const platform::DbError &error)
{
    namespace desktop = platform::desktop;
    switch (box) {
    case ErrorBox::ErrorNo:
    case ErrorBox::ErrorNoNoBlank:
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
    }
}

} // namespace ui
