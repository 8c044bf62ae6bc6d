#include "entryopen.h"

#include "data/rights.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "screens.h"

#include <QDate>
#include <QVariantMap>

namespace modVoucherModify {

namespace {

struct Route
{
    const char *type;               // Voucher.TransactionType
    const data::RightsEntry *right; // entry whose View right is asked; nullptr: none
    const char *screen;             // nullptr: the milk purchase screen of the options
    bool shared;
    bool setsEntryMode;
};

// Types the program writes; any other type opens nothing.
constexpr Route Routes[] = {
    {"Payment", &data::rights::AccountVouchers, screens::frmPayment, false, true},
    {"Receipt", &data::rights::AccountVouchers, screens::frmReceipt, false, true},
    {"Purchase", &data::rights::Purchase, screens::frmPurchase, true, true},
    {"Purchase Return", &data::rights::Purchase, screens::frmPurchase, true, true},
    {"Sale", &data::rights::Sale, screens::frmSale1, true, true},
    {"Bill", &data::rights::Sale, screens::frmBill, true, false},
    {"Milk Purchase", nullptr, nullptr, false, true},
    {"Milk Sale", nullptr, screens::frmMilkSale, false, true},
    {"Commission", nullptr, screens::frmCommissionEntry, false, false},
};

const Route *routeOf(const QString &type)
{
    for (const Route &route : Routes) {
        if (type == QLatin1String(route.type))
            return &route;
    }
    return nullptr;
}

QString milkPurchaseScreen(const data::Session &session)
{
    return session.options().collectsWithoutDevices() ? QLatin1String(screens::frmMilkPurchase2)
                                                      : QLatin1String(screens::frmMilkPurchase);
}

QVariantMap screenArgs(const QString &type, const platform::RecordSet &voucher, qint64 voucherId,
                       bool shared)
{
    QVariantMap args{
        {QStringLiteral("VoucherID"), voucherId},
        {QLatin1String(screens::WindowArg), QLatin1String(shared ? SharedWindow : NewWindow)}};
    if (type == QLatin1String("Purchase"))
        args.insert(QStringLiteral("lblHeader"), QStringLiteral("PURCHASE"));
    else if (type == QLatin1String("Purchase Return"))
        args.insert(QStringLiteral("lblHeader"), QStringLiteral("PURCHASE RETURN"));
    else if (type == QLatin1String("Sale")) {
        args.insert(QStringLiteral("dtpDate"),
                    QDate::fromString(voucher.value(u"Date").toString(), Qt::ISODate));
        const QString shift = voucher.value(u"Shift").toString();
        if (shift == QLatin1String("Morning"))
            args.insert(QStringLiteral("cboShift"), 0);
        else if (shift == QLatin1String("Evening"))
            args.insert(QStringLiteral("cboShift"), 1);
    }
    return args;
}

bool rowExists(const data::Session &session, const QString &sql, qint64 id)
{
    return !session.openRecordset(sql, {id}).isEmpty();
}

void showError(const platform::DbError &error)
{
    platform::desktop::showInformationError(error.number(), error.description());
}

} // namespace

int &EntryMode()
{
    static int mode = 0;
    return mode;
}

platform::RecordSet &VoucherRecordset()
{
    static platform::RecordSet voucher;
    return voucher;
}

qint64 &ModifyItemId()
{
    static qint64 id = 0;
    return id;
}

void ModifyVoucher(const data::Session &session, qint64 voucherId)
{
    try {
        platform::RecordSet voucher = session.openRecordset(
            QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
        if (voucher.isEmpty())
            return;
        const QString type = voucher.value(u"TransactionType").toString();
        const Route *route = routeOf(type);
        if (!route)
            return;
        if (route->right && !session.may(*route->right, data::Action::View))
            return;
        const QString screen =
            route->screen ? QLatin1String(route->screen) : milkPurchaseScreen(session);
        const QVariantMap args = screenArgs(type, voucher, voucherId, route->shared);
        VoucherRecordset() = voucher;
        if (route->setsEntryMode)
            EntryMode() = 1;
        screens::open(screen, args);
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

void ModifyAccount(const data::Session &session, qint64 accountId)
{
    try {
        if (!rowExists(session, QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = ?"),
                       accountId))
            return;
        screens::open(QLatin1String(screens::frmAccounts),
                      {{QStringLiteral("AccountID"), accountId},
                       {QLatin1String(screens::WindowArg), QLatin1String(NewWindow)}});
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

void ModifyItem(const data::Session &session, qint64 itemId)
{
    try {
        if (!rowExists(session, QStringLiteral("SELECT ItemID FROM Items WHERE ItemID = ?"),
                       itemId))
            return;
        EntryMode() = 1;
        ModifyItemId() = itemId;
        screens::open(QLatin1String(screens::frmItems),
                      {{QStringLiteral("ItemID"), itemId},
                       {QLatin1String(screens::WindowArg), QLatin1String(SharedWindow)}});
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

} // namespace modVoucherModify
