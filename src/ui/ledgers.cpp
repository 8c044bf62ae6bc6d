#include "ledgers.h"

#include "combos.h"

#include "data/computed.h"
#include "data/session.h"
#include "screens.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

using platform::DbError;

namespace modVoucherModify {

namespace {

constexpr int NotSupported = 438; // the screen lacks a control or procedure

QWidget *control(QWidget *screen, const char *name)
{
    auto *widget = screen->findChild<QWidget *>(QLatin1String(name));
    if (!widget)
        throw DbError(NotSupported,
                      QStringLiteral("The screen has no control %1.").arg(QLatin1String(name)));
    return widget;
}

void setValue(QWidget *screen, const char *name, const char *property, const QVariant &value)
{
    if (!control(screen, name)->setProperty(property, value))
        throw DbError(NotSupported, QStringLiteral("The control %1 has no property %2.")
                                        .arg(QLatin1String(name), QLatin1String(property)));
}

void setText(QWidget *screen, const char *name, const QVariant &value)
{
    setValue(screen, name, "text", value.isNull() ? QString() : value.toString());
}

void run(QWidget *screen, const char *procedure)
{
    if (!QMetaObject::invokeMethod(screen, procedure, Qt::DirectConnection))
        throw DbError(
            NotSupported,
            QStringLiteral("The screen has no procedure %1.").arg(QLatin1String(procedure)));
}

void setPeriod(QWidget *screen, const QDate &from, const QDate &to)
{
    setValue(screen, "dtpFromDate", "date", from);
    setValue(screen, "dtpToDate", "date", to);
}

platform::RecordSet farmer(const platform::Database &db, qint64 accountId)
{
    platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT PartyCode, AccountName, PrintName, Mobile FROM Account "
                       "WHERE AccountID = ?"),
        {accountId});
    rs.value(0); // no row: "no current record", before any screen is made
    return rs;
}

// Steps shared by the two farmer launchers: the farmer into the screen, the
// period, and the listing.
void showFarmer(QWidget *screen, qint64 accountId, const platform::RecordSet &row,
                const QDate &from, const QDate &to)
{
    setText(screen, "txtAccountID", QString::number(accountId));
    setText(screen, "txtPartyCode", row.value(QStringLiteral("PartyCode")));
    setText(screen, "lblFarmerName", row.value(QStringLiteral("AccountName")));
    setText(screen, "lblPrintName", row.value(QStringLiteral("PrintName")));
    setText(screen, "lblMobile", row.value(QStringLiteral("Mobile")));
    setPeriod(screen, from, to);
    run(screen, "cmdOK_Click");
}

void fillItems(const platform::Database &db, QComboBox *list, qint64 itemId)
{
    modCombo::FillCombo(db, list,
                        QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName"));
    list->setCurrentIndex(
        list->count() > 0 ? modCombo::FindComboItemData(list, static_cast<double>(itemId)) : -1);
}

} // namespace

void OpenFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                      const QDate &to)
{
    try {
        const platform::RecordSet row = farmer(db, accountId);
        QWidget *screen = screens::open(QLatin1String(FarmerLedgerScreen));
        if (screen)
            showFarmer(screen, accountId, row, from, to);
    } catch (const DbError &error) {
        computed::showError(error);
    }
}

void PrintFarmerLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                       const QDate &to)
{
    try {
        const platform::RecordSet row = farmer(db, accountId);
        QPointer<QWidget> screen =
            screens::open(QLatin1String(FarmerLedgerScreen), {{QStringLiteral("Hidden"), true}});
        if (!screen)
            return;
        showFarmer(screen, accountId, row, from, to);
        if (!QMetaObject::invokeMethod(screen, "SendToPrinting", Qt::DirectConnection,
                                       Q_ARG(bool, true)))
            throw DbError(NotSupported,
                          QStringLiteral("The screen has no procedure SendToPrinting."));
        if (screen) {
            screen->close();
            screen->deleteLater();
        }
    } catch (const DbError &error) {
        computed::showError(error);
    }
}

void OpenItemLedger(const platform::Database &db, qint64 itemId, const QDate &from, const QDate &to)
{
    try {
        QWidget *screen = screens::open(QLatin1String(ItemLedgerScreen));
        if (!screen)
            return;
        auto *list = qobject_cast<QComboBox *>(control(screen, "cboItemName"));
        if (!list)
            throw DbError(NotSupported, QStringLiteral("cboItemName is not a list."));
        fillItems(db, list, itemId);
        setPeriod(screen, from, to);
        control(screen, "cmdOK")->setEnabled(true);
        screen->show();
        run(screen, "loadLV");
    } catch (const DbError &error) {
        computed::showError(error);
    }
}

} // namespace modVoucherModify
