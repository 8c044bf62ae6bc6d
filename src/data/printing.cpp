/*
 * Fills the print tables that reports read, and writes the SMS log through the same writer. A
 * PrintRow gathers column names and values in parallel lists, and PrintWriter turns them into an
 * INSERT that it keeps while the columns stay the same. ReplacePrintRows and AppendPrintRows wrap
 * a whole batch in one transaction; PrintWriter itself opens none.
 */
#include "printing.h"

#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

#include <QDateTime>

namespace data {

namespace {

QString tableName(PrintTable table)
{
    switch (table) {
    case PrintTable::Printing1:
        return QStringLiteral("Printing1");
    case PrintTable::Printing2:
        return QStringLiteral("Printing2");
    case PrintTable::Printing:
        break;
    }
    return QStringLiteral("Printing");
}

} // namespace

PrintRow &PrintRow::add(const QString &column, const QVariant &value)
{
    // Both lists grow together, since a value is matched to its column by index. Adding a column
    // again does not replace the earlier value but lists the column twice.
    m_columns << column;
    m_values << value;
    return *this;
}

PrintRow &PrintRow::add(const PrintRow &cells)
{
    m_columns << cells.m_columns;
    m_values << cells.m_values;
    return *this;
}

PrintRow &PrintRow::addShown(const char *column, const QString &text)
{
    // The first letter of the column decides the stored type: "45.50" goes into N12 as the number
    // 45.5, but into T16 as text.
    if (column[0] == 'N' || column[0] == 'n')
        return add(column, numbers::valOf(text));
    return add(column, text);
}

PrintRow &PrintRow::addLetterhead(const QVariantList &letterhead)
{
    static const char *const columns[] = {"C1", "c2", "c3", "c4", "c5", "c6", "c7", "C8", "C9"};
    // Values past the ninth are ignored; with fewer, the remaining columns are not named in the
    // INSERT at all.
    const qsizetype count = std::min<qsizetype>(letterhead.size(), std::size(columns));
    for (qsizetype i = 0; i < count; ++i)
        add(columns[i], letterhead.at(i));
    return *this;
}

PrintWriter::PrintWriter(const platform::Database &db, PrintTable table) : m_db(db), m_table(table)
{
}

void PrintWriter::clear() const
{
    m_db.execute(QStringLiteral("DELETE FROM ") + tableName(m_table));
}

void PrintWriter::append(const PrintRow &row)
{
    // The comparison includes column order, because the values are bound by position. Rows that
    // name their columns alike share one statement; a different list builds a new one.
    if (!m_insert || row.columns() != m_columns) {
        QStringList marks;
        for (qsizetype i = 0; i < row.columns().size(); ++i)
            marks << QStringLiteral("?");
        m_insert.emplace(m_db, QStringLiteral("INSERT INTO ") + tableName(m_table) +
                                   QStringLiteral(" (") + row.columns().join(u", ") +
                                   QStringLiteral(") VALUES (") + marks.join(u", ") + u')');
        m_columns = row.columns();
    }
    m_insert->execute(row.values());
}

void ReplacePrintRows(const platform::Database &db, const QList<PrintRow> &rows, PrintTable table)
{
    platform::WriteTransaction tx(db);
    PrintWriter writer(db, table);
    // Clearing and filling commit together, so a failure before the commit does not leave the
    // table half filled. An empty list still empties the table.
    writer.clear();
    for (const PrintRow &row : rows)
        writer.append(row);
    tx.commit();
}

void AppendPrintRows(const platform::Database &db, const QList<PrintRow> &rows, PrintTable table)
{
    platform::WriteTransaction tx(db);
    PrintWriter writer(db, table);
    for (const PrintRow &row : rows)
        writer.append(row);
    tx.commit();
}

QString BookHeading(const QString &title, const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    // No space is put after the title, so it has to bring its own: "Book " gives "Book 01-04-2024
    // TO 30-04-2024".
    return title + from.toString(format) + QStringLiteral(" TO ") + to.toString(format);
}

void ReplaceBookPrint(const platform::Database &target, const QString &heading,
                      const QList<BookPrintRow> &rows, const QVariantList &letterhead,
                      const PrintRow &everyRow)
{
    // Added up once over all rows and repeated in N12 of each. With no rows the total is written
    // nowhere.
    const double total = numbers::ExactSum::sumOf(rows, &BookPrintRow::storedAmount).rounded();
    QList<PrintRow> print;
    print.reserve(rows.size());
    for (const BookPrintRow &row : rows) {
        print << PrintRow()
                     .add("T16", heading)
                     .add(row.cells)
                     .add(everyRow)
                     .add("N12", total)
                     .addLetterhead(letterhead);
    }
    ReplacePrintRows(target, print);
}

void AppendSmsLog(const platform::Database &smsDb, const QString &answer, const QString &mobiles,
                  const QString &message)
{
    // Read once, so the date and the time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    PrintWriter(smsDb, PrintTable::Printing1)
        .append(PrintRow()
                    .add("m1", QStringLiteral(""))
                    .add("M2", answer)
                    .add("M3", mobiles)
                    .add("M4", message)
                    .add("FromDate", now.date().toString(Qt::ISODate))
                    .add("ToDate", now.time().toString(QStringLiteral("hh:mm:ss"))));
}

} // namespace data
