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
    const char *type;               // Voucher.TransactionType
    const data::RightsEntry *right; // entry whose View right is asked; nullptr: none
    const char *screen;             // nullptr: the milk purchase screen of the options
    screens::Window window;
};

using enum screens::Window;

// Types the program writes; any other type opens nothing.
constexpr Route Routes[] = {
    {"Payment", &data::rights::AccountVouchers, screens::frmPayment, New},
    {"Receipt", &data::rights::AccountVouchers, screens::frmReceipt, New},
    {"Purchase", &data::rights::Purchase, screens::frmPurchase, Shared},
    {"Purchase Return", &data::rights::Purchase, screens::frmPurchase, Shared},
    {"Sale", &data::rights::Sale, screens::frmSale1, Shared},
    {"Bill", &data::rights::Sale, screens::frmBill, Shared},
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
    return session.options().collectsWithoutDevices() ? QLatin1String(screens::frmMilkPurchase2)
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

void showError(const platform::DbError &error)
{
    platform::desktop::showInformationError(error.number(), error.description());
}

// Opens the screen on the stored row the query finds by id; nothing when
// it is not stored.
void openIfStored(const data::Session &session, const QString &sql, qint64 id, const char *screen,
                  const screens::Request &request)
{
    try {
        if (session.openRecordset(sql, {id}).isEmpty())
            return;
        screens::open(QLatin1String(screen), request);
    } catch (const platform::DbError &error) {
        showError(error);
    }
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
        if (route->right && !session.may(*route->right, data::Action::View))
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
    openIfStored(session, QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = ?"),
                 accountId, screens::frmAccounts,
                 {screens::Window::New, screens::AccountRequest{accountId}});
}

void ModifyItem(const data::Session &session, qint64 itemId)
{
    openIfStored(session, QStringLiteral("SELECT ItemID FROM Items WHERE ItemID = ?"), itemId,
                 screens::frmItems, {screens::Window::Shared, screens::ItemRequest{itemId}});
}

} // namespace modVoucherModify
