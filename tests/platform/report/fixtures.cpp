/*
 * Makes the input of the report tests and picks apart their results. Rows given as maps become a
 * full table, and a few JSON items become a design; layout() joins the two in the tests, and the
 * last two functions search its output.
 */
#include "fixtures.h"

namespace reportfixtures {

using namespace platform::report;

QStringList printingColumns()
{
    // The mixed letter case is deliberate, as in c2 beside C1 and C8. There are 77 columns in all.
    QStringList columns{QStringLiteral("t1")};
    for (int i = 2; i <= 35; ++i)
        columns << QStringLiteral("T%1").arg(i);
    for (int i = 1; i <= 18; ++i)
        columns << QStringLiteral("N%1").arg(i);
    columns << QStringLiteral("m1");
    for (int i = 2; i <= 10; ++i)
        columns << QStringLiteral("M%1").arg(i);
    columns << QStringLiteral("C1");
    for (int i = 2; i <= 7; ++i)
        columns << QStringLiteral("c%1").arg(i);
    for (int i = 8; i <= 11; ++i)
        columns << QStringLiteral("C%1").arg(i);
    columns << QStringLiteral("c12") << QStringLiteral("C13") << QStringLiteral("FromDate");
    return columns;
}

Table printing(const QList<QVariantMap> &rows)
{
    Table table;
    table.fields = printingColumns();
    for (const QVariantMap &map : rows) {
        // The row starts with an invalid QVariant in every column; only the columns named in the
        // map are filled.
        QVariantList row(table.fields.size());
        for (auto it = map.begin(); it != map.end(); ++it) {
            qsizetype index = -1;
            for (qsizetype i = 0; i < table.fields.size() && index < 0; ++i) {
                if (table.fields.at(i).compare(it.key(), Qt::CaseInsensitive) == 0)
                    index = i;
            }
            // A key without a column is a slip in the test itself and stops it here.
            Q_ASSERT_X(index >= 0, "printing", "no such Printing column");
            row[index] = it.value();
        }
        table.rows << row;
    }
    return table;
}

Design detailDesign(const QByteArray &items, const QByteArray &page)
{
    // `page` replaces the whole default page, not single values of it.
    const QByteArray pageJson =
        page.isEmpty() ? QByteArray(R"({"size": "A4", "margins": 10})") : page;
    return Design::parse(R"({"page": )" + pageJson + R"(, "detail": {"height": 6, "items": [)" +
                         items + "]}}");
}

QStringList linesWith(const QString &dump, const QString &needle)
{
    QStringList found;
    for (const QString &line : dump.split(QLatin1Char('\n'))) {
        if (line.contains(needle))
            found << line;
    }
    return found;
}

QStringList texts(const Document &document, int page)
{
    QStringList out;
    // value() gives an empty page for a number out of range, so the result is then an empty list.
    for (const PlacedText &text : document.pages.value(page - 1).texts)
        out << text.text;
    return out;
}

} // namespace reportfixtures
