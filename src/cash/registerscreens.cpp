#include "registerscreens.h"

#include "cashentryform.h"
#include "frmcashregister.h"

#include "ui/entryopen.h"
#include "ui/mainwindow.h"
#include "ui/requests.h"

#include <utility>

namespace cash {

namespace {

// The kind's entry screen, one shared window for new entries, where an
// opener's request gives the heading and, in a window of its own, the
// stored voucher; and its book.
template <Kind kind> void registerKind(data::Session &session)
{
    using Entry = ui::Profiled<CashEntryForm, kind>;
    const KindProfile &profile = ProfileOf(kind);
    mainwindow::RegisterScreen<Entry, screens::EntryRequest>(
        session, QLatin1String(profile.screenName),
        [](Entry *screen, const screens::EntryRequest &request) {
            screen->setHeading(request.heading);
            if (request.voucherId > 0)
                screen->ShowVoucher(request.voucherId);
        });
    mainwindow::RegisterScreen<ui::Profiled<frmCashRegister, kind>>(
        session, QLatin1String(profile.book.screenName));
}

} // namespace

void RegisterEntryRoutes()
{
    for (const KindProfile &profile : Kinds)
        modVoucherModify::RegisterEntryScreen(profile.type, profile.screenName,
                                              screens::Window::New);
}

void RegisterScreens(data::Session &session)
{
    RegisterEntryRoutes();
    [&]<int... row>(std::integer_sequence<int, row...>)
    {
        (registerKind<Kind(row)>(session), ...);
    }
    (std::make_integer_sequence<int, KindCount>{});
}

} // namespace cash
