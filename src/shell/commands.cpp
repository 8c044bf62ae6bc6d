#include "mdimain.h"

#include "classicmenu.h"
#include "shellsettings.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QLabel>
#include <QUrl>

using platform::DbError;
namespace desktop = platform::desktop;

namespace {

// Error numbers of the program's own failures, as the error box shows them.
constexpr int FileNotFound = 53;
constexpr int InvalidCall = 5;

// A setting of the open company's Options row counts as on only when it is
// exactly "Y". Read afresh on every click; no row is error 3021.
bool optionOn(const data::Session &session, const QString &column)
{
    const platform::RecordSet options =
        session.openRecordset(QStringLiteral("SELECT * FROM Options"));
    const QVariant value = options.value(column);
    return !value.isNull() && value.toString() == QLatin1String("Y");
}

void setHeading(QWidget *screen, const QString &heading)
{
    if (!screen)
        return;
    if (auto *label = screen->findChild<QLabel *>(QStringLiteral("lblHeader")))
        label->setText(heading);
}

} // namespace

template <typename Command> void MdiMain::trapped(Command command)
{
    try {
        command();
    } catch (const DbError &error) {
        desktop::showInformationError(error.number(), error.description());
    } catch (const std::exception &error) {
        desktop::showInformationError(platform::dberr::Generic,
                                      QString::fromLocal8Bit(error.what()));
    }
}

// Opens a screen through the table of screen openers; a screen nobody has
// registered yet opens nothing and says nothing.
QWidget *MdiMain::openScreen(const QString &name, bool newEntry)
{
    if (newEntry)
        modVoucherModify::EntryMode() = 0;
    return screens::open(name);
}

void MdiMain::ACPRibbon2_ButtonClick(const QString &key, const QString &)
{
    // Buttons that show one shared screen, and whether they start a new entry.
    static const QHash<QString, std::pair<QString, bool>> shows = {
        {QStringLiteral("51"), {QLatin1String(screens::frmAddressBook), false}},
        {QStringLiteral("77"), {QLatin1String(screens::frmMilkSale), true}},
        {QStringLiteral("75"), {QLatin1String(screens::frmFarmerBill), false}},
        {QStringLiteral("76"), {QLatin1String(screens::frmFarmerBillRegister), false}},
        {QStringLiteral("32"), {QLatin1String(screens::frmPayment), true}},
        {QStringLiteral("44"), {QLatin1String(screens::frmPaymentRegister), false}},
        {QStringLiteral("66"), {QLatin1String(screens::frmReceipt), true}},
        {QStringLiteral("67"), {QLatin1String(screens::frmReceiptRegister), false}},
        {QStringLiteral("55"), {QLatin1String(screens::frmFarmerPassBook), false}},
        {QStringLiteral("58"), {QLatin1String(screens::frmFarmerLedger), false}},
        {QStringLiteral("56"), {QLatin1String(screens::frmFarmerSummary), false}},
        {QStringLiteral("54"), {QLatin1String(screens::frmOutstandingRecievable), false}},
        {QStringLiteral("79"), {QLatin1String(screens::frmProfitability), false}},
        {QStringLiteral("59"), {QLatin1String(screens::frmItems), true}},
        {QStringLiteral("60"), {QLatin1String(screens::frmItemsBook), false}},
        {QStringLiteral("71"), {QLatin1String(screens::frmPurchase), true}},
        {QStringLiteral("72"), {QLatin1String(screens::frmPurchaseRegister), false}},
        {QStringLiteral("61"), {QLatin1String(screens::frmSale1), true}},
        {QStringLiteral("62"), {QLatin1String(screens::frmSaleRegister), false}},
        {QStringLiteral("81"), {QLatin1String(screens::frmCommissionEntry), false}},
        {QStringLiteral("82"), {QLatin1String(screens::frmCommissionRegister), false}},
        {QStringLiteral("73"), {QLatin1String(screens::frmStockRegister), false}},
        {QStringLiteral("74"), {QLatin1String(screens::frmItemLedger), false}},
        {QStringLiteral("25"), {QLatin1String(screens::frmMilkRates), false}},
    };
    trapped([&] {
        if (const auto it = shows.constFind(key); it != shows.constEnd()) {
            openScreen(it->first, it->second);
        } else if (key == QLatin1String("21")) {
            modVoucherModify::EntryMode() = 0;
            mnuAccount_Click();
        } else if (key == QLatin1String("31")) {
            const bool withoutDevices = optionOn(m_session, QStringLiteral("OT18"));
            openScreen(withoutDevices ? QLatin1String(screens::frmMilkPurchase2)
                                      : QLatin1String(screens::frmMilkPurchase),
                       true);
        } else if (key == QLatin1String("42")) {
            openScreen(optionOn(m_session, QStringLiteral("OT17"))
                           ? QLatin1String(screens::frmMilkPurchaseRegisterDetailed)
                           : QLatin1String(screens::frmMilkPurchaseRegister));
        } else if (key == QLatin1String("78")) {
            openScreen(optionOn(m_session, QStringLiteral("OT17"))
                           ? QLatin1String(screens::frmMilkSaleRegisterDetailed)
                           : QLatin1String(screens::frmMilkSaleRegister));
        } else if (key == QLatin1String("3")) {
            mnuOptions_Click();
        } else if (key == QLatin1String("101")) {
            screens::open(QLatin1String(screens::frmSMSTemplate),
                          {{QLatin1String(screens::WindowArg), QLatin1String(screens::NewWindow)}});
        } else if (key == QLatin1String("57")) {
            screens::open(QLatin1String(screens::frmCreateCompany),
                          {{QLatin1String(screens::WindowArg), QLatin1String(screens::NewWindow)},
                           {QStringLiteral("modifyFields"), true}});
        } else if (key == QLatin1String("6")) {
            mnuUser_Click();
        }
    });
}

