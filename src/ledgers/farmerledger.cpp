#include "farmerledger.h"

#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"

namespace ledgers {

std::optional<LedgerFarmer> FindLedgerFarmer(const platform::Database &company,
                                             const QString &codeText)
{
    const platform::RecordSet rs = data::openRecordset(
        company,
        QStringLiteral("SELECT AccountID, AccountName, PrintName, Mobile FROM Account "
                       "WHERE PartyCode = ? ORDER BY AccountID LIMIT 1"),
        {numbers::valOf(codeText)});
    if (rs.isEmpty())
        return std::nullopt;
    return LedgerFarmer{rs.text(u"AccountID"), rs.text(u"AccountName"), rs.text(u"PrintName"),
                        rs.text(u"Mobile")};
}

void FillLedgerPrint(const platform::Database &target, const platform::Database &company,
                     const LedgerPrint &print, bool slip)
{
    const QVariantList letterhead =
        print.letterhead ? data::LetterheadColumns(company) : QVariantList(9);
    const QString period = print.from.toString(QStringLiteral("dd-MM-yyyy")) +
                           QStringLiteral(" To ") + print.to.toString(QStringLiteral("dd-MM-yyyy"));
    const data::LedgerWalk &walk = print.walk;
    const QString opening =
        QStringLiteral("Op. Bal. = ") + walk.openingText + u' ' + walk.openingSide;
    const auto ifReport = [slip](const QString &text) { return slip ? QVariant() : text; };
    QList<data::PrintRow> rows;
    for (const data::LedgerRow &line : walk.rows) {
        rows << data::PrintRow()
                    .add("T15", print.code)
                    .add("T16", print.name)
                    .add("T17", period)
                    .add("T18", ifReport(print.printName))
                    .add("T23", ifReport(QStringLiteral("Date")))
                    .add("T24", ifReport(QStringLiteral("Type")))
                    .add("T25", ifReport(QStringLiteral("Particulars")))
                    .add("T26", ifReport(QStringLiteral("Dr. Amount")))
                    .add("T27", ifReport(QStringLiteral("Cr. Amount")))
                    .add("T28", ifReport(QStringLiteral("Balance")))
                    .add("t1", line.dateText)
                    .add("T2", line.type)
                    .add("N1", numbers::valOf(line.voucherIdText))
                    .add("T3", line.particulars)
                    .add("T4", line.debit)
                    .add("T5", line.credit)
                    .add("T7", line.balanceText)
                    .add("T8", opening)
                    .add("T9", walk.totalDebitText)
                    .add("T10", walk.totalCreditText)
                    .add("T11", walk.closingText)
                    .addLetterhead(letterhead);
    }
    data::ReplacePrintRows(target, rows);
}

} // namespace ledgers
