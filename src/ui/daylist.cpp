/*
 * Serves one day's entries to a view as a read-only table and works out which day a move button
 * leads to. Rows arrive as a whole through setRows, and the view then reads them back cell by
 * cell. Columns and rows are stored apart and joined only by position, so text n of a row stands
 * under column n. DayToMoveTo keeps no state: it asks the database for a date and shows the
 * message itself when there is nowhere to go.
 */
#include "daylist.h"

#include "data/vouchers.h"
#include "platform/desktop/desktop.h"

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace ui {

DayRowsModel::DayRowsModel(QList<ListColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void DayRowsModel::setColumns(QList<ListColumn> columns)
{
    // The rows go in the same reset because their texts were placed for the old columns. The list
    // stays empty until setRows is called again.
    beginResetModel();
    m_columns = std::move(columns);
    m_rows.clear();
    endResetModel();
}

void DayRowsModel::setRows(QList<DayRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::optional<DayRow> DayRowsModel::row(int position) const
{
    if (position < 0 || position >= m_rows.size())
        return std::nullopt;
    return m_rows.at(position);
}

int DayRowsModel::rowCount(const QModelIndex &parent) const
{
    // A cell of a flat table has no children. Returning the row count for a valid parent would
    // make a tree view nest the whole list under its rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DayRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DayRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DayRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty text when a row has fewer texts than there are columns, where
        // at() would run out of range.
        return row.texts.value(index.column());
    case Qt::TextAlignmentRole:
        if (index.column() < m_columns.size())
            return QVariant::fromValue(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
        return {};
    case VoucherIdRole:
        // The id is the same in whichever column it is asked for, so a caller can use the current
        // cell as it is.
        return row.voucherId;
    default:
        return {};
    }
}

QVariant DayRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section).alignment | Qt::AlignVCenter);
    return {};
}

namespace {

void noMore()
{
    desktop::message(QStringLiteral("No More Records"), QStringLiteral("That's All"),
                     MsgIcon::Information);
}

} // namespace

std::optional<QDate> DayToMoveTo(const platform::Database &db, const QString &transactionType,
                                 EntryScreen::Move move, const QDate &shown)
{
    using Move = EntryScreen::Move;
    QDate found;
    switch (move) {
    case Move::First:
        found = vouchers::FirstVoucherDay(db, transactionType);
        break;
    case Move::Last:
        found = vouchers::LastVoucherDay(db, transactionType);
        break;
    case Move::Previous:
        found = vouchers::VoucherDayBefore(db, transactionType, shown);
        break;
    case Move::Next:
        found = vouchers::VoucherDayAfter(db, transactionType, shown);
        break;
    }
    // An invalid date is how the queries say that no such day exists.
    if (!found.isValid()) {
        noMore();
        return std::nullopt;
    }
    // First and Last can find the day already shown: with entries from 3 May on and 3 May shown,
    // First finds 3 May again, so the user is told and the screen stays put.
    if (found == shown && move == Move::First) {
        desktop::message(QStringLiteral("You are at starting date"),
                         QStringLiteral("No Back entries"), MsgIcon::Information);
        return std::nullopt;
    }
    if (found == shown && move == Move::Last) {
        desktop::message(QStringLiteral("You are at Last date"), QStringLiteral("No more entries"),
                         MsgIcon::Information);
        return std::nullopt;
    }
    return found;
}

} // namespace ui
