/*
 * Opens a stored voucher, account or item by its id, after reading its row to see that it exists.
 * For a voucher, the type in the row picks a route, the route gives the right to check and the
 * screen, and a request carries the id and type there. Routes come from a list filled by
 * RegisterEntryScreen and from a fixed table. Database errors end in a message here and do not
 * reach the caller.
 */
#include "entryopen.h"

#include "data/entrytypes.h"
#include "data/rights.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "screens.h"

#include <QDate>
#include <QList>

namespace modVoucherModify {

namespace {

using entrytypes::Type;

struct Route
{
    Type type;
    const char *screen; // nullptr: the milk purchase screen of the options
    screens::Window window;
};

using enum screens::Window;

// Types the program writes, beside those whose layer registers its screen;
// any other type opens nothing.
constexpr Route Routes[] = {
    {Type::Purchase, screens::frmPurchase, Shared},
    {Type::PurchaseReturn, screens::frmPurchase, Shared},
    {Type::Sale, screens::frmSale1, Shared},
    {Type::Bill, screens::frmBill, Shared},
    {Type::MilkPurchase, nullptr, New},
    {Type::MilkSale, screens::frmMilkSale, New},
    {Type::Commission, screens::frmCommissionEntry, New},
};

// The list is built on the first call, so a registration made during static initialisation still
// finds it ready.
QList<Route> &registered()
{
    static QList<Route> routes;
    return routes;
}

// Registered routes are searched first, so one registered for a type takes precedence over its row
// in the fixed table. An unknown type gives a null entry, which matches no route. The pointer may
// lead into the registered list, so it must not be kept across a later registration.
const Route *routeOf(const QString &type)
{
    const entrytypes::EntryType *entry = entrytypes::find(type);
    for (const Route &route : registered()) {
        if (entry && route.type == entry->type)
            return &route;
    }
    for (const Route &route : Routes) {
        if (entry && route.type == entry->type)
            return &route;
    }
    return nullptr;
}

QString milkPurchaseScreen(const data::Session &session)
{
    return session.options().collectsWithoutDevices() ? QLatin1String(screens::frmMilkPurchase2)
                                                      : QLatin1String(screens::frmMilkPurchase);
}

// Purchases and their returns share one screen and are told apart by the heading. A sale also
// takes its date and shift from the voucher row: "Morning" becomes 0 and "Evening" 1, while any
// other word leaves the request's shift at its default.
screens::EntryRequest entryRequest(const QString &type, const platform::RecordSet &voucher,
                                   qint64 voucherId)
{
    screens::EntryRequest request{.voucherId = voucherId, .type = type};
    if (entrytypes::is(type, Type::Purchase))
        request.heading = QStringLiteral("PURCHASE");
    else if (entrytypes::is(type, Type::PurchaseReturn))
        request.heading = QStringLiteral("PURCHASE RETURN");
    else if (entrytypes::is(type, Type::Sale)) {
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
    // The query must have exactly one placeholder, which takes the id. Only the presence of a row
    // counts; its columns are not read.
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
        // A type without a view right has a null pointer here, and its entry opens without a
        // check.
        const data::RightsEntry *right = entrytypes::of(route->type).viewRight;
        if (right && !session.may(*right, data::Action::View))
            return;
        // A null screen name is settled at each opening, because the milk purchase screen depends
        // on the session's options.
        const QString screen =
            route->screen ? QLatin1String(route->screen) : milkPurchaseScreen(session);
        screens::open(screen, {route->window, entryRequest(type, voucher, voucherId)});
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

void RegisterEntryScreen(entrytypes::Type type, const char *screen, screens::Window window)
{
    QList<Route> &routes = registered();
    // Removing the earlier route keeps one per type, so the last registration wins. With a plain
    // append, routeOf would go on returning the older one, as it stops at the first match.
    routes.removeIf([type](const Route &route) { return route.type == type; });
    routes.append({type, screen, window});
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
