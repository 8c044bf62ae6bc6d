#include "entryopen.h"

#include "data/rights.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "screens.h"

#include <QDate>

namespace modVoucherModify {

namespace {

struct Route
{
    const char *type;   // Voucher.TransactionType
    const char *right;  // entry whose View right is asked; nullptr: none
    const char *screen; // nullptr: the milk purchase screen of the options
    screens::Window window;
};

using enum screens::Window;

// Types the program writes; any other type opens nothing.
constexpr Route Routes[] = {
    {"Payment", "Acocunt Vouchers", screens::frmPayment, New},
    {"Receipt", "Acocunt Vouchers", screens::frmReceipt, New},
    {"Purchase", "Purchase", screens::frmPurchase, Shared},
    {"Purchase Return", "Purchase", screens::frmPurchase, Shared},
    {"Sale", "Sale", screens::frmSale1, Shared},
    {"Bill", "Sale", screens::frmBill, Shared},
    {"Milk Purchase", nullptr, nullptr, New},
    {"Milk Sale", nullptr, screens::frmMilkSale, New},
    {"Commission", nullptr, screens::frmCommissionEntry, New},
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
    const platform::RecordSet options =
        session.openRecordset(QStringLiteral("SELECT OT18 FROM Options"));
    const bool withoutDevices = !options.isEmpty() && !options.value(0).isNull() &&
                                options.value(0).toString() == QLatin1String("Y");
    return withoutDevices ? QLatin1String(screens::frmMilkPurchase2)
                          : QLatin1String(screens::frmMilkPurchase);
}

screens::EntryRequest entryRequest(const QString &type, const platform::RecordSet &voucher,
                                   qint64 voucherId)
{
    screens::EntryRequest request{.voucherId = voucherId, .type = type};
    if (type == QLatin1String("Purchase"))
        request.heading = QStringLiteral("PURCHASE");
    else if (type == QLatin1String("Purchase Return"))
        request.heading = QStringLiteral("PURCHASE RETURN");
    else if (type == QLatin1String("Sale")) {
        request.date = QDate::fromString(voucher.value(u"Date").toString(), Qt::ISODate);
        const QString shift = voucher.value(u"Shift").toString();
        if (shift == QLatin1String("Morning"))
            request.shift = 0;
        else if (shift == QLatin1String("Evening"))
            request.shift = 1;
    }
    return request;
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
        if (route->right && session.userRight(QLatin1String(route->right),
                                              QStringLiteral("View")) == QLatin1String("N"))
            return;
        const QString screen =
            route->screen ? QLatin1String(route->screen) : milkPurchaseScreen(session);
        screens::open(screen, {route->window, entryRequest(type, voucher, voucherId)});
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
                      {screens::Window::New, screens::AccountRequest{accountId}});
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
        screens::open(QLatin1String(screens::frmItems),
                      {screens::Window::Shared, screens::ItemRequest{itemId}});
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

} // namespace modVoucherModify
