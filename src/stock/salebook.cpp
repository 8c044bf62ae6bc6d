/*
 * Lists, counts, deletes and prints the lines of the sale and purchase books. A BookProfile for
 * each book carries what differs, such as line type, titles, sort and manner of deletion, so the
 * functions serve both. The count and the page share bookRows and so agree for one filter.
 * Printing first settles which database and report belong together, then fills that database's
 * table and returns the request for the caller to show.
 */
#include "salebook.h"

#include "data/computed.h"
#include "data/dbmodule.h"
#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "data/session.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace stock {

// The values go by position. The two flags at the end are true here and false for purchases: they
// put the morning shift first within a day and delete through DeleteVoucher instead of RemoveRows.
const BookProfile SaleBook{entrytypes::of(entrytypes::Type::Sale).word,
                           screens::frmSaleRegister,
                           "SALE BOOK",
                           "lblSaleBook",
                           "SaleBook",
                           3,
                           "SALE BOOK FROM ",
                           "SaleBook",
                           true,
                           true};
const BookProfile PurchaseBook{entrytypes::of(entrytypes::Type::Purchase).word,
                               screens::frmPurchaseRegister,
                               "PURCHASE BOOK",
                               "lblPurchaseBook",
                               "PurchaseRegister",
                               6,
                               "PURCHASE BOOK FROM ",
                               nullptr,
                               false,
                               false};

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// Design 617 is the bill book's; these books write the headings of its
// columns that mean other things here.
constexpr auto CaptionShift = "M/E";
constexpr auto CaptionItem = "Item";
constexpr auto CaptionRemarks = "Remarks";
constexpr auto CaptionRate = "Rate";

// The first ten characters drop a time: "2024-03-05 18:30:00" becomes "05-03-2024". A text that is
// no ISO date gives an empty text.
QString dayText(const QVariant &stored)
{
    return QDate::fromString(stored.toString().left(10), Qt::ISODate)
        .toString(QLatin1String(DayFormat));
}

// The lines of the kind and period come through the item lines' index that
// starts with (TransactionType, Date) and carries every column the boxes
// match, so the count never reads a line's row. The upper bound is the day after, so a date
// stored with a time still counts. A missing shift, code, name or item never
// matches a pattern, so such a line stays out even when every box is empty.
data::FilteredRows bookRows(const BookFilter &filter)
{
    // A period of the single day 5 March 2024 asks for dates from "2024-03-05" and before
    // "2024-03-06", which lets in "2024-03-05 18:30:00". The bound values stand in the order of
    // the question marks.
    data::FilteredRows rows{QStringLiteral("\"Transaction\""),
                            QStringLiteral(" WHERE TransactionType = ? AND Date >= ? AND Date < ?"
                                           " AND Shift IS NOT NULL AND PartyCode IS NOT NULL"
                                           " AND AccountName IS NOT NULL AND ItemName IS NOT NULL"),
                            {QLatin1String(filter.profile->lineType),
                             data::computed::isoDay(filter.from),
                             data::computed::isoDayAfter(filter.to)}};
    rows.match("Shift", filter.shift);
    rows.match("PartyCode", filter.code);
    rows.matchStart("AccountName", filter.name);
    rows.matchStart("ItemName", filter.item);
    return rows;
}

} // namespace

QString TwoDecimals(double x)
{
    // A half goes to the even digit, so 2.125 gives "2.12" and 2.375 gives "2.38". Rounding first
    // leaves formatFixed no tie to settle in its own way.
    return numbers::formatFixed(numbers::roundHalfEven(x, 2), 2);
}

qint64 CountBook(const platform::Database &db, const BookFilter &filter)
{
    return data::CountRows(db, bookRows(filter));
}

