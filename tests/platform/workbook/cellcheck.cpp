/*
 * Looks up in a sheet each cell that a map of expected values names, and joins the differences
 * into one line that a test can print when it fails.
 */
#include "cellcheck.h"

namespace workbooktest {

namespace {
// Letters count in base 26 from A = 1, capitals only: "AB7" gives column 1 * 26 + 2 = 28 and row
// 7.
void place(const QString &ref, int &row, int &column)
{
    column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].unicode() - u'A' + 1);
    row = ref.mid(i).toInt();
}

QString describe(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("(empty)");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(v.typeName()), v.toString());
}
} // namespace

QString cellMismatches(const platform::workbook::Sheet &sheet, const QVariantMap &expected)
{
    QStringList mismatches;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        int row = 0;
        int column = 0;
        place(it.key(), row, column);
        const QVariant got = sheet.cell(row, column);
        // The type is compared as well because QVariant can call 42 and 42.0 equal.
        if (got.typeId() != it.value().typeId() || got != it.value())
            mismatches << QStringLiteral("%1: got %2, expected %3")
                              .arg(it.key(), describe(got), describe(it.value()));
    }
    return mismatches.join(u"; ");
}

} // namespace workbooktest
