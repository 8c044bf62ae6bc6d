#include "balancelist.h"

#include "data/balances.h"
#include "data/reports.h"
#include "data/session.h"
#include "masters/farmerworkbook.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"

namespace ledgers {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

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
    const QHash<qint64, numbers::ExactSum> balances = data::AccountBalancesOnEach(db, ids, date);
    // Nothing for a list of accounts: the read failed and showed its box.
    if (balances.isEmpty() && !ids.isEmpty())
        return std::nullopt;
    BalanceList list;
    numbers::ExactSum debit, credit;
    for (const QVariantList &row : accounts.rows()) {
        const numbers::ExactSum b = balances.value(row.at(0).toLongLong());
        if (b == numbers::ExactSum())
            continue;
        list.rows.append({row.at(0).toLongLong(), platform::textOf(row.at(1)),
                          platform::textOf(row.at(2)), platform::textOf(row.at(3)), b.rounded()});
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
    cells[row.balance < 0 ? CrCell : DrCell] = TotalText(qAbs(row.balance));
    return cells;
}

void FillBalanceListPrint(const platform::Database &company, const BalancePrint &print)
{
    const QVariantList letterhead = data::LetterheadColumns(company);
    const QString date = print.date.toString(QLatin1String(DayFormat));
    platform::WriteTransaction tx(company);
    company.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = company.prepare(QStringLiteral(
        "INSERT INTO Printing (T16, T17, t1, T2, T3, N2, N3, T4, T5, C1, c2, c3, c4, c5, c6, c7, "
        "C8, C9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QStringList &cells : print.cells) {
        QVariantList values{QLatin1String(BalanceReportTitle),
                            date,
                            cells.at(CodeCell),
                            cells.at(NameCell),
                            cells.at(MobileCell),
                            numbers::valOf(cells.at(DrCell)),
                            numbers::valOf(cells.at(CrCell)),
                            print.debitTotal,
                            print.creditTotal};
        insert.execute(values + letterhead);
    }
    tx.commit();
}

void FillBalanceSlips(const platform::Database &list, const platform::Database &company,
                      const BalancePrint &print)
{
    const QVariantList letterhead = data::LetterheadColumns(company);
    const QString date = print.date.toString(QLatin1String(DayFormat));
    platform::WriteTransaction tx(list);
    list.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = list.prepare(
        QStringLiteral("INSERT INTO Printing (T16, T17, t1, T2, T3, T4, N2, C1, c2, c3, c4, c5, "
                       "c6, c7, C8, C9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QStringList &cells : print.cells) {
        const bool debit = !cells.at(DrCell).isEmpty();
        const double amount = numbers::valOf(cells.at(debit ? DrCell : CrCell));
        QVariantList values{QLatin1String(BalanceReportTitle),
                            date,
                            cells.at(CodeCell),
                            cells.at(NameCell),
                            cells.at(MobileCell),
                            QString(numbers::plainAmount(amount) +
                                    (debit ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."))),
                            debit ? amount : 0.0};
        insert.execute(values + letterhead);
    }
    tx.commit();
}

bool ExportFarmerBalances(const platform::Database &db, const QString &path)
{
    // Columns 1 to 12 of the farmer workbook; the balance goes into 4.
    const platform::RecordSet accounts = data::openRecordset(
        db, QStringLiteral("SELECT AccountName, PartyCode, PrintName, NULL, Mobile, OM1, ON1, "
                           "OT1, ON2, OT2, ON3, ON4, AccountID FROM Account "
                           "ORDER BY AccountName, AccountID"));
    constexpr int BalanceColumn = 3, IdColumn = 12, SheetIdColumn = 23;
    QList<qint64> ids;
    for (const QVariantList &row : accounts.rows())
        ids << row.at(IdColumn).toLongLong();
    const QHash<qint64, numbers::ExactSum> balances = data::AccountBalancesEach(db, ids);
    if (balances.isEmpty() && !ids.isEmpty())
        return false;

    platform::workbook::WorkbookWriter writer(path);
    const int sheet = writer.addSheet();
    writer.writeHeaderRow(sheet, 1, masters::FarmerWorkbookHeadings());
    int r = 2;
    for (const QVariantList &row : accounts.rows()) {
        const qint64 id = row.at(IdColumn).toLongLong();
        for (int c = 0; c < IdColumn; ++c) {
            if (c == BalanceColumn)
                writer.writeNumber(sheet, r, c + 1, balances.value(id).stored());
            else
                writer.writeValue(sheet, r, c + 1, row.at(c));
        }
        writer.writeValue(sheet, r, SheetIdColumn, row.at(IdColumn));
        ++r;
    }
    writer.fitColumns(sheet);
    if (!writer.close())
        throw platform::workbook::WorkbookError(writer.errorString());
    return true;
}

} // namespace ledgers
