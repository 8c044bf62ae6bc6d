/*
 * Gives account list screens their shared behaviour: filling the list, opening a row's ledger and
 * sharing keys and Close with the SMS panel. Derived screens supply LV1, fraSMS, the period and
 * clearList(), and these must be in place before the handlers run.
 */
#include "accountlistscreen.h"

#include "bulksmspanel.h"
#include "ledgers.h"

#include "data/session.h"

#include <QTreeWidget>

namespace ui {

AccountListScreen::AccountListScreen(data::Session &session, const char *name, const QString &title,
                                     int idColumn, QWidget *parent)
    : PeriodScreen(session, name, title, parent), m_idColumn(idColumn)
{
}

void AccountListScreen::refill(const std::function<bool()> &fill)
{
    clearList();
    bool filled = false;
    // filled turns true only when fill returns true, so a throw caught by trapped counts as a
    // failure and the half-filled list is cleared again.
    trapped([&] { filled = fill(); });
    if (!filled)
        clearList();
}

void AccountListScreen::Form_Load()
{
    loadPeriod();
    fraSMS->LoadSmsTemplates();
}

void AccountListScreen::openSelected()
{
    const QTreeWidgetItem *item = LV1->currentItem();
    if (LV1->topLevelItemCount() == 0 || !item)
        return;
    const auto [from, to] = ledgerPeriod();
    modVoucherModify::OpenFarmerLedger(m_session.company(), item->text(m_idColumn).toLongLong(),
                                       from, to);
}

void AccountListScreen::listOpensLedger()
{
    opensRows(
        LV1, [this] { openSelected(); }, RowKeys::Enter);
}

bool AccountListScreen::previewKey(QWidget *target, QKeyEvent *event)
{
    // The panel's true ends the search; otherwise the period screen gets the same event.
    return fraSMS->previewKey(target, event) || PeriodScreen::previewKey(target, event);
}

void AccountListScreen::cmdSMS_Click()
{
    fraSMS->cmdSMS_Click();
}

void AccountListScreen::cmdClose_Click()
{
    // An open panel is hidden first; the next Close closes the screen.
    if (fraSMS->isVisible())
        fraSMS->cmdSMS_Click();
    else
        close();
}

} // namespace ui