QList<BookRow> BookPage(const platform::Database &db, const BookFilter &filter, qint64 offset,
                        qint64 limit)
{
    // "Shift DESC" puts Morning before Evening, as M sorts after E. VoucherID follows VchNo in
    // both orders so that entries with equal numbers keep their place from page to page.
    const platform::RecordSet rs = data::PageOfRows(
        db, bookRows(filter),
        QStringLiteral("VoucherID, Date, Shift, PartyCode, AccountName, ItemName, "
                       "ShortNarration, Qty, Price, Subtotal"),
        filter.profile->morningFirst ? QStringLiteral("Date, Shift DESC, VchNo, VoucherID")
                                     : QStringLiteral("Date, VchNo, VoucherID"),
        offset, limit);
    QList<BookRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows()) {
        BookRow row;
        row.voucherId = r.at(0).toLongLong();
        row.date = dayText(r.at(1));
        // Any shift other than "Morning" shows as E; bookRows has already left out lines with
        // none.
        row.shiftLetter = r.at(2).toString() == QLatin1String("Morning") ? QStringLiteral("M")
                                                                         : QStringLiteral("E");
        row.code = platform::textOf(r.at(3));
        row.farmer = r.at(4).toString();
        row.item = r.at(5).toString();
        row.remarks = r.at(6).toString();
        row.qty = platform::textOf(r.at(7));
        row.rate = platform::textOf(r.at(8));
        // The numbers stay beside their texts: amountValue keeps the stored figure while amount is
        // rounded to two decimals. A Null counts as 0.
        row.qtyValue = r.at(7).toDouble();
        row.amountValue = r.at(9).toDouble();
        row.amount = TwoDecimals(row.amountValue);
        rows << row;
    }
    return rows;
}

qint64 DeleteBookEntries(const platform::Database &db, const BookProfile &profile,
                         const QList<qint64> &voucherIds)
{
    return vouchers::DeleteEachOfType(
        db, QLatin1String(profile.lineType), voucherIds, [&](qint64 id) {
            const auto lines = {vouchers::LineTable::Transaction};
            // Both ways answer whether the deletion took place; RemoveRows gives a count, hence
            // the comparison with 0.
            return profile.logsDeletion ? vouchers::DeleteVoucher(db, id, lines)
                                        : vouchers::RemoveRows(db, id, lines) > 0;
        });
}

std::optional<PrintPlace> ChoosePrintPlace(const platform::Database &company,
                                           const char *designFile, int builtIn)
{
    // The name is tested without its ending, and ".rpt" is added for the request below. This test
    // comes first, so the built-in report never needs the company list opened.
    if (!designFile || !modVoucherModify::ReportFileExists(QLatin1String(designFile)))
        return PrintPlace{company, {builtIn}};
    if (!dbModule::OpenCompanyListDb())
        return std::nullopt; // the opener has shown its box
    // Table and request go together: the external design reads the company list's database, so
    // rows filled elsewhere would not reach it.
    return PrintPlace{dbModule::CompanyListDatabase(),
                      data::ExternalReport(QLatin1String(designFile) + QStringLiteral(".rpt"))};
}

std::optional<data::ReportRequest> FillBookPrint(const platform::Database &company,
                                                 const BookProfile &profile,
                                                 const QList<BookPrintRow> &rows, const QDate &from,
                                                 const QDate &to)
{
    // The place is settled before any writing, so a failure here leaves the old print rows alone.
    const std::optional<PrintPlace> place =
        ChoosePrintPlace(company, profile.designFile, BookReportNo);
    if (!place)
        return std::nullopt;
    const data::PrintRow captions = data::PrintRow()
                                        .add("T17", QLatin1String(CaptionShift))
                                        .add("T18", QLatin1String(CaptionItem))
                                        .add("T19", QLatin1String(CaptionRemarks))
                                        .add("T20", QLatin1String(CaptionRate));
    // Rows go to the chosen database, while the letterhead comes from the company's, which may be
    // another.
    data::ReplaceBookPrint(place->table,
                           data::BookHeading(QLatin1String(profile.printTitle), from, to), rows,
                           data::LetterheadColumns(company), captions);
    return place->request;
}

} // namespace stock
