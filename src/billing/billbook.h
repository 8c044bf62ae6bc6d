#pragma once

#include "billstore.h"

#include "data/printing.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

// The bill book without its screen: the bills of a period, searched by
// farmer code, name and bill number a page at a time, and their print as
// report 617. Typed texts reach SQL only as bound parameters. Engine
// failures throw platform::DbError.
namespace billing {

// The period (bill dates, both days included) and the three search boxes.
// The code is a pattern of its own ("5" is code 5 alone, "5*" also 50);
// name and bill number match from their start, the bill number as its plain
// text (1 finds 1, 10-19, 100, ...). Matching ignores case; the old
// engine's pattern characters ("*", "?", "#", "[...]") keep their meaning.
// An empty box limits nothing.
struct BillBookFilter
{
    QDate from, to;
    QString code, name, billNo;
};

qint64 CountBills(const platform::Database &db, const BillBookFilter &filter);
// Ordered by bill date, bill number and VoucherID; from offset on, at most
// limit rows.
QList<BillHeader> BillPage(const platform::Database &db, const BillBookFilter &filter,
                           qint64 offset, qint64 limit);

inline constexpr int BillBookReportNo = 617;

// Fills the company file's Printing with the listed rows (their amounts
// as stored), as data::ReplaceBookPrint does, under the heading "BILL BOOK
// FROM <from> TO <to>", with the captions of the columns the shared design
// takes from the rows. The report to show is BillBookReportNo.
void FillBillBookPrint(const platform::Database &company, const QList<data::BookPrintRow> &rows,
                       const QDate &from, const QDate &to);

} // namespace billing
