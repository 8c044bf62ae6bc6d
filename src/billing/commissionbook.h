#pragma once

#include "data/listcolumns.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

// The commission book without its screen: the commission lines dated in a
// period, filtered by farmer code, name and mobile, with their totals, and
// the rows of its report (620). Typed texts reach SQL only as bound
// parameters. Engine failures throw platform::DbError.
namespace billing {

inline constexpr int CommissionBookReportNo = 620;

struct CommissionBookFilter
{
    QDate from, to; // both included
    QString code;   // the whole code, wildcards allowed as in every search box; empty: any
    QString name;   // a prefix of the name, in any case
    QString mobile; // a prefix of the mobile
};

// One commission line as the book lists it.
struct CommissionBookRow
{
    qint64 voucherId = 0;
    QString date; // "dd-MM-yyyy"
    QString code; // plain number text, empty when there is none
    QString name;
    QString mobile;
    QString litres;     // "0.00"
    QString commission; // "0.00"
    double storedCommission = 0;

    bool operator==(const CommissionBookRow &) const = default;
};

// The book's columns: what the list shows, and the print slot of each.
const QList<data::LineColumn<CommissionBookRow>> &CommissionBookColumns();

// The lines ordered by date, voucher and code.
QList<CommissionBookRow> ReadCommissionBook(const platform::Database &db,
                                            const CommissionBookFilter &filter);

// The totals of listed rows: the litres as a plain number (19.75, 1200, 0),
// added from the list's texts; the commission "0.00", the exact sum of the
// stored commissions.
struct CommissionBookTotals
{
    QString litres;
    QString commission;
};
CommissionBookTotals CommissionBookTotalsOf(const QList<CommissionBookRow> &rows);

// "COMMISSION BOOK FROM dd-MM-yyyy TO dd-MM-yyyy".
QString CommissionBookHeading(const QDate &from, const QDate &to);

// Replaces the company file's Printing rows by the listed rows as
// data::ReplaceBookPrint does (the cells of their print slots, in N12 the
// commission total as CommissionBookTotalsOf makes it), for the report
// CommissionBookReportNo. An empty list writes nothing and returns false.
bool FillCommissionBookPrint(const platform::Database &db, const QList<CommissionBookRow> &rows,
                             const QString &heading);

} // namespace billing
