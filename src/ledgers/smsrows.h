#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTreeWidget>

#include <functional>

namespace data {
class Session;
}
namespace ui {
class BulkSmsPanel;
struct SmsRecipient;
} // namespace ui

// The bulk SMS panel of a list of farmers: the ticked rows of the list are
// the recipients, and a row's placeholders are the texts the row shows.
namespace ledgers {

// A list row's placeholder names and the column of the row each one shows.
using SmsColumns = QList<std::pair<QString, int>>;
// The dates a message names, of the rows the list shows.
using SmsDates = QList<std::pair<QString, QDate>>;

// The panel of the list: the template key (VatJournal.Tax), its two
// settings for these lists (a line break counts two characters; the sender
// starts 3 s after the queueing), the ticked rows (account id in idColumn,
// mobile in mobileColumn), and the placeholders from the row's texts and the
// dates that `dates` gives at the send.
ui::BulkSmsPanel *MakeListSmsPanel(data::Session &session, const QString &templateKey,
                                   QTreeWidget *list, int idColumn, int mobileColumn,
                                   const SmsColumns &columns, std::function<SmsDates()> dates,
                                   QWidget *parent);

// The ticked rows' account ids in list order.
QList<qint64> TickedIds(const QTreeWidget *list, int idColumn);
// The texts of every row, in list order.
QList<QStringList> RowTexts(const QTreeWidget *list);

} // namespace ledgers
