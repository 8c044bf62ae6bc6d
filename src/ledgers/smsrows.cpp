/*
 * Ties a list widget to the bulk SMS panel through callbacks that read the rows when they are
 * called, not when the panel is built. The recipients are the rows ticked in column 0. The id each
 * one carries is then used to find its row again when the message text is expanded, so a list
 * refilled in between is read as it then stands.
 */
#include "smsrows.h"

#include "data/session.h"
#include "data/smsplaceholders.h"
#include "ui/bulksmspanel.h"

#include <QDateTime>

namespace ledgers {

namespace {

constexpr int ListSenderPauseMs = 3000;
constexpr int ListLineBreakChars = 2;
constexpr auto DayFormat = "dd-MM-yyyy";

// Scans from the top, so of two rows with the same id the upper one is returned, and null when
// none has it. A cell that does not parse as a whole number counts as id 0.
QTreeWidgetItem *rowOf(const QTreeWidget *list, int idColumn, qint64 id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->text(idColumn).toLongLong() == id)
            return item;
    }
    return nullptr;
}

} // namespace

QList<qint64> TickedIds(const QTreeWidget *list, int idColumn)
{
    QList<qint64> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ids << item->text(idColumn).toLongLong();
    }
    return ids;
}

QList<QStringList> RowTexts(const QTreeWidget *list)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << item->text(c);
        rows << texts;
    }
    return rows;
}

// The callbacks keep the bare list pointer and a reference to the session, so both must stay alive
// as long as the panel may call them.
ui::BulkSmsPanel *MakeListSmsPanel(data::Session &session, const QString &templateKey,
                                   QTreeWidget *list, int idColumn, int mobileColumn,
                                   const SmsColumns &columns, std::function<SmsDates()> dates,
                                   QWidget *parent)
{
    auto *panel = new ui::BulkSmsPanel(session, templateKey, parent);
    panel->setSenderPause(ListSenderPauseMs);
    panel->setLineBreakLength(ListLineBreakChars);
    panel->setRecipients([list, idColumn, mobileColumn] {
        QList<ui::SmsRecipient> recipients;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked)
                recipients.append(
                    {item->text(idColumn).toLongLong(), item->text(mobileColumn).trimmed()});
        }
        return recipients;
    });
    panel->setExpand([&session, list, idColumn, columns, dates](const QString &text, qint64 id) {
        const QTreeWidgetItem *item = rowOf(list, idColumn, id);
        // An empty function gives no dates here; calling it would throw.
        const SmsDates days = dates ? dates() : SmsDates();
        // Without a row no name is answered, not even a date's. Columns come before dates, so a
        // name in both takes the cell's text.
        const auto rowSource = [&](const QString &name) -> std::optional<QString> {
            if (!item)
                return std::nullopt;
            for (const auto &[placeholder, column] : columns)
                if (placeholder == name)
                    return item->text(column);
            for (const auto &[placeholder, day] : days)
                if (placeholder == name)
                    return day.toString(QLatin1String(DayFormat));
            return std::nullopt;
        };
        return data::ExpandSmsText(session.company(), text, rowSource, session.user().id,
                                   QDateTime::currentDateTime());
    });
    return panel;
}

} // namespace ledgers
