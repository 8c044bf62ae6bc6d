/*
 * Lists what each account owes or is owed on a day, prints that list in two forms and exports
 * current balances to a workbook. ReadBalanceList produces signed rows and BalanceCells turns them
 * into the six texts of the screen. The two Fill functions take those texts back through a
 * BalancePrint, so a print repeats what was shown and does not read the balances again. The export
 * stands apart, with its own account query and its own balance read. Balances stay exact sums
 * until a figure is needed.
 */
#include "balancelist.h"

#include "data/balances.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "masters/farmerworkbook.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"

#include <functional>

namespace ledgers {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// These positions must follow the order in which BalanceCells builds its list, because the prints
// pick their texts out of the cells by them.
enum Cell
{
    IdCell,
    CodeCell,
    NameCell,
    MobileCell,
    DrCell,
    CrCell,
};

} // namespace

std::optional<BalanceList> ReadBalanceList(const platform::Database &db, const QDate &date)
{
    const platform::RecordSet accounts = data::openRecordset(
        db, QStringLiteral("SELECT AccountID, PartyCode, AccountName, Mobile FROM Account "
                           "ORDER BY PartyCode, AccountID"));
    QList<qint64> ids;
    for (const QVariantList &row : accounts.rows())
        ids << row.at(0).toLongLong();
    // One call fetches the balances of all ids. The hash has no order of its own, so the loop
    // below walks the accounts again to keep the order of the query.
    const QHash<qint64, numbers::ExactSum> balances = data::AccountBalancesOnEach(db, ids, date);
    // Nothing for a list of accounts: the read failed and showed its box.
    if (balances.isEmpty() && !ids.isEmpty())
        return std::nullopt;
    BalanceList list;
    // The totals add exact balances, not the rounded figures of the rows, and are rounded once at
    // the end.
    numbers::ExactSum debit, credit;
    for (const QVariantList &row : accounts.rows()) {
        const numbers::ExactSum b = balances.value(row.at(0).toLongLong());
        // The test is on the exact sum, so a balance that merely rounds to zero still gets a row.
        // An account absent from the hash yields a default sum and is skipped here too.
        if (b == numbers::ExactSum())
            continue;
        list.rows.append({row.at(0).toLongLong(), platform::textOf(row.at(1)),
                          platform::textOf(row.at(2)), platform::textOf(row.at(3)), b.rounded()});
        // Subtracting a negative balance makes the credit total positive: balances of 50 and -30
        // give debit 50 and credit 30.
        if (b < numbers::ExactSum())
            credit -= b;
        else
            debit += b;
    }
    list.debit = debit.rounded();
    list.credit = credit.rounded();
    return list;
}

QString TotalText(double total)
{
    return numbers::formatFixed(numbers::roundHalfEven(total, 2), 2);
}

QStringList BalanceCells(const BalanceRow &row)
{
    QStringList cells{QString::number(row.id), row.code, row.name, row.mobile, {}, {}};
    // The sign picks the cell: -250.5 puts "250.50" under Cr and leaves Dr empty, while zero goes
    // to Dr. FillBalanceSlips tells the side from which cell is empty, so the two must not both be
    // filled.
    cells[row.balance < 0 ? CrCell : DrCell] = TotalText(qAbs(row.balance));
    return cells;
}

namespace {

// A row per listed account: the title, the report date and the account,
// then the columns of the print (more), then the letterhead.
QList<data::PrintRow>
accountRows(const platform::Database &company, const BalancePrint &print,
            const std::function<void(data::PrintRow &row, const QStringList &cells)> &more)
{
    // Read once ahead of the loop, since the same letterhead goes onto each row.
    const QVariantList letterhead = data::LetterheadColumns(company);
    const QString date = print.date.toString(QLatin1String(DayFormat));
    QList<data::PrintRow> rows;
    for (const QStringList &cells : print.cells) {
        data::PrintRow row;
        row.add("T16", QLatin1String(BalanceReportTitle))
            .add("T17", date)
            .add("t1", cells.at(CodeCell))
            .add("T2", cells.at(NameCell))
            .add("T3", cells.at(MobileCell));
        more(row, cells);
        rows << row.addLetterhead(letterhead);
    }
    return rows;
}

} // namespace

