#pragma once

#include "entryscreen.h"
#include "forms.h"

#include "platform/db/database.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

// The list of one day's entries under an entry screen, and the four buttons
// that move the screen from a day with entries of its type to another.
namespace ui {

// The day's rows as a read-only table, each column with its heading and
// alignment, the entry's voucher id under VoucherIdRole. The list of every
// entry screen: a refill replaces every row at once (one reset, so a list of
// a thousand pours is laid out once), and a screen whose columns follow the
// company's settings sets them again.
class DayRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int VoucherIdRole = Qt::UserRole;

    explicit DayRowsModel(QList<ListColumn> columns, QObject *parent = nullptr);

    // New columns remove every row.
    void setColumns(QList<ListColumn> columns);
    const QList<ListColumn> &columns() const { return m_columns; }
    void setRows(QList<DayRow> rows);
    // The row at a position; nullopt outside the rows.
    std::optional<DayRow> row(int position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<ListColumn> m_columns;
    QList<DayRow> m_rows;
};

// The day a day button reaches from the shown one among the dates of the
// vouchers of the type: the first or last such day, the nearest one before
// or after. None, or the screen already on the first or last day: the
// button's message is shown and there is no date. Reads through the index
// on the type and the date. Throws platform::DbError.
std::optional<QDate> DayToMoveTo(const platform::Database &db, const QString &transactionType,
                                 EntryScreen::Move move, const QDate &shown);

} // namespace ui