void MdiMain::mnuCreateCompany_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmCreateCompany)); });
}

void MdiMain::mnuCompanyInfo_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmCompany)); });
}

// Closes the company: the state with no company open, and, unlike the old
// command, the company's windows and its connection too, so nothing stays
// on screen working on a closed file.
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

void MdiMain::mnuUser_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmUsers)); });
}

void MdiMain::mnuUserProfile_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmPosition)); });
}

void MdiMain::mnuBackup_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmBackup)); });
}

void MdiMain::mnuRestore_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmRestore)); });
}

void MdiMain::mnuOptions_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmOptions)); });
}

void MdiMain::mnuVoucherNumbering_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmVoucherNumbering)); });
}

void MdiMain::mnuChangeFinancialYear_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmChangeFinancialYear)); });
}

void MdiMain::mnuChangeDatabasePath_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmChangeDatabasePath)); });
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

void MdiMain::mnuAccount_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmAccounts), true); });
}

void MdiMain::mnuItem_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmItems), true); });
}

void MdiMain::mnuBill_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmBill), true); });
}

// Order forms, quick bills and combined payments name screens the program
// does not have; they keep their reset of the entry mode only.
void MdiMain::mnuOrderForm_Click()
{
    modVoucherModify::EntryMode() = 0;
}

void MdiMain::mnuQuickBill_Click()
{
    modVoucherModify::EntryMode() = 0;
}

void MdiMain::mnuCombinedPayment_Click()
{
    modVoucherModify::EntryMode() = 0;
}

void MdiMain::mnuCombinedReceipt_Click()
{
    modVoucherModify::EntryMode() = 0;
}

void MdiMain::mnuPayment_Click()
{
    trapped([this] {
        setHeading(openScreen(QLatin1String(screens::frmPayment), true), QStringLiteral("PAYMENT"));
    });
}

// A receipt is its own entry type with its own screen; the journal, contra
// and note commands name entry types the program does not keep and open
// nothing (they would save a payment under another heading).
void MdiMain::mnuReceipt_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmReceipt), true); });
}

void MdiMain::mnuJournalRegister_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmPaymentRegister)); });
}

void MdiMain::mnuDebitNoteRegister_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmPaymentRegister)); });
}

void MdiMain::mnuCreditNoteRegister_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmPaymentRegister)); });
}

void MdiMain::mnuAmountReceivable_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmOutstandingRecievable)); });
}

void MdiMain::mnuCalculator_Click()
{
    const QString program = dbModule::ProgramPath(QStringLiteral("calc.exe"));
    if (!desktop::startProgram(program, {}, dbModule::ProgramFolder(), false))
        desktop::showInformationError(FileNotFound, QStringLiteral("File not found"));
}

void MdiMain::mnuCalendar_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmCalendar)); });
}

void MdiMain::mnuRemoveNull_Click()
{
    trapped([this] { openScreen(QLatin1String(screens::frmRemoveNull)); });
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
