/*
 * Puts recording openers into the program's table of screens, so that a command of the main window
 * can be checked by the screen name and request it asked for. The constructor registers one opener
 * per name, and each call of an opener is added to m_calls before its plain widget goes into the
 * main window. The destructor takes the openers out again.
 */
#include "recordingscreens.h"

#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QLabel>
#include <QWidget>

RecordingScreens::RecordingScreens(const QStringList &names) : m_names(names)
{
    for (const QString &name : names) {
        // The opener keeps a pointer to this object, so it must not stay in the table after the
        // object is gone. The name is captured by value because the loop's reference ends with the
        // loop.
        screens::registerOpener(name, [this, name](const screens::Request &request) -> QWidget * {
            m_calls.append({name, request});
            auto *screen = new QWidget;
            screen->setObjectName(name);
            auto *heading = new QLabel(screen);
            heading->setObjectName(QStringLiteral("lblHeader"));
            mainwindow::ShowChild(screen);
            return screen;
        });
    }
}

RecordingScreens::~RecordingScreens()
{
    unregisterAll();
}

void RecordingScreens::unregisterAll()
{
    for (const QString &name : std::as_const(m_names))
        screens::unregisterOpener(name);
    // Emptying the list makes a second call harmless, as when a test unregisters early and the
    // destructor follows. The recorded calls are kept.
    m_names.clear();
}

// Names come in the order of opening, and a screen opened twice is listed twice.
QStringList RecordingScreens::names() const
{
    QStringList opened;
    for (const Call &call : m_calls)
        opened << call.name;
    return opened;
}

// A name left out here gets no opener, so its command would open nothing and leave no call to
// compare.
QStringList allScreenNames()
{
    return {
        QStringLiteral("frmCompanyMaster"),
        QStringLiteral("frmAccounts"),
        QStringLiteral("frmAddressBook"),
        QStringLiteral("frmMilkPurchase"),
        QStringLiteral("frmMilkPurchase2"),
        QStringLiteral("frmMilkPurchaseRegister"),
        QStringLiteral("frmMilkPurchaseRegisterDetailed"),
        QStringLiteral("frmMilkSale"),
        QStringLiteral("frmMilkSaleRegister"),
        QStringLiteral("frmMilkSaleRegisterDetailed"),
        QStringLiteral("frmFarmerBill"),
        QStringLiteral("frmFarmerBillRegister"),
        QStringLiteral("frmPayment"),
        QStringLiteral("frmPaymentRegister"),
        QStringLiteral("frmReceipt"),
        QStringLiteral("frmReceiptRegister"),
        QStringLiteral("frmFarmerPassBook"),
        QStringLiteral("frmFarmerLedger"),
        QStringLiteral("frmFarmerSummary"),
        QStringLiteral("frmOutstandingRecievable"),
        QStringLiteral("frmProfitability"),
        QStringLiteral("frmItems"),
        QStringLiteral("frmItemsBook"),
        QStringLiteral("frmPurchase"),
        QStringLiteral("frmPurchaseRegister"),
        QStringLiteral("frmSale1"),
        QStringLiteral("frmSaleRegister"),
        QStringLiteral("frmCommissionEntry"),
        QStringLiteral("frmCommissionRegister"),
        QStringLiteral("frmStockRegister"),
        QStringLiteral("frmItemLedger"),
        QStringLiteral("frmMilkRates"),
        QStringLiteral("frmOptions"),
        QStringLiteral("frmSMSTemplate"),
        QStringLiteral("frmCreateCompany"),
        QStringLiteral("frmUsers"),
        QStringLiteral("frmBill"),
        QStringLiteral("frmCalendar"),
        QStringLiteral("frmCompany"),
        QStringLiteral("frmVoucherNumbering"),
        QStringLiteral("frmRemoveNull"),
        QStringLiteral("frmBackup"),
        QStringLiteral("frmRestore"),
    };
}
