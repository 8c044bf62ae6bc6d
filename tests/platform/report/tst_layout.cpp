/*
 * Lays out small report designs against hand-made rows and checks the resulting pages, then feeds
 * the design parser input it has to refuse. A design travels as JSON text through Design::parse,
 * layout() joins it with a table into a Document, and the checks read that document's texts,
 * positions and page sizes, or its text dump. Expected positions are in millimetres from the
 * page's corner, so margins and band heights written in a design reappear as sums in the checks.
 * The tests share no members: each builds its own design, rows and temporary folder, so they do
 * not depend on the order they run in.
 */
#include "fixtures.h"
#include "support/golden.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "platform/db/database.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace platform::report;
using namespace reportfixtures;

namespace {

// Designs in these tests are written with ' for " to keep them readable.
QByteArray json(const char *text)
{
    // Every apostrophe becomes a double quote, inside values too, so a design written this way
    // cannot hold an apostrophe in its text.
    return QByteArray(text).replace('\'', '"');
}

// Builds one table row from name and value pairs. The map's keys are case-sensitive and a name
// given twice keeps its last value. A column left out is absent from the row, which several tests
// use for an empty value.
QVariantMap row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(key, value);
    return map;
}

// A5 page, 10 mm margins: 190 mm of height; page header and footer of 10 mm
// each leave 170 mm, so 17 detail bands of 10 mm per page.
const QByteArray kPagedDesign = json(
    "{"
    "  'page': {'size': 'A5', 'margins': 10},"
    "  'pageHeader': {'height': 10, 'items': ["
    "    {'type': 'text', 'x': 0, 'w': 60, 'text': 'Register'},"
    "    {'type': 'text', 'x': 60, 'w': 68, 'template': 'Page {#page} of {#pages}', 'align': "
    "'right'}]},"
    "  'detail': {'height': 10, 'items': [{'type': 'text', 'x': 0, 'w': 40, 'field': 't1'}]},"
    "  'reportFooter': {'height': 10, 'items': [{'type': 'text', 'x': 0, 'w': 40, 'text': 'End'}]},"
    "  'pageFooter': {'height': 10, 'items': [{'type': 'text', 'x': 0, 'w': 40, 'text': "
    "'Signature'}]}"
    "}");

// Returns the first text that equals the wanted one in full, so "Row 1" does not match "Row 17".
// The pointer leads into the page's own list and is good only while that page lives and stays
// unchanged. Null means the text is not on the page, hence the QVERIFY before a result is
// dereferenced.
const PlacedText *find(const Page &page, const QString &text)
{
    for (const PlacedText &placed : page.texts) {
        if (placed.text == text)
            return &placed;
    }
    return nullptr;
}

// Does this process hold a lock on the file (as the engine does on an open
// data file)? Read from the kernel's list, which a closed descriptor clears.
bool holdsLock(const QString &path)
{
    // stat() follows symbolic links, so a link and its target give the same inode. If it fails,
    // the answer is false, the same as for a file without a lock.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // A line of /proc/locks reads like "1: POSIX ADVISORY WRITE 1234 08:01:5678 0 EOF". Split at
    // the blanks, field 4 is the process id and field 5 is device and inode, joined by colons.
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    // The leading colon makes the comparison cover the whole inode number: ":678" does not match
    // the end of "08:01:5678".
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    // The columns are padded with runs of blanks, which simplified() reduces to one so that the
    // field numbers hold.
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The size test comes first because the text ends in a newline, and the empty piece after
        // it has no fields 4 and 5 to look at.
        if (fields.size() > 5 && fields.at(4) == pid && fields.at(5).endsWith(inode))
            return true;
    }
    return false;
}

} // namespace

