/*
 * Turns a stored sale or purchase into rows of the Printing table and shows them in a report
 * design. Both writers read the voucher with its first item line, the party and the company's
 * letterhead; the sale gives one row, the purchase one row for each line of that day and shift.
 * The print functions write before they show, because the design reads what the table holds. A
 * missing entry or party throws before anything is written.
 */
#include "itemslip.h"

#include "data/amountwords.h"
#include "data/captions.h"
#include "data/companyrecord.h"
#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "ui/showreport.h"
#include "viewer/reportcontrol.h"

#include <QLocale>

namespace stock {

namespace {

constexpr qint64 NoRecordError = 3021;

platform::DbError noRecord(const QString &what)
{
    return platform::DbError(NoRecordError, QStringLiteral("No current record: ") + what);
}

// The C locale keeps the month names English whatever the machine's language: 5 March 2024 gives
// "05-Mar-2024".
QString slipDate(const QVariant &value)
{
    return QLocale::c().toString(platform::dateOf(value), QStringLiteral("dd-MMM-yyyy"));
}

// Null prints as nothing, so a value never entered can be told from a stored 0.
QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : numbers::plainNumber(v.toDouble());
}

// The stored entry's voucher and first item line.
platform::RecordSet storedLine(const platform::Database &company, ItemKind kind, qint64 voucherId)
{
    // The left join keeps an entry that has no item line: it comes back with the line's columns
    // Null. MIN(rowid) holds an entry of several lines to one row, and the type in the condition
    // makes a voucher of another type count as missing. Callers read the columns by position,
    // AccountID as 0 to ItemName as 9, so a column added in between shifts those after it.
    const platform::RecordSet line = company.query(
        QStringLiteral("SELECT v.AccountID, v.\"Date\", v.Shift, v.VchNo, v.PartyCode, t.Qty, "
                       "t.Price, t.Subtotal, t.ShortNarration, t.ItemName FROM Voucher v "
                       "LEFT JOIN \"Transaction\" t ON t.rowid = (SELECT MIN(rowid) FROM "
                       "\"Transaction\" WHERE VoucherID = v.VoucherID) "
                       "WHERE v.VoucherID = ? AND v.TransactionType = ?"),
        {voucherId, QLatin1String(ProfileOf(kind).entry().word)});
    if (line.isEmpty())
        throw noRecord(QStringLiteral("the entry %1 is not there.").arg(voucherId));
    return line;
}

platform::RecordSet partyOf(const platform::Database &company, qint64 accountId)
{
    const platform::RecordSet party = company.query(
        QStringLiteral("SELECT AccountName, Address, Address2, City, State, phone, PrintName, "
                       "TINNo FROM Account WHERE AccountID = ?"),
        {accountId});
    if (party.isEmpty())
        throw noRecord(QStringLiteral("the party's account %1 is not there.").arg(accountId));
    return party;
}

QString shiftCaption(const QString &word)
{
    // value() gives an empty text if the list is shorter; a word other than the two passes
    // unchanged.
    const QStringList captions = data::ShiftCaptions();
    if (word == QLatin1String("Morning"))
        return captions.value(0);
    if (word == QLatin1String("Evening"))
        return captions.value(1);
    return word;
}

} // namespace

void WriteSaleSlipRow(const platform::Database &company, qint64 voucherId)
{
    const platform::RecordSet line = storedLine(company, ItemKind::Sale, voucherId);
    const qint64 accountId = line.value(0).toLongLong();
    const platform::RecordSet party = partyOf(company, accountId);
    modReportControl::ReportRow row;
    // These match the first six columns of partyOf in order, so T6 is the phone here; on the
    // purchase bill T6 is the TIN.
    const char *const partyColumns[] = {"t1", "T2", "T3", "T4", "T5", "T6"};
    for (int i = 0; i < 6; ++i)
        row.add(partyColumns[i], party.value(i));
    row.add("T9", slipDate(line.value(1)));
    const QString shift = line.value(2).toString();
    row.add("T11", shift);
    row.add("T12", numberText(line.value(3)));
    row.add("T15", numberText(line.value(4)));
    row.add("T16", numberText(line.value(5)));
    row.add("T17", line.value(8));
    row.add("T19", numberText(line.value(6)));
    // A Null amount prints "0.00", unlike the quantity and rate, which stay empty.
    row.add("T27", numbers::formatFixed(line.value(7).toDouble(), 2));
    row.add("T31", party.value(6));
    row.add("T32", line.value(9));
    row.add("T33", shiftCaption(shift));
    row.addLetterhead(data::CompanyRecord::read(company));
    row.writeAsOnlyRow();
}

int WritePurchaseBillRows(const platform::Database &company, qint64 voucherId)
{
    const platform::RecordSet line = storedLine(company, ItemKind::Purchase, voucherId);
    const qint64 accountId = line.value(0).toLongLong();
    const QDate date = platform::dateOf(line.value(1));
    // The entry gives the date and shift; the rows come from the whole day list, so a bill can
    // hold lines of other entries. An empty list returns before the party is read and leaves
    // Printing as it was.
    const ItemDayList day =
        ReadItemDayList(company, ItemKind::Purchase, date, line.value(2).toString());
    if (day.lines.isEmpty())
        return 0;
    const platform::RecordSet party = partyOf(company, accountId);
    const data::CompanyRecord record = data::CompanyRecord::read(company);
    // The party of the centre's own account prints no address.
    const bool ownAccount = accountId == 1;
    QList<modReportControl::ReportRow> rows;
    int i = 0;
    for (const data::DayRow &listed : day.lines) {
        // Party, totals and letterhead repeat on each row: three purchases give N1 as 1, 2 and 3
        // with the same T24, T30 and words.
        modReportControl::ReportRow row;
        const char *const partyColumns[] = {"t1", "T2", "T3", "T4", "T5"};
        for (int c = 0; c < 5; ++c)
            row.add(partyColumns[c], ownAccount ? QVariant() : party.value(c));
        row.add("T6", ownAccount ? QVariant() : party.value(7));
        row.add("T9", slipDate(line.value(1)));
        row.add("T10", QString(QLatin1Char(' ') + numberText(line.value(3))));
        row.add("N1", ++i);
        row.add("T15", listed.texts.value(1));
        row.add("T16", listed.texts.value(2));
        row.add("T17", listed.texts.value(3));
        row.add("T18", listed.texts.value(4));
        row.add("T24", day.totalQty);
        row.add("T30", day.totalAmount);
        row.add("M7", Valword::AmountInWords(day.totalAmount));
        row.add("M10", line.value(8));
        row.addLetterhead(record);
        rows << row;
    }
    modReportControl::ReportRow::WriteRows(rows);
    return int(rows.size());
}

void PrintSaleSlip(const platform::Database &company, qint64 voucherId)
{
    WriteSaleSlipRow(company, voucherId);
    modVoucherModify::ShowReport(
        company, data::ExternalReport(QLatin1String(ProfileOf(ItemKind::Sale).printDesign)));
}

void PrintBill(const platform::Database &company, qint64 voucherId, bool designDirect)
{
    // With no rows written, Printing may still hold an earlier print, which must not be shown as
    // this bill.
    if (WritePurchaseBillRows(company, voucherId) == 0)
        return;
    const QString design = QLatin1String(ProfileOf(ItemKind::Purchase).printDesign);
    if (designDirect)
        modReportControl::Run(modReportControl::FolderDesign(design),
                              modReportControl::Destination::Preview);
    else
        modVoucherModify::ShowReport(company, data::ExternalReport(design));
}

} // namespace stock
