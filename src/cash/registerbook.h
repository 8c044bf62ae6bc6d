#pragma once

#include "data/printing.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

// The payment and receipt books without their screens: the postings of one
// kind over a period, searched by farmer code and name a page at a time,
// their deletion in bulk and their print as report 609. Typed texts reach
// SQL only as bound parameters. Engine failures throw platform::DbError.
namespace cash {

// A kind's book, a part of its row in cashkinds.h.
struct RegisterProfile;

// The period (both days included) and the two search boxes. Code and name
// match from their start, the code as its plain text (1 finds 1, 10-19,
// 100, ...), without regard to case. The old engine's pattern characters
// ("*", "?", "#", "[...]") keep their meaning; SQL's "%" and "_" are plain
// characters. An empty box limits nothing, but a posting without a name or
// a code is never listed.
struct RegisterFilter
{
    const RegisterProfile *profile = nullptr;
    QDate from, to;
    QString code, name;
};

// One posting as the list shows it.
struct RegisterRow
{
    qint64 voucherId = 0;
    QString date; // "dd-MM-yyyy"
    QString code, name, narration;
    double amount = 0;
};

qint64 CountRegister(const platform::Database &db, const RegisterFilter &filter);
// Ordered by date, then VoucherID; from offset on, at most limit rows.
QList<RegisterRow> RegisterPage(const platform::Database &db, const RegisterFilter &filter,
                                qint64 offset, qint64 limit);

// Deletes the vouchers of the book's kind among the ids, each in a
// transaction of its own with its deletion log, and returns how many were
// really deleted: an id already gone, or one now holding an entry of another
// kind, is skipped and neither logged nor counted. A failure throws; the
// vouchers deleted before it stay deleted.
qint64 DeleteEntries(const platform::Database &db, const RegisterProfile &profile,
                     const QList<qint64> &voucherIds);

using RegisterPrintRow = data::BookPrintRow;

inline constexpr int RegisterReportNo = 609;

// Fills the company file's Printing with the rows, in their order, under the
// book's print title and the period, with the company's letterhead and in
// N12 of every row the exact total of the stored amounts, the print's total;
// the old rows go; one transaction. The report to show is RegisterReportNo.
void FillRegisterPrint(const platform::Database &company, const RegisterProfile &profile,
                       const QList<RegisterPrintRow> &rows, const QDate &from, const QDate &to);

} // namespace cash