void FillBalanceListPrint(const platform::Database &company, const BalancePrint &print)
{
    // The rows are built completely before ReplacePrintRows is entered, so an error while reading
    // the letterhead leaves Printing as it was.
    data::ReplacePrintRows(
        company,
        accountRows(company, print, [&print](data::PrintRow &row, const QStringList &cells) {
            // The N columns take numbers parsed back from the shown texts, so they carry the two
            // decimals of the list. Both totals are repeated on each row.
            row.add("N2", numbers::valOf(cells.at(DrCell)))
                .add("N3", numbers::valOf(cells.at(CrCell)))
                .add("T4", print.debitTotal)
                .add("T5", print.creditTotal);
        }));
}

void FillBalanceSlips(const platform::Database &list, const platform::Database &company,
                      const BalancePrint &print)
{
    data::ReplacePrintRows(
        list, accountRows(company, print, [](data::PrintRow &row, const QStringList &cells) {
            // A slip has one amount with its side in words: a Cr cell of "250.50" gives T4 ending
            // in " Cr." and N2 0, because N2 carries debits only.
            const bool debit = !cells.at(DrCell).isEmpty();
            const double amount = numbers::valOf(cells.at(debit ? DrCell : CrCell));
            row.add("T4", QString(numbers::plainAmount(amount) +
                                  (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."))))
                .add("N2", debit ? amount : 0.0);
        }));
}

bool ExportFarmerBalances(const platform::Database &db, const QString &path)
{
    // Columns 1 to 12 of the farmer workbook; the balance goes into 4.
    const platform::RecordSet accounts = data::openRecordset(
        db, QStringLiteral("SELECT AccountName, PartyCode, PrintName, NULL, Mobile, OM1, ON1, "
                           "OT1, ON2, OT2, ON3, ON4, AccountID FROM Account "
                           "ORDER BY AccountName, AccountID"));
    // The first two count from 0 in the query's row and the third counts from 1 in the sheet. The
    // NULL in the SELECT holds place 3 for the balance, so query column c always lands in sheet
    // column c + 1.
    constexpr int BalanceColumn = 3, IdColumn = 12, SheetIdColumn = 23;
    QList<qint64> ids;
    for (const QVariantList &row : accounts.rows())
        ids << row.at(IdColumn).toLongLong();
    const QHash<qint64, numbers::ExactSum> balances = data::AccountBalancesEach(db, ids);
    // Leaves before the writer exists, so a failed balance read starts no workbook.
    if (balances.isEmpty() && !ids.isEmpty())
        return false;

    platform::workbook::WorkbookWriter writer(path);
    const int sheet = writer.addSheet();
    writer.writeHeaderRow(sheet, 1, masters::FarmerWorkbookHeadings());
    int r = 2;
    for (const QVariantList &row : accounts.rows()) {
        const qint64 id = row.at(IdColumn).toLongLong();
        for (int c = 0; c < IdColumn; ++c) {
            // The balance is written as a number from the exact sum's stored value, without the
            // rounding used for the list.
            if (c == BalanceColumn)
                writer.writeNumber(sheet, r, c + 1, balances.value(id).stored());
            else
                writer.writeValue(sheet, r, c + 1, row.at(c));
        }
        // The id goes past the last heading, and columns 13 to 22 stay empty under theirs.
        writer.writeValue(sheet, r, SheetIdColumn, row.at(IdColumn));
        ++r;
    }
    writer.fitColumns(sheet);
    // A write failure surfaces here as an exception, so true is returned only after the workbook
    // has closed successfully.
    if (!writer.close())
        throw platform::workbook::WorkbookError(writer.errorString());
    return true;
}

} // namespace ledgers