// Tests of the layout itself. Qt Test calls the private slots one by one; a slot whose name ends
// in _data is not a test but fills the table of cases for the slot of the same name, which then
// runs once for each case.
class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    // Forty rows of 10 mm fill two pages with 17 each and leave 6 for the third. On an A5 page of
    // 210 mm the header sits at y 10, the rows run from 20 to 190, and the footer takes the last
    // 10 mm above the bottom margin.
    void pageBreaksRepeatHeadersAndFooters()
    {
        QList<QVariantMap> rows;
        for (int i = 1; i <= 40; ++i)
            rows << row({{"t1", QStringLiteral("Row %1").arg(i)}});
        const Document doc = layout(Design::parse(kPagedDesign), printing(rows));

        QCOMPARE(doc.pages.size(), 3);
        QCOMPARE(doc.pageSize, QSizeF(148, 210));
        // The counts add up to the 40 rows. A change to the paper, the margins or a band height in
        // kPagedDesign changes this list and the fixed positions below.
        const int perPage[] = {17, 17, 6};
        int next = 1;
        for (int p = 0; p < 3; ++p) {
            const Page &page = doc.pages.at(p);
            const PlacedText *header = find(page, QStringLiteral("Register"));
            QVERIFY(header);
            QCOMPARE(header->rect.y(), 10.0);
            // The page total is known only when the last row is placed, yet it has to be right on
            // page 1 as well.
            QVERIFY(find(page, QStringLiteral("Page %1 of 3").arg(p + 1)));
            const PlacedText *footer = find(page, QStringLiteral("Signature"));
            QVERIFY(footer);
            QCOMPARE(footer->rect.y(), 190.0);
            // Rows follow each other below the header, in the table's order.
            for (int i = 0; i < perPage[p]; ++i, ++next) {
                const PlacedText *text = find(page, QStringLiteral("Row %1").arg(next));
                QVERIFY2(text, qPrintable(QStringLiteral("row %1 on page %2").arg(next).arg(p)));
                // Row i of a page, counted from 0, starts at 20 + 10 * i: the seventeenth at 180,
                // ending at 190 exactly where the footer begins.
                QCOMPARE(text->rect.y(), 20.0 + 10.0 * i);
            }
        }
        QCOMPARE(next, 41);
        // Six rows end at y 80 on the last page, so the report footer fits there and needs no page
        // of its own.
        QVERIFY(find(doc.pages.at(2), QStringLiteral("End")));
    }

    // Seventeen rows use up the 170 mm exactly, so the 10 mm report footer has no room left and
    // opens page 2. That page holds no rows but still gets its header, and the total counts it.
    void reportFooterMovesToANewPageWhenFull()
    {
        QList<QVariantMap> rows;
        for (int i = 1; i <= 17; ++i)
            rows << row({{"t1", QStringLiteral("Row %1").arg(i)}});
        const Document doc = layout(Design::parse(kPagedDesign), printing(rows));
        QCOMPARE(doc.pages.size(), 2);
        QVERIFY(find(doc.pages.at(1), QStringLiteral("End")));
        QVERIFY(find(doc.pages.at(1), QStringLiteral("Register")));
        QVERIFY(find(doc.pages.at(1), QStringLiteral("Page 2 of 2")));
    }

    // With no rows there is still one page. The expected list also fixes the order of the placed
    // texts: page header, report footer, page footer.
    void emptyTableGivesHeadersOnOnePage()
    {
        const Document doc = layout(Design::parse(kPagedDesign), printing({}));
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(texts(doc, 1), (QStringList{"Register", "Page 1 of 1", "End", "Signature"}));
    }

    // A group is a run of neighbouring rows with the same value; the rows are not sorted first.
    // That is why Alpur appears twice, with the last row forming a third group.
    void groupAndReportTotals()
    {
        const Design design = Design::parse(json(
            "{"
            "          'page': {'size': 'A4', 'margins': 10},"
            "          'groups': [{'column': 'T5',"
            "            'header': {'height': 6, 'items': [{'type': 'text', 'template': 'Village "
            "{T5}'}]},"
            "            'footer': {'height': 6, 'items': ["
            "              {'type': 'text', 'x': 0, 'w': 50, 'template': '{#count} farmers'},"
            "              {'type': 'text', 'x': 50, 'w': 50, 'sum': 'N2', 'format': '0.00'}]}}],"
            "          'detail': {'height': 6, 'items': [{'type': 'text', 'field': 't1'}]},"
            "          'reportFooter': {'height': 6, 'items': ["
            "            {'type': 'text', 'x': 0, 'w': 50, 'count': true},"
            "            {'type': 'text', 'x': 50, 'w': 50, 'sum': 'n2', 'format': '0.00'}]}"
            "        }"));
        // "Alpur" and "ALPUR" are one village: the table compares text
        // without regard to case. The text "x" is not a number and adds
        // nothing.
        const Table table = printing({
            row({{"t1", "A1"}, {"T5", "Alpur"}, {"N2", 10.5}}),
            row({{"t1", "A2"}, {"T5", "ALPUR"}, {"N2", "4.25"}}),
            row({{"t1", "B1"}, {"T5", "Bela"}, {"N2", "x"}}),
            row({{"t1", "B2"}, {"T5", "Bela"}, {"N2", -1}}),
            row({{"t1", "A3"}, {"T5", "Alpur"}, {"N2", 100}}),
        });
        // Alpur gives 10.5 + 4.25 = 14.75 and Bela 0 - 1 = -1.00, although both of Bela's rows
        // count as farmers. With the last group's 100 the report total is 113.75 over 5 rows. The
        // heading takes its spelling from the group's first row, and the sum finds its column as
        // "N2" or "n2".
        const Document doc = layout(design, table);
        QCOMPARE(texts(doc, 1),
                 (QStringList{"Village Alpur", "A1", "A2", "2 farmers", "14.75", "Village Bela",
                              "B1", "B2", "2 farmers", "-1.00", "Village Alpur", "A3", "1 farmers",
                              "100.00", "5", "113.75"}));
    }

    // T5 is the outer group and T10 the inner one. From row 1 to row 2 only T5 changes, T10
    // staying "Cow", and still both groups close, the inner one first. From row 3 to row 4 only
    // the inner group closes.
    void nestedGroupsCloseInnerFirst()
    {
        const Design design = Design::parse(
            json("{"
                 "          'page': {'size': 'A4', 'margins': 10},"
                 "          'groups': ["
                 "            {'column': 'T5', 'footer': {'height': 6, 'items': [{'type': 'text', "
                 "'template': 'end {T5} {#count}'}]}},"
                 "            {'column': 'T10', 'footer': {'height': 6, 'items': [{'type': 'text', "
                 "'template': 'end {T10} {#count}'}]}}],"
                 "          'detail': {'height': 6, 'items': [{'type': 'text', 'field': 't1'}]}"
                 "        }"));
        const Table table = printing({
            row({{"t1", "1"}, {"T5", "A"}, {"T10", "Cow"}}),
            row({{"t1", "2"}, {"T5", "B"}, {"T10", "Cow"}}),
            row({{"t1", "3"}, {"T5", "B"}, {"T10", "Cow"}}),
            row({{"t1", "4"}, {"T5", "B"}, {"T10", "Buffalo"}}),
        });
        // A footer shows the values of the rows it closes, not of the row that caused the change:
        // "end A 1" is printed when the next row already holds B. The count of B runs on to 3
        // across its two inner groups.
        QCOMPARE(texts(layout(design, table), 1),
                 (QStringList{"1", "end Cow 1", "end A 1", "2", "3", "end Cow 2", "4",
                              "end Buffalo 1", "end B 3"}));
    }

    // Each case gives a value, a format and the text expected on the page. The values are wrapped
    // in QVariant because a streamed value must have the very type of its column; plain literals
    // are turned into QString by Qt Test itself.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        // 2.675 is stored as slightly less than that, about 2.67499999999999982, so rounding the
        // binary value would give 2.67. The expected results follow the decimal number a person
        // reads; -1.005 and 9.995 below have the same kind of tail.
        QTest::newRow("binary tail of 2.675 rounds up") << QVariant(2.675) << "0.00"
                                                        << "2.68";
        QTest::newRow("half away from zero, negative") << QVariant(-1.005) << "0.00"
                                                       << "-1.01";
        QTest::newRow("carry into a new digit") << QVariant(9.995) << "0.00"
                                                << "10.00";
        // Rounding gives a negative zero here, which would print as "-0.00" if the sign were taken
        // from the value before rounding.
        QTest::newRow("no minus on a rounded zero") << QVariant(-0.004) << "0.00"
                                                    << "0.00";
        // This case and the next tell rounding half away from zero apart from rounding half to
        // even, which would give 0 and 2.
        QTest::newRow("0.5 to whole") << QVariant(0.5) << "0"
                                      << "1";
        QTest::newRow("2.5 to whole") << QVariant(2.5) << "0"
                                      << "3";
        QTest::newRow("three decimals") << QVariant(1234567.891) << "0.000"
                                        << "1234567.891";
        QTest::newRow("number text") << QVariant("12.5") << "0.00"
                                     << "12.50";
        QTest::newRow("number text with blanks") << QVariant(" 7 ") << "0.000"
                                                 << "7.000";
        QTest::newRow("integer") << QVariant(42) << "0.00"
                                 << "42.00";
        // Text that is no number passes through a number format unchanged, so a remark in a number
        // column stays readable.
        QTest::newRow("text under a number format") << QVariant("abc") << "0.00"
                                                    << "abc";
        QTest::newRow("grouped text is not a number") << QVariant("1,234") << "0.00"
                                                      << "1,234";
        // Some text conversions accept "nan" as a floating point number, so it needs a case of its
        // own to stay plain text.
        QTest::newRow("nan text stays text") << QVariant("nan") << "0.00"
                                             << "nan";
        QTest::newRow("null") << QVariant() << "0.00"
                              << "";
        // In this format the sign becomes a side: positive amounts end in "Dr.", negative ones in
        // "Cr.", and the number itself is printed without a minus.
        QTest::newRow("balance the farmer owes") << QVariant(1250.5) << "0.00 Dr./Cr."
                                                 << "1250.50 Dr.";
        QTest::newRow("balance owed to the farmer") << QVariant(-300.56) << "0.00 Dr./Cr."
                                                    << "300.56 Cr.";
        QTest::newRow("zero balance is Dr.") << QVariant(0.0) << "0.00 Dr./Cr."
                                             << "0.00 Dr.";
        // The side comes from the value before rounding, so -0.004 stays "Cr." where plain "0.00"
        // drops the minus. An exact zero, one case up, is "Dr.".
        QTest::newRow("a credit rounding to zero keeps its side")
            << QVariant(-0.004) << "0.00 Dr./Cr."
            << "0.00 Cr.";
        QTest::newRow("balance as number text") << QVariant("-80") << "0.00 Dr./Cr."
                                                << "80.00 Cr.";
        QTest::newRow("ISO date") << QVariant("2025-01-05") << "dd-MM-yyyy"
                                  << "05-01-2025";
        QTest::newRow("ISO date and time") << QVariant("2025-01-05 07:30:00") << "dd-MM-yyyy"
                                           << "05-01-2025";
        // The expected month name is English on any machine, so it must not follow the system's
        // locale.
        QTest::newRow("English month") << QVariant("2025-01-05") << "dd-MMM-yyyy"
                                       << "05-Jan-2025";
        QTest::newRow("time") << QVariant("2025-01-05T19:05:00") << "hh:mm"
                              << "19:05";
        QTest::newRow("date value") << QVariant(QDate(2024, 12, 31)) << "dd-MM-yyyy"
                                    << "31-12-2024";
        // Text that cannot be read as an ISO date is shown as it stands. The same holds for 30
        // February below, which has the right form but is no day of the calendar.
        QTest::newRow("date that is not ISO") << QVariant("05-Jan-2025") << "dd-MM-yyyy"
                                              << "05-Jan-2025";
        QTest::newRow("impossible date") << QVariant("2025-02-30") << "dd-MM-yyyy"
                                         << "2025-02-30";
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004; the expected text has no such
        // tail.
        QTest::newRow("plain double without tail") << QVariant(0.1 + 0.2) << ""
                                                   << "0.3";
        QTest::newRow("plain whole double") << QVariant(1500.0) << ""
                                            << "1500";
        QTest::newRow("plain text") << QVariant("Ram") << ""
                                    << "Ram";
    }
    // Puts the case's format into a design with one text item and lays out a single row. The page
    // then holds exactly one text, so comparing the whole list also catches anything placed in
    // addition.
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The format goes in between two converted pieces and is not converted itself. The width
        // of 100 mm leaves the results room, since a text too long for its item is shortened.
        const QByteArray item = json("{'type': 'text', 'w': 100, 'field': 'N1', 'format': '") +
                                format.toUtf8() + json("'}");
        const Document doc = layout(detailDesign(item), printing({row({{"N1", value}})}));
        QCOMPARE(texts(doc, 1), QStringList{expected});
    }

    void missingColumnsShowEmptyAndNamesIgnoreCase()
    {
        const Design design = detailDesign(
            json(""
                 "            {'type': 'text', 'x': 0, 'w': 40, 'field': 'NoSuchColumn'},"
                 "            {'type': 'text', 'x': 40, 'w': 40, 'template': '[{t99}]'},"
                 "            {'type': 'text', 'x': 80, 'w': 40, 'field': 'C2'},"
                 "            {'type': 'text', 'x': 120, 'w': 40, 'field': 'c13'},"
                 "            {'type': 'text', 'x': 160, 'w': 40, 'template': '{C13} {X} {c2} "
                 "{X} km'}"));
        // The table is filled directly here because a row built from names could not be shorter
        // than the list of fields: this row has one value for two columns.
        Table table;
        table.fields = QStringList{"c2", "C13"};
        // A short row lacks its last column.
        table.rows << QVariantList{"Village"};
        // An empty column in a template takes its separating blank along.
        QCOMPARE(texts(layout(design, table), 1),
                 (QStringList{"", "[]", "Village", "", "Village km"}));
    }

    // Covers what a design can leave out: a whole band, a single item, and the earlier names in a
    // list of fields. "Ram" has no T29 and no T22, so his second band goes and the third moves up.
    // "Sita" has T29 alone, which is enough to keep hers.
    void optionalBandsAndItemsLeaveNoGap()
    {
        const Design design = Design::parse(
            json("{"
                 "          'page': {'size': 'roll80', 'margins': {'left': 4, 'top': 3, 'right': "
                 "4, 'bottom': 3}},"
                 "          'detail': ["
                 "            {'height': 5, 'items': [{'type': 'text', 'field': 't1'}]},"
                 "            {'height': 5, 'hideIfEmpty': ['T29', 'T22'], 'items': [{'type': "
                 "'text', 'template': 'Water {T29}'}]},"
                 "            {'height': 5, 'items': ["
                 "              {'type': 'text', 'x': 0, 'w': 30, 'template': 'FAT {T17}', "
                 "'hideIfEmpty': true},"
                 "              {'type': 'text', 'x': 30, 'w': 30, 'field': ['T32', 'T10']}]},"
                 "            {'height': 5, 'items': [{'type': 'text', 'field': 't1'}]}]"
                 "        }"));
        const Document doc =
            layout(design, printing({row({{"t1", "Ram"}, {"T10", "Cow"}}), row({{"t1", "Sita"},
                                                                                {"T29", "2"},
                                                                                {"T17", "6.5"},
                                                                                {"T32", "गाय"},
                                                                                {"T10", "Cow"}})}));
        // Roll paper: one page exactly as tall as what is on it.
        QCOMPARE(doc.pages.size(), 1);
        // The height is the top margin of 3, Ram's three bands of 5, Sita's four bands of 5 and
        // the bottom margin of 3, 41 mm in all.
        QCOMPARE(doc.pageSize, QSizeF(80, 3 + 15 + 20 + 3));
        // The list ['T32', 'T10'] shows its first column that has a value: "Cow" for Ram, who has
        // no T32, and the T32 text for Sita, whose T10 is filled as well. Ram's "FAT" item is
        // hidden, but its band stays because of the item beside it.
        QCOMPARE(texts(doc, 1),
                 (QStringList{"Ram", "Cow", "Ram", "Sita", "Water 2", "FAT 6.5", "गाय", "Sita"}));
        const Page &page = doc.pages.first();
        // Ram's bands start at 3, 8 and 13, and Sita's follow at 18, 23, 28 and 33. A dropped band
        // that kept its height would push each later position down by 5.
        QCOMPARE(page.texts.at(2).rect.y(), 13.0);
        QCOMPARE(page.texts.at(3).rect.y(), 18.0);
        QCOMPARE(page.texts.at(7).rect.y(), 33.0);
    }

    // The same long text goes once into a plain item and once into a wrapping one, both 30 mm
    // wide. The first is cut to one line, the second spreads over several lines and makes its band
    // taller than the 6 mm in the design.
    void longTextIsElidedOrWrapped()
    {
        const QString longText =
            QStringLiteral("Shri Ram Lal Sharma son of Late Shri Mohan Lal Sharma of Alpur");
        const Design design = Design::parse(
            json("{"
                 "          'page': {'size': 'A4', 'margins': 10},"
                 "          'detail': ["
                 "            {'height': 6, 'items': [{'type': 'text', 'w': 30, 'field': 't1'}]},"
                 "            {'height': 6, 'items': [{'type': 'text', 'x': 5, 'w': 30, 'h': 6, "
                 "'field': 't1', 'wrap': true}]},"
                 "            {'height': 6, 'items': [{'type': 'text', 'text': 'after'}]}]"
                 "        }"));
        const Document doc = layout(design, printing({row({{"t1", longText}})}));
        const Page &page = doc.pages.first();
        const QString elided = page.texts.first().text;
        // U+2026 is the single ellipsis character. The length is compared as well, so that adding
        // the character to the uncut text would not pass.
        QVERIFY2(elided.endsWith(QChar(0x2026)) && elided.size() < longText.size(),
                 qPrintable(elided));

        QStringList wrapped;
        qreal lastY = 0;
        // Text 0 is the shortened one and the last is "after", so those in between are the wrapped
        // lines. Each starts at 15, the margin of 10 plus the item's x of 5, and not above the
        // bottom of the line before it.
        for (qsizetype i = 1; i + 1 < page.texts.size(); ++i) {
            wrapped << page.texts.at(i).text;
            QCOMPARE(page.texts.at(i).rect.x(), 15.0);
            QVERIFY(page.texts.at(i).rect.y() >= lastY - 1e-9);
            lastY = page.texts.at(i).rect.bottom();
        }
        QVERIFY2(wrapped.size() > 2, qPrintable(wrapped.join('|')));
        // Joining with one blank gives back the whole text only if lines break between words, each
        // break takes exactly one blank, and no word is lost.
        QCOMPARE(wrapped.join(' '), longText);
        // The band grew: what follows starts below the last wrapped line.
        QCOMPARE(page.texts.last().text, QStringLiteral("after"));
        QVERIFY(page.texts.last().rect.y() >= lastY - 1e-9);
    }

    // Memo columns end each line with a carriage return alone, the last one
    // too: each line is a line of its own, with no empty line after the
    // last, and an empty line in the middle keeps its place.
    void carriageReturnsBreakWrappedLines_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR alone") << "500.00\r\r950.00\r" << QStringList{"500.00", "", "950.00"};
        QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("one line") << "300.00\r" << QStringList{"300.00"};
    }

    // Lays out the same memo twice, in a wrapping item and in a plain one, and takes the two
    // results apart by their order.
    void carriageReturnsBreakWrappedLines()
    {
        QFETCH(QString, memo);
        QFETCH(QStringList, lines);
        const Design design =
            detailDesign(json("{'type': 'text', 'x': 0, 'w': 40, 'field': 'M4', 'wrap': true},"
                              "{'type': 'text', 'x': 50, 'w': 40, 'field': 'M4'}"));
        const Document doc = layout(design, printing({row({{"M4", memo}})}));
        // The local list has the name of the helper, so the call needs its namespace. An empty
        // memo line counts as a text of its own, which is how the "" among the expected lines is
        // found.
        QStringList texts = reportfixtures::texts(doc, 1);
        // The plain item comes second in the design, so its single text is the last one. It has to
        // be removed before the rest is compared with the expected lines.
        const QString unwrapped = texts.takeLast();
        QCOMPARE(texts, lines);
        // Without wrapping the memo stays one text. How its lines are joined is left open here;
        // only a raw carriage return must not get through.
        QVERIFY2(!unwrapped.contains(u'\r'), qPrintable(unwrapped));
    }

    // The wrapped texts of a band are the cells of rows (the memo columns of
    // a bill: line n of each column is entry n). A cell that wraps keeps the
    // cells beside it on its first line, the next row starts below its last
    // line, and the band grows to hold it.
    void wrappedCellsShareRows_data()
    {
        QTest::addColumn<QStringList>("details");
        const QString longText = QStringLiteral(
            "Feed (bag) 2 x 450.00 Salt (packet) 1 x 50.00 Mineral mixture 1 x 120.00");
        QTest::newRow("nothing wraps") << QStringList{"cash", "cheque", "feed"};
        QTest::newRow("the first wraps") << QStringList{longText, "cheque", "feed"};
        QTest::newRow("a middle one wraps") << QStringList{"cash", longText, "feed"};
        QTest::newRow("the last wraps") << QStringList{"cash", "cheque", longText};
        // An empty entry between two long ones still needs a row: the date and amount of row 2
        // stand beside it, and row 3 has to start below it.
        QTest::newRow("two wrap") << QStringList{longText, "", longText};
    }

    // Checks the rows by position: dates and amounts must stay level with each other, and the
    // lines of the middle column must fall into the row of their own entry, however many lines the
    // entries above took.
    void wrappedCellsShareRows()
    {
        QFETCH(QStringList, details);
        const Design design = Design::parse(
            json("{'page': {'size': 'A4', 'margins': 10},"
                 " 'detail': ["
                 "  {'height': 4.5, 'items': ["
                 "   {'type': 'text', 'x': 0, 'w': 22, 'field': 'm1', 'wrap': true},"
                 "   {'type': 'text', 'x': 25, 'w': 40, 'field': 'M3', 'wrap': true},"
                 "   {'type': 'text', 'x': 70, 'w': 25, 'field': 'M4', 'wrap': true, "
                 "'align': 'right'},"
                 "   {'type': 'text', 'x': 100, 'w': 40, 'field': 't1'}]},"
                 "  {'height': 5, 'items': [{'type': 'text', 'x': 0, 'w': 40, 'text': 'after'}]}]"
                 "}"));
        // Gives the memo the same shape as the date and amount columns, with a carriage return
        // after the last entry too. Three entries therefore make three rows and not four.
        const QString memo = details.join(u'\r') + u'\r';
        // The page is copied because the document it belongs to is a temporary that ends with this
        // statement. The lambda and the pointers from find() below rely on the copy.
        const Page page =
            layout(design, printing({row({{"m1", "05-03-2024\r06-03-2024\r07-03-2024\r"},
                                          {"M3", memo},
                                          {"M4", "500.00\r-200.00\r950.00\r"},
                                          {"t1", "beside"}})}))
                .pages.first();
        // Picks the texts of one column by the left edge of their rectangle. "after" is left out
        // by its text, as it stands at the same x as the dates.
        const auto column = [&page](qreal x) {
            QList<PlacedText> cells;
            for (const PlacedText &t : page.texts)
                if (qFuzzyCompare(t.rect.x(), x) && t.text != u"after")
                    cells << t;
            return cells;
        };
        // Positions are the item's x plus the margin of 10: 0, 25 and 70 become 10, 35 and 80. The
        // amounts are aligned to the right, yet their rectangle still begins at the item's own x.
        const QList<PlacedText> dates = column(10), lines = column(35), amounts = column(80);
        QCOMPARE(dates.size(), 3);
        QCOMPARE(amounts.size(), 3);
        const auto centre = [](const PlacedText &t) { return t.rect.center().y(); };
        for (int r = 0; r < 3; ++r) {
            // Centres are compared rather than top edges, so cells of one row match even if their
            // rectangles differ in height.
            QVERIFY(qAbs(centre(amounts.at(r)) - centre(dates.at(r))) < 1e-6);
            // The detail lines from this row's top to the next row's are
            // this entry's, its first one beside the date.
            const qreal top = centre(dates.at(r));
            // The last row has no row below it to end it, so 1e9 serves as a limit no line
            // reaches.
            const qreal next = r < 2 ? centre(dates.at(r + 1)) : 1e9;
            QStringList entry;
            for (const PlacedText &line : lines) {
                if (centre(line) >= top - 1e-6 && centre(line) < next - 1e-6)
                    entry << line.text;
            }
            // An entry that is empty text must still have placed a line. Without this check an
            // empty list would join to "" and pass as the blank entry.
            QVERIFY2(!entry.isEmpty(), qPrintable(QString::number(r)));
            QCOMPARE(entry.join(u' '), details.at(r));
            // Finding a line of the row is not enough: one of them must be level with the date, so
            // an entry cannot begin lower than the rest of its row.
            const auto first = std::find_if(lines.begin(), lines.end(), [&](const PlacedText &l) {
                return qAbs(centre(l) - top) < 1e-6;
            });
            QVERIFY(first != lines.end());
        }
        // The text beside the memos, not wrapped, sits on the first row.
        const PlacedText *beside = find(page, QStringLiteral("beside"));
        QVERIFY(beside);
        QVERIFY(qAbs(centre(*beside) - centre(dates.first())) < 1e-6);
        // The band grew to its last line.
        const PlacedText *after = find(page, QStringLiteral("after"));
        QVERIFY(after);
        // Compares with every cell instead of the last one, since the lowest line may be in any of
        // the three columns, depending on the case.
        for (const PlacedText &t : lines + dates + amounts)
            QVERIFY(after->rect.top() >= t.rect.bottom() - 1e-6);
    }

    // A group that asks for it starts on a page of its own (a bill per
    // sheet); the first one takes the first page, after the report header.
    void groupsOnPagesOfTheirOwn()
    {
        // Four short rows would fit on one page many times over, so the three pages expected below
        // can come only from "newPage".
        const Design design = Design::parse(json(
            "{'page': {'size': 'A5', 'margins': 10},"
            " 'reportHeader': {'height': 6, 'items': [{'type': 'text', 'text': 'Run'}]},"
            " 'groups': [{'column': 'N1', 'newPage': true,"
            "   'header': {'height': 6, 'items': [{'type': 'text', 'template': 'Bill {N1}'}]},"
            "   'footer': {'height': 6, 'items': [{'type': 'text', 'template': 'End {N1}'}]}}],"
            " 'detail': {'height': 6, 'items': [{'type': 'text', 'field': 't1'}]},"
            " 'pageFooter': {'height': 6, 'items': [{'type': 'text', 'template': "
            "'Page {#page} of {#pages}'}]}"
            "}"));
        const Document doc = layout(
            design, printing({row({{"N1", 1}, {"t1", "a"}}), row({{"N1", 1}, {"t1", "b"}}),
                              row({{"N1", 2}, {"t1", "c"}}), row({{"N1", 3}, {"t1", "d"}})}));
        QCOMPARE(doc.pages.size(), 3);
        // No break comes before the first group, otherwise "Run" would stand alone on page 1. The
        // footer "End 1" stays on the page of the group it closes, because the break comes after
        // it.
        QCOMPARE(texts(doc, 1), (QStringList{"Run", "Bill 1", "a", "b", "End 1", "Page 1 of 3"}));
        QCOMPARE(texts(doc, 2), (QStringList{"Bill 2", "c", "End 2", "Page 2 of 3"}));
        QCOMPARE(texts(doc, 3), (QStringList{"Bill 3", "d", "End 3", "Page 3 of 3"}));
    }

    // A band three pages tall (a long memo) goes on over the pages line by
    // line: each page repeats the page header and the band's heading, no
    // line is lost or lies below the page footer, and what follows the band
    // comes after its last line.
    void bandTallerThanThePageGoesOn()
    {
        // The space for bands runs from 18, below the page header, to 194, where the page footer
        // starts. The vertical line is 300 mm long, more than a page holds, so it has to be cut at
        // each page's end.
        const Design design = Design::parse(
            json("{'page': {'size': 'A5', 'margins': 10},"
                 " 'pageHeader': {'height': 8, 'items': ["
                 "   {'type': 'text', 'w': 60, 'text': 'Ledger'},"
                 "   {'type': 'text', 'x': 60, 'w': 68, 'template': 'Page {#page} of {#pages}',"
                 "    'align': 'right'}]},"
                 " 'detail': {'height': 6, 'items': [{'type': 'text', 'field': 't1'}]},"
                 " 'reportFooter': ["
                 "   {'height': 6, 'repeat': true, 'items': ["
                 "     {'type': 'text', 'w': 40, 'text': 'Date'},"
                 "     {'type': 'text', 'x': 40, 'w': 40, 'text': 'Amount', 'align': 'right'},"
                 "     {'type': 'line', 'y1': 5.5}]},"
                 "   {'height': 5, 'items': ["
                 "     {'type': 'text', 'w': 40, 'field': 'm1', 'wrap': true},"
                 "     {'type': 'text', 'x': 40, 'w': 40, 'field': 'M2', 'wrap': true, 'align': "
                 "'right'},"
                 "     {'type': 'line', 'x1': 85, 'y1': 0, 'x2': 85, 'y2': 300}]},"
                 "   {'height': 6, 'items': [{'type': 'text', 'w': 80, 'template': 'Total "
                 "{N1:0.00}'}]}],"
                 " 'pageFooter': {'height': 6, 'items': [{'type': 'text', 'text': 'Signature'}]}"
                 "}"));
        // Both memos have 100 lines, line i holding "Entry i" and i * 10. The amounts add up to 10
        // * 5050 = 50500, which is handed over as N1 and not summed by the layout.
        QString dates, amounts;
        for (int i = 1; i <= 100; ++i) {
            dates += QStringLiteral("Entry %1\r").arg(i);
            amounts += QStringLiteral("%1.00\r").arg(i * 10);
        }
        const Document doc = layout(
            design,
            printing({row({{"t1", "Opening"}, {"m1", dates}, {"M2", amounts}, {"N1", 50500}})}));
        // Compares the dump of the whole document with a stored one, so any shift in position
        // shows up. A wanted change in the layout needs a new tall-band.txt; the checks below
        // state the rules that must hold even then.
        testsupport::compareWithGolden(QStringLiteral(REPORT_GOLDEN_DIR),
                                       QStringLiteral("tall-band.txt"), doc.dump());

        QCOMPARE(doc.pages.size(), 3);
        QStringList all;
        for (int p = 1; p <= 3; ++p) {
            const QStringList pageTexts = texts(doc, p);
            QCOMPARE(pageTexts.mid(0, 2),
                     (QStringList{"Ledger", QStringLiteral("Page %1 of 3").arg(p)}));
            // On page 1 the detail row "Opening" stands between the page header and the band's
            // heading, so the heading follows the page header directly only on later pages.
            if (p > 1)
                QCOMPARE(pageTexts.mid(2, 2), (QStringList{"Date", "Amount"}));
            QCOMPARE(pageTexts.constLast(), QStringLiteral("Signature"));
            // The limit is the paper height less the bottom margin and the footer, 210 - 10 - 6 =
            // 194. "Signature" is excepted because it is the footer itself.
            for (const PlacedText &t : doc.pages.at(p - 1).texts)
                QVERIFY2(t.rect.bottom() <= 210 - 10 - 6 + 1e-6 || t.text == u"Signature",
                         qPrintable(t.text));
            for (const PlacedLine &l : doc.pages.at(p - 1).lines)
                QVERIFY(qMax(l.line.y1(), l.line.y2()) <= 210 - 10 - 6 + 1e-6);
            all += pageTexts;
        }
        // Each entry once, beside its amount, below the one before.
        std::pair<int, qreal> before{0, 0};
        for (int i = 1; i <= 100; ++i) {
            // The lists are compared by whole text, so "Entry 1" is not counted again for "Entry
            // 10". One find in all also means that the loop over the pages meets the entry once.
            QCOMPARE(all.count(QStringLiteral("Entry %1").arg(i)), 1);
            for (int p = 1; p <= 3; ++p) {
                const PlacedText *entry =
                    find(doc.pages.at(p - 1), QStringLiteral("Entry %1").arg(i));
                if (!entry)
                    continue;
                const PlacedText *amount =
                    find(doc.pages.at(p - 1), QStringLiteral("%1.00").arg(i * 10));
                QVERIFY2(amount, qPrintable(QString::number(i)));
                // Equal tops show that both memo columns break at the same line, so an amount does
                // not slip to the page before or after its entry.
                QCOMPARE(amount->rect.top(), entry->rect.top());
                QVERIFY(std::pair(p, entry->rect.top()) > before);
                before = {p, entry->rect.top()};
            }
        }
        // "Signature" ends the last page, so the total is the text just before it: the band after
        // the memo follows the memo's end.
        QCOMPARE(all.at(all.size() - 2), QStringLiteral("Total 50500.00"));
    }

    // A group repeats the heading bands it marks on every page it goes on
    // to (its rows' headings only while its rows go on), and numbers its
    // pages on its own.
    void groupsRepeatTheirHeadingsAndNumberTheirPages()
    {
        // Three kinds of heading are told apart. "Dairy" has no "repeat" and shows once for each
        // bill, "Bill" with 'group' comes back on every page of the bill, and "Litres" with true
        // comes back only while rows go on.
        const Design design = Design::parse(json(
            "{'page': {'size': 'A5', 'margins': 10},"
            " 'groups': [{'column': 'N1', 'newPage': true, 'pagesPerGroup': true,"
            "   'header': ["
            "     {'height': 6, 'items': [{'type': 'text', 'text': 'Dairy'}]},"
            "     {'height': 6, 'repeat': 'group', 'items': [{'type': 'text', 'template': "
            "'Bill {N1}'}]},"
            "     {'height': 6, 'repeat': true, 'items': [{'type': 'text', 'text': 'Litres'}]}],"
            "   'footer': ["
            "     {'height': 6, 'items': [{'type': 'text', 'template': 'End {N1}'}]},"
            "     {'height': 6, 'hideIfEmpty': 'm1', 'repeat': true, 'items': [{'type': 'text', "
            "'text': 'Other'}]},"
            "     {'height': 5, 'hideIfEmpty': 'm1', 'items': [{'type': 'text', 'field': 'm1', "
            "'wrap': true}]}]}],"
            " 'detail': {'height': 10, 'items': [{'type': 'text', 'field': 't1'}]},"
            " 'pageFooter': {'height': 6, 'items': [{'type': 'text', 'template': "
            "'Page {#page} of {#pages}'}]}"
            "}"));
        // The bands have 210 - 20 - 6 = 184 mm. Three headings take 18, which leaves 166 and room
        // for 16 rows of 10, so r17 opens the second page.
        QList<QVariantMap> rows;
        for (int i = 1; i <= 20; ++i)
            rows << row({{"N1", 1}, {"t1", QStringLiteral("r%1").arg(i)}});
        // Only bill 2 gets a memo. Bill 1 has no m1, so "Other" and the memo band are hidden there
        // and its pages end after "End 1".
        QString memo;
        for (int i = 1; i <= 50; ++i)
            memo += QStringLiteral("o%1\r").arg(i);
        rows << row({{"N1", 2}, {"t1", "s1"}, {"m1", memo}});
        const Document doc = layout(design, printing(rows));

        QCOMPARE(doc.pages.size(), 4);
        // Bill 1: its rows go on to a second sheet under its headings.
        QCOMPARE(texts(doc, 1).mid(0, 4), (QStringList{"Dairy", "Bill 1", "Litres", "r1"}));
        // The document has 4 pages, but both numbers are counted within the bill: page 3 of the
        // document is "Page 1 of 2" of bill 2.
        QCOMPARE(texts(doc, 1).constLast(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(texts(doc, 2), (QStringList{"Bill 1", "Litres", "r17", "r18", "r19", "r20",
                                             "End 1", "Page 2 of 2"}));
        // Bill 2: its footer's memo goes on under the bill's heading and the
        // memo's own, without the rows' heading.
        QCOMPARE(texts(doc, 3).mid(0, 6),
                 (QStringList{"Dairy", "Bill 2", "Litres", "s1", "End 2", "Other"}));
        QCOMPARE(texts(doc, 3).constLast(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(texts(doc, 4).mid(0, 2), (QStringList{"Bill 2", "Other"}));
        QCOMPARE(texts(doc, 4).constLast(), QStringLiteral("Page 2 of 2"));
        // The anchored pattern takes o1 to o50 and leaves out "Other". Fifty lines over the two
        // pages, ending in o50, show that none is lost or doubled at the break.
        const QStringList memoLines =
            (texts(doc, 3) + texts(doc, 4)).filter(QRegularExpression("^o\\d+$"));
        QCOMPARE(memoLines.size(), 50);
        QCOMPARE(memoLines.constLast(), QStringLiteral("o50"));
    }

    void amountInWords()
    {
        const Design design = detailDesign(
            json(""
                 "            {'type': 'text', 'x': 0, 'w': 90, 'field': 'T27', 'words': true},"
                 "            {'type': 'text', 'x': 90, 'w': 90, 'sum': 'T27', 'words': true}"));
        const Table table = printing({row({{"T27", "320.50"}}), row({{"T27", "not a number"}})});
        LayoutOptions options;
        options.amountInWords = [](double v) { return QStringLiteral("words of %1").arg(v); };
        // The texts come row by row, first the field and then the sum. In the second row the field
        // is no number and stays empty, while the sum is still 320.5 because that row adds
        // nothing.
        QCOMPARE(texts(layout(design, table, options), 1),
                 (QStringList{"words of 320.5", "words of 320.5", "", "words of 320.5"}));
        // Without a speller the words stay empty.
        QCOMPARE(texts(layout(design, table), 1), (QStringList{"", "", "", ""}));
    }

    // The first band starts at the margin, y 10, and the second 6 mm lower. A line at 5.5
    // therefore lies at 15.5 and at 21.5, and the box at 2,1 has its corner at 12,11 and at 12,17.
    void linesAndBoxesFollowTheirBand()
    {
        const Design design =
            detailDesign(json("{'type': 'line', 'y1': 5.5, 'width': 0.4},"
                              "{'type': 'line', 'x1': 20, 'y1': 0, 'x2': 20, 'y2': 6},"
                              "{'type': 'box', 'x': 2, 'y': 1, 'w': 10, 'h': 4}"));
        const Document doc = layout(design, printing({row({}), row({})}));
        // Two filters are joined, so the lines of both rows come before the boxes. A line without
        // x values spans the page between its margins, from 10 to 200, and one without a width is
        // drawn at 0.2.
        QCOMPARE(
            linesWith(doc.dump(), " line ") + linesWith(doc.dump(), " box "),
            (QStringList{"p1 line 10.0,15.5 200.0,15.5 w0.4", "p1 line 30.0,10.0 30.0,16.0 w0.2",
                         "p1 line 10.0,21.5 200.0,21.5 w0.4", "p1 line 30.0,16.0 30.0,22.0 w0.2",
                         "p1 box 12.0,11.0 10.0x4.0 w0.2", "p1 box 12.0,17.0 10.0x4.0 w0.2"}));
    }

    // Pictures come from a file in the picture folder or from the bytes of a column. The dump
    // gives place and size on the page and then the size in pixels, which tells the two sources
    // apart.
    void pictures()
    {
        QTemporaryDir dir;
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(dir.filePath("logo.png")));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(50, 50, QImage::Format_RGB32).save(&buffer, "PNG");

        const Design design = detailDesign(json(
            ""
            "            {'type': 'picture', 'x': 0, 'w': 40, 'h': 40, 'file': 'logo.png'},"
            "            {'type': 'picture', 'x': 50, 'w': 40, 'h': 40, 'file': 'missing.png'},"
            "            {'type': 'picture', 'x': 100, 'w': 20, 'h': 20, 'field': 'M2'}"));
        LayoutOptions options;
        options.pictureFolder = dir.path();
        // The logo of 200x100 pixels fits a 40x40 frame at 40x20 and is moved down by half the
        // spare height, (40 - 20) / 2 = 10, to y 20. In the second row it lies at 16 + 10 = 26, so
        // tall pictures do not make their band grow.
        const Document doc = layout(
            design, printing({row({{"M2", png}}), row({{"M2", QByteArray("not a picture")}})}),
            options);
        // In proportion, centred in its frame; a missing file or a broken
        // BLOB shows nothing.
        QCOMPARE(linesWith(doc.dump(), "picture"),
                 (QStringList{"p1 picture 10.0,20.0 40.0x20.0 200x100px",
                              "p1 picture 110.0,10.0 20.0x20.0 50x50px",
                              "p1 picture 10.0,26.0 40.0x20.0 200x100px"}));
    }

    // A picture path that names a FIFO (or a device) would keep the viewer
    // waiting for ever, and a huge file is no logo: both show nothing, as a
    // missing file does, while a plain picture beside them shows.
    void picturesOnlyFromPlainFiles()
    {
        QTemporaryDir dir;
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(dir.filePath("logo.png")));
        // The result is checked because a FIFO that was not created would show nothing either, and
        // the test would pass without having tried one.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0600) == 0);
        // The link is a second way to the same FIFO, so the kind of file has to be judged on the
        // link's target.
        QVERIFY(QFile::link(dir.filePath("fifo.png"), dir.filePath("link.png")));
        // A sound picture with 17 MB after it still reads as a picture.
        QVERIFY(QFile::copy(dir.filePath("logo.png"), dir.filePath("big.png")));
        QVERIFY(QFile(dir.filePath("big.png")).resize(17 * 1024 * 1024));

        const Design design = detailDesign(
            json(""
                 "            {'type': 'picture', 'x': 0, 'w': 20, 'h': 10, 'file': 'fifo.png'},"
                 "            {'type': 'picture', 'x': 30, 'w': 20, 'h': 10, 'file': 'link.png'},"
                 "            {'type': 'picture', 'x': 60, 'w': 20, 'h': 10, 'file': 'big.png'},"
                 "            {'type': 'picture', 'x': 90, 'w': 20, 'h': 10, 'file': 'logo.png'}"));
        LayoutOptions options;
        options.pictureFolder = dir.path();
        const Document doc = layout(design, printing({row({})}), options);
        // Only the picture at x 90 is left, at 100 with the margin. It shares folder, format and
        // design with the refused ones, so a wrong folder cannot explain their absence.
        QCOMPARE(linesWith(doc.dump(), "picture"),
                 QStringList{"p1 picture 100.0,10.0 20.0x10.0 20x10px"});
    }
};

// Tests of reading a design: which mistakes are refused and with what message, how a file is found
// by name, and which files are not read at all.
class TestReportDesignErrors : public QObject
{
    Q_OBJECT

private slots:
    // Each case pairs a design with a part of the message expected for it. Most messages name the
    // place of the mistake, counted from 1, so a change in their wording shows up here.
    void brokenDesigns_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");

        // A valid page that later cases build on, so that the mistake under test is the only one
        // in the design.
        const QByteArray page = json("'page': {'size': 'A4'}");
        QTest::newRow("not JSON") << QByteArray("{\"page\": ") << "not valid JSON";
        QTest::newRow("not an object") << QByteArray("[]") << "must be a JSON object";
        QTest::newRow("no page") << QByteArray("{}") << "\"page\" is missing";
        QTest::newRow("unknown paper") << QByteArray(json("{'page': {'size': 'A3'}}"))
                                       << "page: \"size\" must be A4, A5, roll80 or roll58";
        QTest::newRow("landscape roll")
            << QByteArray(json("{'page': {'size': 'roll58', 'orientation': 'landscape'}}"))
            << "roll paper has no landscape";
        QTest::newRow("margins eat the page")
            << QByteArray(json("{'page': {'size': 'roll58', 'margins': 25}}")) << "no room across";
        // Unknown keys are errors and are not skipped, so a misspelt "height" is reported under
        // the name it was written with.
        QTest::newRow("misspelt key") << QByteArray("{" + page + json(", 'detail': {'hieght': 5}}"))
                                      << "detail: unknown key \"hieght\"";
        QTest::newRow("band without height")
            << QByteArray("{" + page + json(", 'detail': {'items': []}}"))
            << "detail: \"height\" is missing";
        // The first band is valid, so the message has to count to band 2. With a single band, as
        // in the format case below, it says "detail item 1" and leaves the band out.
        QTest::newRow("unknown item type")
            << QByteArray(
                   "{" + page +
                   json(", 'detail': [{'height': 5}, {'height': 5, 'items': [{'type': 'txt'}]}]}"))
            << "detail band 2 item 1: unknown item type \"txt\"";
        QTest::newRow("text without a source")
            << QByteArray("{" + page +
                          json(", 'pageHeader': {'height': 5, 'items': [{'type': 'text'}]}}"))
            << "pageHeader item 1: a text needs exactly one of";
        // A text takes its content from one source only. This case has two and the one before it
        // has none; both meet the same rule.
        QTest::newRow("two sources")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'text': 'a', "
                               "'field': 't1'}]}}"))
            << "exactly one of";
        QTest::newRow("unknown format")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'field': "
                               "'N1', 'format': '0.0x'}]}}"))
            << "detail item 1: unknown format \"0.0x\"";
        QTest::newRow("open placeholder")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'template': "
                               "'Code {T15'}]}}"))
            << "without its \"}\"";
        // A name with "#" belongs to the engine and must be known when the design is read. An
        // unknown column is no error, as it can depend on the table, and shows as empty text.
        QTest::newRow("unknown engine placeholder")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'template': "
                               "'{#pg}'}]}}"))
            << "unknown placeholder \"#pg\"";
        QTest::newRow("negative position")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'x': -2, "
                               "'text': 'a'}]}}"))
            << "\"x\" must be between 0 and 10000 mm";
        QTest::newRow("position as text")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'box', 'x': '2'}]}}"))
            << "\"x\" must be a number";
        QTest::newRow("font too big")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'text': 'a', "
                               "'font': {'size': 200}}]}}"))
            << "font: \"size\" must be between 3 and 72";
        QTest::newRow("group without column")
            << QByteArray("{" + page + json(", 'groups': [{'header': {'height': 5}}]}"))
            << "group 1: \"column\" is missing";
        QTest::newRow("group page break not a flag")
            << QByteArray("{" + page + json(", 'groups': [{'column': 'N1', 'newPage': 'yes'}]}"))
            << "group 1: \"newPage\" must be true or false";
        QTest::newRow("band repeat not a flag")
            << QByteArray("{" + page + json(", 'detail': {'height': 5, 'repeat': 'yes'}}"))
            << "detail: \"repeat\" must be true, false or \"group\"";
        // The value "group" is valid in itself but only in a group's header, so the place is
        // checked as well as the value.
        QTest::newRow("group repeat outside a group header")
            << QByteArray("{" + page + json(", 'reportFooter': {'height': 5, 'repeat': 'group'}}"))
            << "reportFooter: \"repeat\": \"group\" belongs in a group header";
        QTest::newRow("pages per group without a page per group")
            << QByteArray("{" + page +
                          json(", 'groups': [{'column': 'N1', 'pagesPerGroup': true}]}"))
            << "group 1: \"pagesPerGroup\" needs \"newPage\": true";
        QTest::newRow("picture without source")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'picture'}]}}"))
            << "a picture needs exactly one of";
        QTest::newRow("words of a literal")
            << QByteArray("{" + page +
                          json(", 'detail': {'height': 5, 'items': [{'type': 'text', 'text': 'a', "
                               "'words': true}]}}"))
            << "\"words\" needs a \"field\" or a \"sum\"";
    }
    // The fetched variable json hides the helper of that name. QFAIL returns from the test, so a
    // design that is accepted by mistake is reported and does not pass in silence.
    void brokenDesigns()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            Design::parse(json);
            QFAIL("no DesignError");
        } catch (const DesignError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // The file on disk is "MilkSlip.rpt" and is asked for in other spellings. findFile returns the
    // path as written on disk, or an empty string when no name matches.
    void filesAreFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("MilkSlip.rpt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json("{'title': 'Slip', 'page': {'size': 'roll58'}}"));
        // Closing writes out what is still buffered, so the design is complete on disk before it
        // is read by name.
        file.close();
        QCOMPARE(Design::fromFile(dir.filePath("milkslip.RPT")).title(), QStringLiteral("Slip"));
        QCOMPARE(Design::findFile(dir.path(), "MILKSLIP.rpt"), dir.filePath("MilkSlip.rpt"));
        QCOMPARE(Design::findFile(dir.path(), "Balances.rpt"), QString());
    }

    // Covers both ways a file can fail: it does not exist, or its content is wrong. In the second
    // case the parser's own message follows the file's name.
    void fileErrorsNameTheFile()
    {
        QTemporaryDir dir;
        try {
            Design::fromFile(dir.filePath("Balances.rpt"));
            QFAIL("no DesignError");
        } catch (const DesignError &e) {
            QVERIFY2(e.message().startsWith("Report design missing: ") &&
                         e.message().contains("Balances.rpt"),
                     qPrintable(e.message()));
        }
        QFile file(dir.filePath("Ledger.rpt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json("{'page': {'size': 'A4'}, 'detail': {'height': 'five'}}"));
        file.close();
        try {
            Design::fromFile(file.fileName());
            QFAIL("no DesignError");
        } catch (const DesignError &e) {
            QVERIFY2(e.message().contains("Ledger.rpt: detail: \"height\" must be a number"),
                     qPrintable(e.message()));
        }
    }

    // A design file is read only when it is a plain file of sensible size.
    void oversizedDesignIsRefused()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("Ledger.rpt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json("{'page': {'size': 'A4'}}"));
        // The file starts with a valid design and is then stretched to 5 MB, past the 4 MB named
        // in the message. The expected text speaks of the size, so a complaint about the JSON
        // would not pass.
        QVERIFY(file.resize(5 * 1024 * 1024));
        file.close();
        try {
            Design::fromFile(file.fileName());
            QFAIL("no DesignError");
        } catch (const DesignError &e) {
            QVERIFY2(e.message().endsWith("Ledger.rpt cannot be read: it is larger than 4 MB"),
                     qPrintable(e.message()));
        }
    }

    // A design or picture path that names a data file the program has open
    // (under its name, a link or a design's own name) is refused unread: the
    // engine keeps its locks on the file and the connection goes on.
    void liveDataFilesAreNeverRead_data()
    {
        // Both readers, for designs and for pictures, are tried with the data file's own name and
        // with a link to it that looks like an ordinary design or logo.
        QTest::addColumn<bool>("design");
        QTest::addColumn<QString>("name");
        QTest::newRow("design named as the file") << true << "Kalvex12.mdb";
        QTest::newRow("design linked to the file") << true << "MilkSlip.rpt";
        QTest::newRow("picture named as the file") << false << "Kalvex12.mdb";
        QTest::newRow("picture linked to the file") << false << "logo.png";
    }
    void liveDataFilesAreNeverRead()
    {
        QFETCH(bool, design);
        QFETCH(QString, name);
        // The folder is declared before the database and so destroyed after it: the connection is
        // closed before its file is deleted.
        QTemporaryDir dir;
        const QString dataFile = dir.filePath("Kalvex12.mdb");
        platform::Database db =
            platform::Database::open(dataFile, platform::Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE Company (CompanyName TEXT)"));
        QVERIFY(QFile::link(dataFile, dir.filePath("MilkSlip.rpt")));
        QVERIFY(QFile::link(dataFile, dir.filePath("logo.png")));
        // Makes sure there is a lock to lose. Without this, the same check at the end could fail
        // for a reason that has nothing to do with reading.
        QVERIFY(holdsLock(dataFile));
        if (design) {
            try {
                // Even a refusal that opens the file first would do harm: with POSIX record locks,
                // closing any descriptor of a file drops all locks the process holds on it, also
                // those taken through another descriptor.
                Design::fromFile(dir.filePath(name));
                QFAIL("no DesignError");
            } catch (const DesignError &e) {
                QVERIFY2(e.message().endsWith("cannot be read: it is a data file the program "
                                              "has open"),
                         qPrintable(e.message()));
            }
        } else {
            LayoutOptions options;
            options.pictureFolder = dir.path();
            const QByteArray item =
                "{'type': 'picture', 'x': 0, 'w': 20, 'h': 10, 'file': '" + name.toUtf8() + "'}";
            const Document doc =
                layout(detailDesign(json(item.constData())), printing({row({})}), options);
            // A picture is refused quietly, in contrast to a design: the document is still made
            // and just has no picture in it.
            QVERIFY(linesWith(doc.dump(), "picture").isEmpty());
        }
        // The lock must have outlived the attempt, and the write and read after it show that the
        // connection still works.
        QVERIFY(holdsLock(dataFile));
        db.execute(QStringLiteral("INSERT INTO Company VALUES ('Ram Dairy')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                 QStringLiteral("Ram Dairy"));
    }

    // hasBuiltIn answers for a number without throwing, while builtIn throws a DesignError for one
    // it does not know. The message is compared in full because it carries the number asked for.
    void builtInNumbers()
    {
        QVERIFY(Design::hasBuiltIn(615));
        QVERIFY(Design::hasBuiltIn(612));
        QVERIFY(!Design::hasBuiltIn(999));
        try {
            Design::builtIn(999);
            QFAIL("no DesignError");
        } catch (const DesignError &e) {
            QCOMPARE(e.message(), QStringLiteral("The program has no built-in report 999"));
        }
    }
};

// Both classes have Q_OBJECT inside a .cpp file, so the include of tst_layout.moc at the end has
// to stay: it brings in their meta-object code, through which Qt Test finds the slots.
ORVANTA_TEST(TestReportLayout)
ORVANTA_TEST(TestReportDesignErrors)

#include "tst_layout.moc"
