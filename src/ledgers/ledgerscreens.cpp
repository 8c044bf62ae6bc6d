/*
 * Fills the table of screen openers with the ledger screens. Two are registered by type alone,
 * while the farmer ledger has its own opener, which chooses between one shared window and a new
 * one by whether the request carries a LedgerRequest. That opener keeps a reference to the
 * session, so the session must outlive it.
 */
#include "ledgerscreens.h"

#include "frmfarmerledger.h"
#include "frmfarmersummary.h"
#include "frmoutstandingrecievable.h"

#include "data/screennames.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QPointer>

namespace ledgers {

void RegisterScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmOutstandingRecievable>(
        session, QLatin1String(screens::frmOutstandingRecievable));
    mainwindow::RegisterScreen<frmFarmerSummary>(session, QLatin1String(screens::frmFarmerSummary));
    // The ribbon shows the one shared ledger; each launcher call makes a new
    // one, which a print asks for hidden.
    screens::registerOpener(QLatin1String(screens::frmFarmerLedger),
                            [&session](const screens::Request &request) -> QWidget * {
                                // QPointer turns null once the closed screen is deleted, so the
                                // next ribbon call builds a new one.
                                static QPointer<frmFarmerLedger> shared;
                                const auto *launched = request.as<screens::LedgerRequest>();
                                if (!launched && shared) {
                                    mainwindow::ShowChild(shared);
                                    return shared;
                                }
                                auto *screen = new frmFarmerLedger(session);
                                screen->setAttribute(Qt::WA_DeleteOnClose);
                                if (!launched)
                                    shared = screen;
                                // A hidden screen is still returned, for the caller to use unseen.
                                if (!launched || !launched->hidden)
                                    mainwindow::ShowChild(screen);
                                return screen;
                            });
}

} // namespace ledgers
