#include "commissionbook.h"

#include "commission.h"

#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"

namespace billing {

using platform::Database;
using platform::DbError;
using platform::RecordSet;

namespace {

QString listDate(const QVariant &stored)
{
    const QDate date = QDate::fromString(platform::textOf(stored).left(10), Qt::ISODate);
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : platform::textOf(stored);
}

} // namespace

QList<CommissionBookRow> ReadCommissionBook(const Database &db, const CommissionBookFilter &filter)
{
    data::RegisterLikePattern(db);
    // The code pattern gets no wildcard, so a plain code finds that code
    // alone (5, not 50); the name and mobile are prefixes.
    const QString code = filter.code.isEmpty() ? QStringLiteral("*") : filter.code;
    const RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT VoucherID, \"Date\", PartyCode, AccountName, OT1, Qty, Subtotal "
                       "FROM Transaction2 WHERE \"Date\" >= ? AND \"Date\" < ? AND "
                       "TransactionType = ? AND LikePattern(PartyCode, ?) AND "
                       "LikePattern(AccountName, ?) AND LikePattern(OT1, ?) "
                       "ORDER BY \"Date\", VoucherID, PartyCode"),
        {filter.from.toString(Qt::ISODate), filter.to.addDays(1).toString(Qt::ISODate),
         entrytypes::word(entrytypes::Type::Commission), code, QString(filter.name + u'*'),
         QString(filter.mobile + u'*')});
    QList<CommissionBookRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        rows << CommissionBookRow{r.at(0).toLongLong(),
                                  listDate(r.at(1)),
                                  platform::textOf(r.at(2)),
                                  platform::textOf(r.at(3)),
                                  platform::textOf(r.at(4)),
                                  numbers::formatFixed(platform::numberOf(r.at(5)), 2),
                                  numbers::formatFixed(platform::numberOf(r.at(6)), 2),
                                  platform::numberOf(r.at(6))};
    return rows;
}

namespace {

numbers::ExactSum commissionTotal(const QList<CommissionBookRow> &rows)
{
    return numbers::ExactSum::sumOf(rows, &CommissionBookRow::storedCommission);
}

} // namespace

CommissionBookTotals CommissionBookTotalsOf(const QList<CommissionBookRow> &rows)
{
    double litres = 0;
    for (const CommissionBookRow &row : rows)
        litres += numbers::valOf(row.litres);
    return {numbers::plainNumber(litres), commissionTotal(rows).text()};
}

QString CommissionBookHeading(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("COMMISSION BOOK FROM ") + from.toString(format) +
           QStringLiteral(" TO ") + to.toString(format);
}

bool FillCommissionBookPrint(const Database &db, const QList<CommissionBookRow> &rows,
                             const QString &heading)
{
    if (rows.isEmpty())
        return false;
    const QVariantList header = data::LetterheadColumns(db);
    const double total = commissionTotal(rows).rounded();
    QList<data::PrintRow> print;
    for (const CommissionBookRow &row : rows) {
        print << data::PrintRow()
                     .add("T16", heading)
                     .add("t1", row.date)
                     .add("T2", row.code)
                     .add("T3", row.name)
                     .add("T4", row.mobile)
                     .add("N2", numbers::valOf(row.litres))
                     .add("N3", numbers::valOf(row.commission))
                     .add("N12", total)
                     .addLetterhead(header);
    }
    data::ReplacePrintRows(db, print);
    return true;
}

} // namespace billing
