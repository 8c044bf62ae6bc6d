/*
 * Finds the farmer behind a typed code, defines the columns of his ledger and hands a finished
 * ledger over for printing. The column table is shared: the screen builds its list from it and
 * FillLedgerPrint passes the same table on, so both show the same texts. Nothing is calculated
 * here; the figures arrive as texts in the LedgerWalk.
 */
#include "farmerledger.h"

#include "ledgerprinting.h"

#include "data/session.h"
#include "platform/core/numbers.h"

namespace ledgers {

std::optional<LedgerFarmer> FindLedgerFarmer(const platform::Database &company,
                                             const QString &codeText)
{
    // The code is compared as a number, not as text. When several accounts share a code, the
    // ordering with LIMIT 1 settles on the lowest AccountID.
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

const QList<data::LineColumn<data::LedgerRow>> &LedgerColumns()
{
    using Row = data::LedgerRow;
    constexpr Qt::Alignment L = Qt::AlignLeft;
    constexpr Qt::Alignment R = Qt::AlignRight;
    // Each entry ties a heading, width and alignment to the function that gives the cell's text
    // and to the Printing column that receives it. The table is static because callers keep a
    // reference to it.
    static const QList<data::LineColumn<Row>> table = {
        {"Date", 90, L, [](const Row &r) { return r.dateText; }, "t1"},
        {"Type", 110, L, [](const Row &r) { return r.type; }, "T2"},
        {"Voucher ID", 80, L, [](const Row &r) { return r.voucherIdText; }, "N1"},
        {"Name", 330, L, [](const Row &r) { return r.particulars; }, "T3"},
        {"Debit", 100, R, [](const Row &r) { return r.debit; }, "T4"},
        {"Credit", 100, R, [](const Row &r) { return r.credit; }, "T5"},
        {"Balance", 120, R, [](const Row &r) { return r.balanceText; }, "T7"},
    };
    return table;
}

void FillLedgerPrint(const platform::Database &target, const platform::Database &company,
                     const LedgerPrint &print, bool slip)
{
    const data::LedgerWalk &walk = print.walk;
    // The values are matched to the sheet's fields by position. The empty braces are the captions,
    // which stay empty for a slip. The period reads like "01-04-2024 To 31-03-2025", and the
    // opening is its amount, a space and its side.
    LedgerSheet sheet{print.name,
                      print.from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" To ") +
                          print.to.toString(QStringLiteral("dd-MM-yyyy")),
                      {},
                      walk.openingText + u' ' + walk.openingSide,
                      walk.totalDebitText,
                      walk.totalCreditText,
                      walk.closingText,
                      print.letterhead};
    // Columns about the farmer that the sheet has no field for; the print name in T18 is added for
    // the full report only.
    data::PrintRow farmer;
    farmer.add("T15", print.code);
    if (!slip) {
        sheet.captions = {QStringLiteral("Date"),        QStringLiteral("Type"),
                          QStringLiteral("Particulars"), QStringLiteral("Dr. Amount"),
                          QStringLiteral("Cr. Amount"),  QStringLiteral("Balance")};
        farmer.add("T18", print.printName);
    }
    ReplaceLedgerPrint(target, company, sheet, LedgerColumns(), walk.rows, farmer);
}

} // namespace ledgers
