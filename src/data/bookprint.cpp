/*
 * Builds a book's period heading and turns its listed rows into print rows, repeating the heading,
 * total and letterhead on each one.
 */
#include "bookprint.h"

#include "reports.h"

#include "platform/core/numbers.h"

namespace bookprint {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

} // namespace

QString PeriodHeading(const char *title, const QDate &from, const QDate &to)
{
    return QLatin1String(title) + from.toString(QLatin1String(DayFormat)) + QStringLiteral(" TO ") +
           to.toString(QLatin1String(DayFormat));
}

QList<data::PrintRow> PrintRows(const platform::Database &company, const QString &heading,
                                const QList<Row> &rows, const data::PrintRow &extra)
{
    const QVariantList header = data::LetterheadColumns(company);
    // Added up exactly from the stored amounts and rounded only when written, so rounded cell
    // texts can't shift the total. An empty list gives no print rows, hence no printed total.
    const numbers::ExactSum total = numbers::ExactSum::sumOf(rows, &Row::storedAmount);
    QList<data::PrintRow> print;
    for (const Row &row : rows) {
        print << data::PrintRow()
                     .add("T16", heading)
                     .add(row.cells)
                     .add(extra)
                     .add("N12", total.rounded())
                     .addLetterhead(header);
    }
    return print;
}

} // namespace bookprint
