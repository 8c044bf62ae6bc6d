/*
 * Turns a stored voucher into its slip by collecting the header, posting, party and letterhead
 * into one report row, which the design then reads. PrintSlip needs that order: WriteSlipRow must
 * finish before the design is run, or the report would find an earlier voucher's row. The kind's
 * profile decides the design file, the side of the posting and whether printer or viewer receives
 * the result.
 */
#include "cashslip.h"

#include "cashkinds.h"

#include "data/amountwords.h"
#include "data/companyrecord.h"
#include "data/reports.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "ui/showreport.h"
#include "viewer/reportcontrol.h"

#include <QFileInfo>
#include <QLocale>

namespace cash {

namespace {

// The number the entry screen also shows for a voucher that has no posting.
constexpr qint64 NoRecordError = 3021;

QString designFile(Kind kind)
{
    return QLatin1String(ProfileOf(kind).slipDesign);
}

platform::DbError noRecord(const QString &what)
{
    return platform::DbError(NoRecordError, QStringLiteral("No current record: ") + what);
}

} // namespace

bool SlipDesignPresent(Kind kind)
{
    // The check takes the name without its extension, so "Payment.rpt" is looked up as "Payment".
    return modVoucherModify::ReportFileExists(QFileInfo(designFile(kind)).completeBaseName());
}

QString WriteSlipRow(const platform::Database &company, Kind kind, qint64 voucherId)
{
    // The side is bound first because its mark stands in the join, ahead of those in WHERE. Being
    // in the join, it lets a voucher with no posting on that side through with Null code and
    // amount, while an id of the other kind finds nothing and throws.
    const platform::RecordSet voucher = company.query(
        QStringLiteral("SELECT v.AccountID, v.\"Date\", v.VchNo, t.PartyCode, t.Amount, "
                       "v.LongNarration FROM Voucher v LEFT JOIN \"Tran\" t ON t.VoucherID = "
                       "v.VoucherID AND t.DC = ? WHERE v.VoucherID = ? AND v.TransactionType = ?"),
        {vouchers::sideWord(*ProfileOf(kind).entry().side), voucherId,
         QLatin1String(ProfileOf(kind).entry().word)});
    if (voucher.isEmpty())
        throw noRecord(QStringLiteral("the voucher %1 is not there.").arg(voucherId));
    const qint64 accountId = voucher.value(0).toLongLong();
    const platform::RecordSet party =
        company.query(QStringLiteral("SELECT AccountName, Address, Address2, City, State, phone, "
                                     "PrintName FROM Account WHERE AccountID = ?"),
                      {accountId});
    if (party.isEmpty())
        throw noRecord(QStringLiteral("the party's account %1 is not there.").arg(accountId));

    modReportControl::ReportRow row;
    const char *const partyColumns[] = {"t1", "T2", "T3", "T4", "T5", "T6"};
    // Relies on the column order of the query above: the first six go to t1 to T6, and PrintName,
    // at index 6, goes to T31 below.
    for (int i = 0; i < 6; ++i)
        row.add(partyColumns[i], party.value(i));
    row.add("T9", QLocale::c().toString(platform::dateOf(voucher.value(1)),
                                        QStringLiteral("dd-MMM-yyyy")));
    const QString entryNo = platform::textOf(voucher.value(2));
    row.add("T10", entryNo);
    row.add("T31", party.value(6));
    row.add("T15", platform::textOf(voucher.value(3)));
    // The amount as stored, so the figure and its words always agree.
    const QString amount = platform::textOf(voucher.value(4));
    row.add("T17", amount);
    row.add("m1", Valword::AmountInWords(amount));
    row.add("M2", voucher.value(5));
    row.addLetterhead(data::CompanyRecord::read(company));
    // Written last, after every read that can throw, so a missing voucher, party or company leaves
    // the earlier row in place.
    row.writeAsOnlyRow();
    return entryNo;
}

void PrintSlip(const platform::Database &company, Kind kind, qint64 voucherId)
{
    const QString entryNo = WriteSlipRow(company, kind, voucherId);
    if (ProfileOf(kind).slipToPrinter)
        modReportControl::Run(modReportControl::FolderDesign(designFile(kind)),
                              modReportControl::Destination::Printer, {}, entryNo);
    else
        modVoucherModify::ShowReport(company, data::ExternalReport(designFile(kind)));
}

} // namespace cash
