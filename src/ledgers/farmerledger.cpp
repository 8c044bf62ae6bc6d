#include "farmerledger.h"

#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

namespace ledgers {

void FillLedgerPrint(const platform::Database &target, const platform::Database &company,
                     const LedgerPrint &print, bool slip)
{
    const QVariantList letterhead =
        print.letterhead ? data::LetterheadColumns(company) : QVariantList(9);
    const QString period = print.from.toString(QStringLiteral("dd-MM-yyyy")) +
                           QStringLiteral(" To ") + print.to.toString(QStringLiteral("dd-MM-yyyy"));
    const QString opening =
        QStringLiteral("Op. Bal. = ") + print.opening + u' ' + print.openingSide;
    platform::WriteTransaction tx(target);
    target.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = target.prepare(QStringLiteral(
        "INSERT INTO Printing (T15, T16, T17, T18, T23, T24, T25, T26, T27, T28, t1, T2, N1, T3, "
        "T4, T5, T7, T8, T9, T10, T11, C1, c2, c3, c4, c5, c6, c7, C8, C9) VALUES (?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const auto ifReport = [slip](const QString &text) { return slip ? QVariant() : text; };
    for (const QStringList &cells : print.rows) {
        QVariantList values{print.code,
                            print.name,
                            period,
                            ifReport(print.printName),
                            ifReport(QStringLiteral("Date")),
                            ifReport(QStringLiteral("Type")),
                            ifReport(QStringLiteral("Particulars")),
                            ifReport(QStringLiteral("Dr. Amount")),
                            ifReport(QStringLiteral("Cr. Amount")),
                            ifReport(QStringLiteral("Balance")),
                            cells.at(DateColumn),
                            cells.at(TypeColumn),
                            numbers::valOf(cells.at(VoucherColumn)),
                            cells.at(ParticularsColumn),
                            cells.at(DebitColumn),
                            cells.at(CreditColumn),
                            cells.at(BalanceColumn),
                            opening,
                            print.totalDebit,
                            print.totalCredit,
                            print.closing};
        insert.execute(values + letterhead);
    }
    tx.commit();
}

} // namespace ledgers
