#include "accountlistscreen.h"

#include "bulksmspanel.h"
#include "ledgers.h"

#include <QKeyEvent>
#include <QTreeWidget>

namespace ui {

AccountListScreen::AccountListScreen(data::Session &session, const char *name, const QString &title,
                                     int idColumn, QWidget *parent)
    : Screen(name, title, parent), m_session(session), m_idColumn(idColumn)
{
}

void AccountListScreen::refill(const std::function<bool()> &fill)
{
    clearList();
    bool filled = false;
    trapped([&] { filled = fill(); });
    if (!filled)
        clearList();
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
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    setActsOnEnter(LV1);
}

bool AccountListScreen::previewKey(QWidget *target, QKeyEvent *event)
{
    if (fraSMS->previewKey(target, event))
        return true;
    if (target == LV1 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        openSelected();
        return true;
    }
    return Screen::previewKey(target, event);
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
