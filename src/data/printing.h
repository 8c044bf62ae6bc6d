#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The scratch tables that prints and the SMS sender read: Printing of a
// company file or of Companies12.mdb (the rows of a report), Printing2 of
// Companies12.mdb (the pass book's one-row ledger), and in SMS.mdb Printing
// (the queue) and Printing1 (the log). Every row reaches them through here,
// written column by column under the column's name with its value bound.
namespace data {

enum class PrintTable
{
    Printing,
    Printing1,
    Printing2,
};

// One row of a print table. A design reads its fields by name, so the
// order of the columns is only the order they are written in.
class PrintRow
{
public:
    PrintRow &add(const QString &column, const QVariant &value);
    PrintRow &add(const char *column, const QVariant &value)
    {
        return add(QString::fromLatin1(column), value);
    }
    // The columns of cells after those already added, in their order.
    PrintRow &add(const PrintRow &cells);
    // A text as a list shows it into column: a number column of Printing
    // (N...) takes the number the text shows, any other the text itself.
    PrintRow &addShown(const char *column, const QString &text);
    // C1 to C9, the company's letterhead as modVoucherModify::
    // LetterheadColumns gives it (or as many of its values as given).
    PrintRow &addLetterhead(const QVariantList &letterhead);

    const QStringList &columns() const { return m_columns; }
    const QVariantList &values() const { return m_values; }

private:
    QStringList m_columns;
    QVariantList m_values;
};

// Writes rows into one print table of one data file, in the order they are
// appended, inside the caller's transaction. Rows of the same columns share
// one prepared statement. Throws platform::DbError.
class PrintWriter
{
public:
    explicit PrintWriter(const platform::Database &db, PrintTable table = PrintTable::Printing);

    // Empties the table.
    void clear() const;
    void append(const PrintRow &row);

private:
    platform::Database m_db;
    PrintTable m_table;
    QStringList m_columns;
    std::optional<platform::Statement> m_insert;
};

// Empties the table and writes the rows, in their order, in one
// transaction: all or none. Throws platform::DbError.
void ReplacePrintRows(const platform::Database &db, const QList<PrintRow> &rows,
                      PrintTable table = PrintTable::Printing);
// Adds the rows after those already there, in one transaction. Throws
// platform::DbError.
void AppendPrintRows(const platform::Database &db, const QList<PrintRow> &rows,
                     PrintTable table = PrintTable::Printing);

// A listed row of a book as its print takes it: the texts under their
// print columns, and the figure the book's total adds, as stored.
struct BookPrintRow
{
    PrintRow cells;
    double storedAmount = 0;
};

// A book print's heading: the title ("BILL BOOK FROM ") and the period,
// "dd-MM-yyyy TO dd-MM-yyyy".
QString BookHeading(const QString &title, const QDate &from, const QDate &to);

// Replaces the Printing rows of target by one row per listed row, in their
// order: the heading in T16, the row's cells, the columns every row repeats
// (a shared design's captions), in N12 the exact total of the stored
// figures rounded once (which the design prints as the total, where the
// rows' rounded figures may add up to a paisa more or less), and the
// letterhead; one transaction. Throws platform::DbError.
void ReplaceBookPrint(const platform::Database &target, const QString &heading,
                      const QList<BookPrintRow> &rows, const QVariantList &letterhead,
                      const PrintRow &everyRow = {});

// One row of the SMS log (Printing1 of the SMS file smsDb): the answer, the
// mobiles, the message, today's date and the time of day. m1 is left empty,
// as the request carries the gateway's login. Throws platform::DbError.
void AppendSmsLog(const platform::Database &smsDb, const QString &answer, const QString &mobiles,
                  const QString &message);

} // namespace data
