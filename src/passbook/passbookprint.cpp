/*
 * Turns a pass book that has already been read into rows for scratch tables and has a report
 * design laid out over them. The row builders pair a list of column names with value lists in the
 * same order and write nothing themselves. The senders then empty the target tables and fill them
 * inside one transaction. PrintPassBook runs the chain for one farmer: check the design, read,
 * send, lay out, print. A book without milk lines stops before any write, so the tables keep their
 * former rows and a false result must not be followed by a print.
 */
#include "passbookprint.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/printing.h"
#include "data/reports.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"
#include "viewer/reportcontrol.h"

namespace passbook {

namespace {

// Stored in T5 of each pass book row; purchase and sale lines share one table, and this text tells
// them apart.
const QString PurchaseSection = QStringLiteral("MILK PURCHASE DETAILS");
const QString SaleSection = QStringLiteral("MILK SALE DETAILS");

// Each cell after a carriage return of its own; no lines, no text.
template <class Rows, class Cell> QString joined(const Rows &rows, Cell cell)
{
    QString text;
    // "Rice" and "Oil" give "\rRice\rOil". An empty cell still adds its return, so the n-th line
    // of one column stays level with the n-th line of the others.
    for (const auto &row : rows)
        text += QLatin1Char('\r') + cell(row);
    return text;
}

// An empty cell counts as 0. Reading stops at the first character that fits no number, so
// "1,234.50" would give 1: pass only cells without grouped thousands.
double number(const QString &cell)
{
    return numbers::valOf(cell);
}

// The farmer's details the page prints, c5 to C13; empty texts for a
// missing row or a Null.
QVariantList farmerDetails(const platform::Database &company, qint64 accountId)
{
    const platform::RecordSet rs = company.query(
        QStringLiteral("SELECT Mobile, Address, City, OT5, OT11, OT12, OT13, OT14, OT16 "
                       "FROM Account WHERE AccountID = ?"),
        {accountId});
    QVariantList values;
    // All nine values are added even when the account has no row; a shorter list would no longer
    // match the column names c5 to C13.
    for (int i = 0; i < 9; ++i)
        values << (rs.isEmpty() ? QString() : platform::textOf(rs.rows().first().at(i)));
    return values;
}

const platform::Database &companyList()
{
    // A failed open becomes a DbError, so callers handle it like a failed query and need no result
    // check of their own.
    if (!dbModule::OpenCompanyListDb())
        throw platform::DbError(platform::dberr::NotOpen,
                                QStringLiteral("opening Companies12.mdb for the pass book"));
    return dbModule::CompanyListDatabase();
}

// Empties the table and writes the rows, in the caller's transaction.
void replaceRows(const platform::Database &db, data::PrintTable table, const PrintRows &rows)
{
    data::PrintWriter writer(db, table);
    // Rows left from an earlier report would otherwise print together with the new ones.
    writer.clear();
    for (const QVariantList &values : rows.rows) {
        data::PrintRow row;
        // Names and values are matched by position alone. The name list sets the width: value(i)
        // gives an empty QVariant where a row is shorter.
        for (qsizetype i = 0; i < rows.fields.size(); ++i)
            row.add(rows.fields.at(i), values.value(i));
        writer.append(row);
    }
}

void writeRows(const platform::Database &db, const PrintRows &rows)
{
    platform::WriteTransaction tx(db);
    // The commit is reached only once the table is emptied and every row is written; an exception
    // on the way skips it.
    replaceRows(db, data::PrintTable::Printing, rows);
    tx.commit();
}

} // namespace

PassBookDesign ChosenPassBookDesign()
{
    return modVoucherModify::ReportFileExists(QStringLiteral("FarmerPassBook"))
               ? PassBookDesign::External
               : PassBookDesign::BuiltIn;
}

// Names and values are built in separate places and must keep the same order: 2 texts, 10 numbers,
// the section, the 7 late cells, then 42 values that repeat on each row. A column added to one
// side needs its value at the same place on the other.
PrintRows PassBookRows(const platform::Database &company, const PassBook &book,
                       PassBookDesign design, const QString &languageName)
{
    PrintRows out;
    out.fields << QStringLiteral("t1") << QStringLiteral("T2");
    // N2 to N11 take the cells of the same index, as numbers for both designs.
    for (int n = 2; n <= 11; ++n)
        out.fields << QStringLiteral("N%1").arg(n);
    out.fields << QStringLiteral("T5");
    const bool external = design == PassBookDesign::External;
    // Cells 12 to 18: numbers for the built-in design, the texts as shown
    // for the design file.
    const QStringList late = external
                                 ? QStringList{"T3", "T4", "T6", "T7", "T8", "T9", "T13"}
                                 : QStringList{"N12", "N13", "N14", "N15", "N16", "N17", "N18"};
    out.fields << late;
    // T18 stands before T17 because the values come in that order: the heading with the code, the
    // heading without it, then the period. The old balance is written twice, to T25 and T27.
    out.fields << QStringList{"T16", "T18", "T17", "T19", "T20", "T21", "T22", "T23", "T24",
                              "T25", "T26", "T27", "T28", "T29", "T30", "T31", "T32", "T33",
                              "T34", "T35", "m1",  "M2",  "M3",  "M4",  "M5",  "M6",  "M7",
                              "T11", "T12", "C1",  "c2",  "c3",  "c4",  "c5",  "c6",  "c7",
                              "C8",  "C9",  "C10", "C11", "c12", "C13"};

    const Farmer &f = book.farmer;
    const Panel &p = book.panel;
    // Built once and appended to each row, so the letterhead and the farmer's details are fetched
    // once per print and not once per milk line.
    QVariantList same{
        QString(QStringLiteral("Statement Of (") + f.code + QStringLiteral(") ") + f.name +
                QStringLiteral(" From ")),
        QString(QStringLiteral("Statement Of ") + f.name + QStringLiteral(" From ")),
        book.periodText(),
        p.saleQty,
        p.saleAmount,
        p.purchaseQty,
        p.purchaseAmount,
        p.stockSale,
        p.cashPayment,
        p.oldBalance,
        p.closingBalance,
        p.oldBalance,
        p.cashReceipt,
        p.itemsBought,
        p.averageRate,
        p.averageFat,
        p.fatKg,
        p.snfKg,
        p.milkSold,
        p.averageSnf,
    };
    // The whole item list travels in seven texts, m1 to M7, one per column; headings, rules and
    // totals are included and keep their line.
    for (int c = 0; c < ItemColumns; ++c)
        same << joined(book.items, [c](const ItemRow &row) { return row.cells.at(c); });
    // For these two languages the column not used gets an empty text; for other languages both T11
    // and T12 get an empty QVariant.
    if (languageName == u"Punjabi")
        same << f.printName << QString();
    else if (languageName == u"Hindi")
        same << QString() << f.printName;
    else
        same << QVariant() << QVariant();
    // Only the first four letterhead columns fit here, C1 to c4, because c5 onwards hold the
    // farmer's details.
    same << data::LetterheadColumns(company).mid(0, 4);
    same << farmerDetails(company, f.accountId);

    auto add = [&](const MilkLine &line, const QString &section, int lastCell) {
        QVariantList row{line.cells.at(0), line.cells.at(1)};
        for (int c = 2; c <= 11; ++c)
            row << number(line.cells.at(c));
        row << section;
        // Cells past lastCell still add an empty value; leaving them out would shift each repeated
        // value one column to the left.
        for (int c = 12; c <= 18; ++c) {
            if (c > lastCell)
                row << QVariant();
            else if (external)
                row << line.cells.at(c);
            else
                row << number(line.cells.at(c));
        }
        row << same;
        out.rows << row;
    };
    for (const MilkLine &line : book.purchases.lines)
        add(line, PurchaseSection, 18);
    // The sale table prints no evening label.
    for (const MilkLine &line : book.sales.lines)
        add(line, SaleSection, 17);
    return out;
}

// Always gives exactly one row, even for a ledger without entries: each ledger column is a single
// joined text. The voucher number passes through a number, so "007" prints as "7" and an empty one
// as "0".
PrintRows LedgerRow(const PassBook &book)
{
    const data::LedgerWalk &l = book.ledger;
    PrintRows out;
    out.fields = QStringList{"M1", "M2", "M3", "M4", "M5", "M6", "M7", "T1", "T2", "T3", "T4"};
    using Row = data::LedgerRow;
    QVariantList row{
        joined(l.rows, [](const Row &r) { return r.dateText; }),
        joined(l.rows, [](const Row &r) { return r.type; }),
        joined(l.rows,
               [](const Row &r) { return numbers::plainNumber(numbers::valOf(r.voucherIdText)); }),
        joined(l.rows, [](const Row &r) { return r.particulars; }),
        joined(l.rows, [](const Row &r) { return r.debit; }),
        joined(l.rows, [](const Row &r) { return r.credit; }),
        joined(l.rows, [](const Row &r) { return r.balanceText; }),
        // A ledger whose opening could not be read prints no balances.
        l.ok ? QString(l.openingText + QLatin1Char(' ') + l.openingSide) : QString(),
        l.totalDebitText,
        l.totalCreditText,
        l.closingText,
    };
    out.rows << row;
    return out;
}

PrintRows DailySlipRows(const platform::Database &company, const PassBook &book)
{
    PrintRows out;
    out.fields = QStringList{"T21", "T22", "T23", "FromDate", "t1", "T2",  "T3",  "T10", "T4",
                             "T5",  "T6",  "T7",  "T8",       "T9", "T11", "T19", "T20", "N2",
                             "N3",  "N4",  "N5",  "N6",       "N7", "N8",  "N9",  "N10", "C1",
                             "c2",  "c3",  "c4",  "c5",       "c6", "c7",  "C8",  "C9"};
    const Panel &p = book.panel;
    const QVariantList letterhead = data::LetterheadColumns(company);
    // A section's amount is its exact sum (N10), not its shown amounts added.
    auto add = [&](const MilkLine &line, const QString &section, const MilkTable &table) {
        // 2 and 8 are the first cells of the morning and the evening, six cells each. A line with
        // litres in both shifts gives two rows, marked M and E; a shift whose litres are empty or
        // zero gives none.
        for (int first : {2, 8}) {
            if (number(line.cells.at(first)) == 0)
                continue;
            QVariantList row{book.farmer.code,
                             book.farmer.name,
                             book.periodText(),
                             line.date.toString(Qt::ISODate),
                             line.cells.at(0),
                             line.cells.at(1),
                             first == 2 ? QStringLiteral("M") : QStringLiteral("E"),
                             section,
                             p.purchaseAmount,
                             p.stockSale,
                             p.cashPayment,
                             p.closingBalance,
                             p.oldBalance,
                             p.averageRate,
                             p.cashReceipt,
                             p.saleQty,
                             p.saleAmount};
            // Both shifts fill the same columns N2 to N7; only T3 says which shift they belong to.
            for (int c = first; c < first + 6; ++c)
                row << number(line.cells.at(c));
            // These are the totals of the whole line, so a line with both shifts carries the same
            // N8 and N9 on its M row and its E row.
            row << number(line.cells.at(14)) << number(line.cells.at(15));
            row << table.amount.rounded();
            // Here the full letterhead is appended, for C1 to C9, unlike the pass book page, which
            // takes four columns.
            row << letterhead;
            out.rows << row;
        }
    };
    for (const MilkLine &line : book.purchases.lines)
        add(line, QStringLiteral("MILK PURCHASE"), book.purchases);
    for (const MilkLine &line : book.sales.lines)
        add(line, QStringLiteral("MILK SALE"), book.sales);
    return out;
}

bool SendToPrinting(const platform::Database &company, const PassBook &book, PassBookDesign design)
{
    if (!book.hasMilk())
        return false;
    // The rows are built, with their queries, before a table is emptied, so a failing read leaves
    // the earlier contents in place.
    const PrintRows rows = PassBookRows(
        company, book, design, modVoucherModify::LanguageText(QStringLiteral("LanguageName")));
    if (design == PassBookDesign::BuiltIn) {
        writeRows(company, rows);
        return true;
    }
    const platform::Database &list = companyList();
    // One transaction covers both tables, so the ledger and the milk lines are committed together
    // and belong to the same farmer.
    platform::WriteTransaction tx(list);
    replaceRows(list, data::PrintTable::Printing2, LedgerRow(book));
    replaceRows(list, data::PrintTable::Printing, rows);
    tx.commit();
    return true;
}

bool WriteDailySlip(const platform::Database &company, const PassBook &book)
{
    if (!book.hasMilk())
        return false;
    // The letterhead comes from the company file, while the rows go into the company list's
    // database.
    writeRows(companyList(), DailySlipRows(company, book));
    return true;
}

bool PrintPassBook(const platform::Database &company, const Farmer &farmer, const QDate &from,
                   const QDate &to)
{
    const modReportControl::DesignSource design =
        modReportControl::FolderDesign(QLatin1String(PassBookDesignFile));
    // Without the file nothing is written: the error says what is missing.
    if (ChosenPassBookDesign() != PassBookDesign::External)
        design();
    // The bulk print takes the day summary, not the entry by entry form.
    const PassBook book = ReadPassBook(company, farmer, from, to, false);
    if (!SendToPrinting(company, book, PassBookDesign::External))
        return false;
    // Must follow the committed write, since the design is laid out over the tables just filled.
    modReportControl::Print(modReportControl::LayOut(design, farmer.code));
    return true;
}

} // namespace passbook
