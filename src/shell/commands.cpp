#include "mdimain.h"

#include "classicmenu.h"
#include "commandtable.h"

#include "shellsettings.h"
#include "ui/trap.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QUrl>

using platform::DbError;
namespace desktop = platform::desktop;

namespace {

// Error numbers of the program's own failures, as the error box shows them.
constexpr int FileNotFound = 53;
constexpr int InvalidCall = 5;

// The open company's settings for a command that picks its screen by them;
// no row is error 3021.
const data::Options &optionsOf(const data::Session &session)
{
    return session.options().requireRow();
}

} // namespace

template <typename Command> void MdiMain::trapped(Command command)
{
    ui::Trapped(ui::ErrorBox::Information, command);
}

// Opens a screen through the table of screen openers, asking for no stored
// entry; a screen nobody has registered yet opens nothing and says nothing.
QWidget *MdiMain::openScreen(const QString &name)
{
    return screens::open(name);
}

void MdiMain::ACPRibbon2_ButtonClick(const QString &key, const QString &)
{
    trapped([&] {
        if (const shell::ScreenCommand *command = shell::ribbonCommand(key)) {
            openScreen(QLatin1String(command->screen));
        } else if (key == QLatin1String("31")) {
            const bool withoutDevices = optionsOf(m_session).collectsWithoutDevices();
            openScreen(withoutDevices ? QLatin1String(screens::frmMilkPurchase2)
                                      : QLatin1String(screens::frmMilkPurchase));
        } else if (key == QLatin1String("42")) {
            openScreen(optionsOf(m_session).detailedRegisters()
                           ? QLatin1String(screens::frmMilkPurchaseRegisterDetailed)
                           : QLatin1String(screens::frmMilkPurchaseRegister));
        } else if (key == QLatin1String("78")) {
            openScreen(optionsOf(m_session).detailedRegisters()
                           ? QLatin1String(screens::frmMilkSaleRegisterDetailed)
                           : QLatin1String(screens::frmMilkSaleRegister));
        } else if (key == QLatin1String("101")) {
            screens::open(QLatin1String(screens::frmSMSTemplate), {.window = screens::Window::New});
        } else if (key == QLatin1String("57")) {
            screens::open(QLatin1String(screens::frmCreateCompany),
                          {screens::Window::New, screens::CompanyDetailsRequest{}});
        }
    });
}

bool MdiMain::runMenuScreenCommand(const QString &item)
{
    const shell::ScreenCommand *command = shell::menuCommand(item);
    if (!command)
        return false;
    trapped([&] { openScreen(QLatin1String(command->screen)); });
    return true;
}

// Closes the company: the state with no company open, the company's windows
// and its connection, so nothing stays on screen working on a closed file.
void MdiMain::mnuClose_Click()
{
    trapped([this] {
        SetCompanyClosedState();
        m_menu->setEnabled(QStringLiteral("mnuRestore"), false);
        m_menu->setEnabled(QStringLiteral("mnuDeleteCompany"), false);
        m_mdiArea->closeAllSubWindows();
        m_session.closeCompany();
    });
}

void MdiMain::mnuExit_Click()
{
    trapped([this] {
        if (m_menu->isEnabled(QStringLiteral("mnuClose"))) {
            desktop::message(QStringLiteral("First Close the Company"), desktop::programTitle(),
                             platform::MsgIcon::Critical);
            return;
        }
        close();
    });
}

// Order forms, quick bills and combined payments name screens the program
// does not have; they open nothing.
void MdiMain::mnuOrderForm_Click() {}

void MdiMain::mnuQuickBill_Click() {}

void MdiMain::mnuCombinedPayment_Click() {}

void MdiMain::mnuCombinedReceipt_Click() {}

void MdiMain::mnuPayment_Click()
{
    trapped([this] {
        // The heading travels in the request: the screen sets its own title.
        screens::open(QLatin1String(screens::frmPayment),
                      {.subject = screens::EntryRequest{.heading = QStringLiteral("PAYMENT")}});
    });
}

void MdiMain::mnuCalculator_Click()
{
    const QString program = dbModule::ProgramPath(QStringLiteral("calc.exe"));
    if (!desktop::startProgram(program, {}, dbModule::ProgramFolder(), false))
        desktop::showInformationError(FileNotFound, QStringLiteral("File not found"));
}

void MdiMain::mnuSendFeedback_Click()
{
    const QString address = shell::Setting(QLatin1String(shell::FeedbackAddressKey));
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    if (address.isEmpty() || !desktop::openUrl(mail))
        desktop::showInformationError(InvalidCall,
                                      QStringLiteral("Invalid procedure call or argument"));
}
