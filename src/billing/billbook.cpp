#include "billbook.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"

namespace billing {

namespace {

// Design 617 serves the item sale and purchase books too, whose T2, T5, T6
// and N3 mean other things; each book writes the headings of those columns
// into T17 to T20 of its rows, and T21 when N3 adds up to a total.
constexpr auto CaptionBillNo = "Bill No.";
constexpr auto CaptionMobile = "Mobile";
constexpr auto CaptionFrom = "From";
constexpr auto CaptionFatKg = "Fat Kg";
constexpr auto SumsN3 = "Y";

// Bill dates of the period; the upper bound is the day after, so a date
// stored with a time still counts.
data::FilteredRows billRows(const BillBookFilter &filter)
{
    data::FilteredRows rows{QStringLiteral("Voucher"),
                            QStringLiteral(" WHERE TransactionType = ? AND Date >= ? AND Date < ?"),
                            {entrytypes::word(entrytypes::Type::Bill),
                             data::computed::isoDay(filter.from),
                             data::computed::isoDayAfter(filter.to)}};
    rows.match("PartyCode", filter.code);
    rows.matchStart("AccountName", filter.name);
    rows.matchStart("VchNo", filter.billNo);
    return rows;
}

} // namespace

qint64 CountBills(const platform::Database &db, const BillBookFilter &filter)
{
    return data::CountRows(db, billRows(filter));
}

QList<BillHeader> BillPage(const platform::Database &db, const BillBookFilter &filter,
                           qint64 offset, qint64 limit)
{
    const platform::RecordSet rs =
        data::PageOfRows(db, billRows(filter), BillHeaderColumns(),
                         QStringLiteral("Date, VchNo, VoucherID"), offset, limit);
    QList<BillHeader> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        rows << BillHeaderOf(r);
    return rows;
}

void FillBillBookPrint(const platform::Database &company, const QList<data::BookPrintRow> &rows,
                       const QDate &from, const QDate &to)
{
    data::ReplaceBookPrint(company, data::BookHeading(QStringLiteral("BILL BOOK FROM "), from, to),
                           rows, data::LetterheadColumns(company),
                           data::PrintRow()
                               .add("T17", QLatin1String(CaptionBillNo))
                               .add("T18", QLatin1String(CaptionMobile))
                               .add("T19", QLatin1String(CaptionFrom))
                               .add("T20", QLatin1String(CaptionFatKg))
                               .add("T21", QLatin1String(SumsN3)));
}

} // namespace billing
