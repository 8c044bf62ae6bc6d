/*
 * Lays out the built-in designs 615, 612 and 617 with sample rows and checks the result in two
 * ways. Golden tests compare the dump of the Document with a stored text. The others write or
 * print the Document to a PDF in a temporary folder and read it back with poppler's pdftotext and
 * pdftoppm, for the words and for the ink; they are skipped where the tools are missing. Positions
 * are compared in millimetres, so the helpers turn points and dots into them.
 */
#include "fixtures.h"
#include "support/golden.h"
#include "support/testmain.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::report;
using namespace reportfixtures;

namespace {

// Each row of the table carries these columns, so the row builders start from this map and add
// their own. Some values are empty on purpose, to show how a design treats a missing line.
QVariantMap company()
{
    return {{"C1", "Shree Dairy Alpur"},
            {"c2", "Main Road"},
            {"c3", ""},
            {"c4", "Alpur"},
            {"c5", "0161-22334"},
            {"c6", "9876500000"},
            {"c7", ""},
            {"C8", ""},
            {"C9", ""},
            {"C13", "Milk and milk products"}};
}

// The slip row the screen without devices writes: no added water, no rate
// settings.
QVariantMap slipRow()
{
    QVariantMap row = company();
    // The values agree with each other: T16 times T19 is 12.5 * 51.20 = 640.00, which is T27. N3
    // and N4 are negative numbers, and the slip shows them without the sign and with "Cr." behind
    // them.
    const QVariantMap slip{{"t1", "Ram Lal"},     {"T2", "Ward 4"},   {"T3", ""},
                           {"T4", "Alpur"},       {"T5", "Punjab"},   {"T6", "9812345678"},
                           {"T9", "05-Jan-2025"}, {"T10", "Buffalo"}, {"T11", "Morning"},
                           {"T12", "17"},         {"T31", "रामलाल"},  {"T32", "भैंस"},
                           {"T33", "सुबह"},        {"T15", "101"},     {"T16", "12.5"},
                           {"T17", "6.8"},        {"T18", "8.9"},     {"T21", "27"},
                           {"T19", "51.20"},      {"T20", "7.53"},    {"T24", ""},
                           {"T27", "640.00"},     {"T28", "51.20"},   {"T30", "07:42:10 AM"},
                           {"N3", -1520.5},       {"N4", -2160.5}};
    row.insert(slip);
    return row;
}

Table addressBook()
{
    // The three rows give N2 a negative, a positive and a zero value, and cover a row without T3
    // and a name in Devanagari.
    QList<QVariantMap> rows;
    const QList<QStringList> farmers{{"101", "Ram Lal", "-1520.5", "9812345678"},
                                     {"102", "सुरेश कुमार", "300", ""},
                                     {"103", "Gurpreet Singh", "0", "9988776655"}};
    for (const QStringList &f : farmers) {
        QVariantMap row = company();
        row.insert({{"T16", "ADDRESS BOOK"},
                    {"t1", f[0]},
                    {"T2", f[1]},
                    {"N2", f[2].toDouble()},
                    {"T3", f[3]}});
        rows << row;
    }
    return printing(rows);
}

// What the program writes to its standard output; empty when it fails.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A program that can't be started ends here as well, because waitForFinished() then gives
    // false. After 30 s the wait is given up, and the destructor of QProcess kills what still
    // runs.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QString pdfText(const QString &pdf)
{
    // -layout keeps the words of a line together as they stand on the page, and "-" sends the text
    // to standard output, where run() reads it. pdftotext ends each page with a form feed, which
    // printingFitsThePrintersPaper counts.
    return QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// The box, in millimetres, that the words of the text layer of a one-page
// PDF cover.
QRectF textLayerBounds(const QString &pdf)
{
    // -bbox gives HTML with one element per word and its box in points, measured from the top left
    // corner of the page.
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // The delimiter re is needed because the pattern itself contains )", which would end a plain
    // raw string.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re"));
    // Uniting a null rectangle with another gives the other, so the first word sets the box and
    // the later ones widen it. A PDF without words leaves it null.
    QRectF bounds;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        bounds |= QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    // A point is 25.4 / 72, about 0.353 mm: a word that starts at 56.7 points starts at 20 mm.
    const qreal mmPerPoint = 25.4 / 72;
    return {bounds.topLeft() * mmPerPoint, bounds.size() * mmPerPoint};
}

// The box, in millimetres, of what a one-page PDF shows inside `area`.
QRectF inkBounds(const QString &pdf, const QRectF &area)
{
    // 10 dots per millimetre are 254 dots per inch, the value given to -r below. The two must be
    // changed together, or the box comes out in the wrong scale.
    constexpr int kDotsPerMm = 10;
    // Parts of a dot are cut off here, an error of less than 0.1 mm, well inside the tolerances of
    // the tests.
    const QRect dots(area.x() * kDotsPerMm, area.y() * kDotsPerMm, area.width() * kDotsPerMm,
                     area.height() * kDotsPerMm);
    const QStringList arguments{QStringLiteral("-r"),          QStringLiteral("254"),
                                QStringLiteral("-x"),          QString::number(dots.x()),
                                QStringLiteral("-y"),          QString::number(dots.y()),
                                QStringLiteral("-W"),          QString::number(dots.width()),
                                QStringLiteral("-H"),          QString::number(dots.height()),
                                QStringLiteral("-gray"),       QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf};
    // If pdftoppm fails there is no data and the image is null with a height of 0. The loops then
    // do nothing and the result is an empty box, which the tests check for.
    const QImage image = QImage::fromData(run(QStringLiteral("pdftoppm"), arguments))
                             .convertToFormat(QImage::Format_Grayscale8);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Only dots darker than middle grey count as ink, so the pale edges of smoothed
            // letters don't widen the box.
            if (line[x] < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return {};
    // The image holds just the part cut out by `area`, so its corner is added back to give
    // positions on the page.
    return {area.x() + qreal(ink.x()) / kDotsPerMm, area.y() + qreal(ink.y()) / kDotsPerMm,
            qreal(ink.width()) / kDotsPerMm, qreal(ink.height()) / kDotsPerMm};
}

} // namespace

class TestReportDesigns : public QObject
{
    Q_OBJECT

private slots:
    void milkSlipGolden()
    {
        // One row gives one slip.
        const Document doc = layout(Design::builtIn(615), printing({slipRow()}));
        testsupport::compareWithGolden(QStringLiteral(REPORT_GOLDEN_DIR), QStringLiteral("615.txt"),
                                       doc.dump());
        // Said apart from the golden text, so that a new golden file can't quietly accept a second
        // page or another width.
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(doc.pageSize.width(), 80.0);
    }

    void milkSlipWithDeviceColumnsGolden()
    {
        QVariantMap row = slipRow();
        // insert() replaces a value only under the same spelling, since the keys of a QVariantMap
        // are case-sensitive although printing() matches columns without regard to case. T24 goes
        // from empty to 4.25 here, while T32 and T33 lose their Devanagari texts.
        row.insert({{"T29", "5"},
                    {"T22", "7.50"},
                    {"T23", "3.10"},
                    {"N1", 52.0},
                    {"N2", 40.5},
                    {"T25", "6.80"},
                    {"T26", "2.90"},
                    {"T24", "4.25"},
                    {"T32", ""},
                    {"T33", ""}});
        const Document doc = layout(Design::builtIn(615), printing({row}));
        testsupport::compareWithGolden(QStringLiteral(REPORT_GOLDEN_DIR),
                                       QStringLiteral("615-devices.txt"), doc.dump());
    }

    void addressBookGolden()
    {
        // The rows cover the three signs of N2, so the golden text fixes how each of them is
        // written.
        const Document doc = layout(Design::builtIn(612), addressBook());
        testsupport::compareWithGolden(QStringLiteral(REPORT_GOLDEN_DIR), QStringLiteral("612.txt"),
                                       doc.dump());
    }

    // The bill book's rows in the design it shares with the sale and
    // purchase books: the headings of the shared columns come from the rows.
    void billBookGolden()
    {
        // Each list holds one bill in the order of the insert below; the last three texts become
        // numbers. The last values add up to the total given as N12: 5020.75 + 3300 = 8320.75.
        QList<QVariantMap> rows;
        const QList<QStringList> bills{
            {"05-03-2025", "12", "101", "Ram Lal", "9812345678", "24-02-2025", "120.5", "7.84",
             "5020.75"},
            {"05-03-2025", "13", "102", "सुरेश कुमार", "", "24-02-2025", "80", "5.2", "3300"}};
        for (const QStringList &b : bills) {
            QVariantMap row = company();
            // T17 to T20 are headings, not data of the bill, and are the same in both rows. So is
            // the total N12, which the design takes from a row.
            row.insert({{"T16", "BILL BOOK FROM 01-03-2025 TO 10-03-2025"},
                        {"t1", b[0]},
                        {"T2", b[1]},
                        {"T3", b[2]},
                        {"T4", b[3]},
                        {"T5", b[4]},
                        {"T6", b[5]},
                        {"N2", b[6].toDouble()},
                        {"N3", b[7].toDouble()},
                        {"N4", b[8].toDouble()},
                        {"T17", "Bill No."},
                        {"T18", "Mobile"},
                        {"T19", "From"},
                        {"T20", "Fat Kg"},
                        {"T21", "Y"},
                        {"N12", 8320.75}}); // the fill's exact total
            rows << row;
        }
        const Document doc = layout(Design::builtIn(617), printing(rows));
        testsupport::compareWithGolden(QStringLiteral(REPORT_GOLDEN_DIR), QStringLiteral("617.txt"),
                                       doc.dump());
        QCOMPARE(doc.pages.size(), 1);
    }

    void addressBookRepeatsItsHeadingOnEveryPage()
    {
        QList<QVariantMap> rows;
        // 100 rows are more than one page holds. The check for two pages after layout() makes sure
        // of that, as the loop over the pages would prove little with a single page.
        for (int i = 1; i <= 100; ++i) {
            QVariantMap row = company();
            row.insert({{"T16", "ADDRESS BOOK"}, {"t1", QString::number(i)}, {"T2", "Farmer"}});
            rows << row;
        }
        const Document doc = layout(Design::builtIn(612), printing(rows));
        QVERIFY(doc.pages.size() >= 2);
        for (qsizetype p = 0; p < doc.pages.size(); ++p) {
            const QStringList pageTexts = texts(doc, int(p + 1));
            // texts() keeps the order of placement, so the first text shows that the heading was
            // placed before the rows on each page.
            QCOMPARE(pageTexts.first(), QStringLiteral("Shree Dairy Alpur"));
            QVERIFY(pageTexts.contains(
                QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pages.size())));
        }
        // The count belongs at the end of the report and must cover the rows of all pages, not
        // just those of the last one.
        QVERIFY(texts(doc, int(doc.pages.size())).contains(QStringLiteral("Farmers: 100")));
    }

    void slipPdfCarriesTheNameAndAmounts()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        QString error;
        const Document doc = layout(Design::builtIn(615), printing({slipRow()}));
        QVERIFY2(writePdf(doc, pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        // The two texts with Cr. come from N3 = -1520.5 and N4 = -2160.5: two decimals, no minus
        // sign. The others are found as the row holds them.
        for (const char *expected : {"रामलाल", "Ram Lal", "640.00", "51.20", "1520.50 Cr.",
                                     "2160.50 Cr.", "Shree Dairy Alpur"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QStringLiteral("%1 not in:\n%2").arg(expected, text)));
    }

    // Shaping turns these into glyphs that stand for no single character
    // (vowel-sign variants, conjuncts, reph), yet copying or searching the
    // PDF gives the text as written, once, over the drawn text.
    void indianScriptsReadBackFromThePdf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("align");
        // Chooses the way to the PDF: writePdf() for false, print() with a QPrinter that writes a
        // PDF file for true. Both must leave a text that can be read back.
        QTest::addColumn<bool>("printed");
        QTest::newRow("Devanagari vowel signs")
            << QStringLiteral("रामू पाटील") << QStringLiteral("left") << false;
        QTest::newRow("conjuncts and reph, centred")
            << QStringLiteral("कृष्ण शर्मा") << QStringLiteral("center") << false;
        QTest::newRow("i sign drawn before its consonant, right")
            << QStringLiteral("सिंह किशोर") << QStringLiteral("right") << false;
        QTest::newRow("Gurmukhi") << QStringLiteral("ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ") << QStringLiteral("left")
                                  << false;
        QTest::newRow("with Latin letters and digits")
            << QStringLiteral("रामू Patil 12.50") << QStringLiteral("left") << false;
        QTest::newRow("printed to a PDF file")
            << QStringLiteral("ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ") << QStringLiteral("right") << true;
    }
    void indianScriptsReadBackFromThePdf()
    {
        // Both tools are needed, one for the text layer and one for the drawn ink, so a missing
        // one skips the row.
        for (const char *tool : {"pdftotext", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler's pdftotext and pdftoppm are not installed");
        }
        QFETCH(QString, text);
        QFETCH(QString, align);
        QFETCH(bool, printed);
        // A single item 100 wide is much wider than the names, so left, centre and right give
        // clearly different places for the ink.
        const Design design = detailDesign(
            "{\"type\": \"text\", \"x\": 20, \"w\": 100, \"field\": \"t1\", \"align\": \"" +
                align.toUtf8() + "\", \"font\": {\"size\": 12}}",
            R"({"size": "A5", "margins": 10})");
        const Document doc = layout(design, printing({{{"t1", text}}}));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("names.pdf"));
        QString error;
        if (printed) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // The paper has the size of the document's page and, with the line below, no margins.
            // Nothing has to be scaled or moved, and places in the PDF can be compared with those
            // in the Document.
            printer.setPageSize(QPageSize(doc.pageSize, QPageSize::Millimeter));
            printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            QVERIFY2(print(doc, printer, &error), qPrintable(error));
        } else {
            QVERIFY2(writePdf(doc, pdf, &error), qPrintable(error));
        }

        // simplified() removes the padding of -layout and the form feed at the end. As the whole
        // text is compared, a name that stands in the PDF twice fails as well.
        QCOMPARE(pdfText(pdf).simplified(), text);
        // The text layer lies over the drawn text, inside the item's box, so
        // a found word is shown where it is printed.
        const QRectF box = doc.pages.at(0).texts.at(0).rect;
        const QRectF words = textLayerBounds(pdf);
        // The search reaches 5 mm beyond the box on each side, so ink outside it is seen and not
        // cut away unnoticed. The check below then allows only 0.5 mm.
        const QRectF ink = inkBounds(pdf, box.adjusted(-5, -5, 5, 5));
        QVERIFY(!ink.isEmpty());
        QVERIFY2(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink), qPrintable(align));
        // How far the ink is from where its alignment puts it: the gap at the left or right edge,
        // or the distance between the centres. A gap may be slightly negative, but the check above
        // has already held that to 0.5 mm.
        const qreal offAlignment = align == QLatin1String("left") ? ink.left() - box.left()
                                   : align == QLatin1String("right")
                                       ? box.right() - ink.right()
                                       : qAbs(ink.center().x() - box.center().x());
        QVERIFY2(offAlignment < 1, qPrintable(align));
        QVERIFY2(qAbs(words.left() - ink.left()) < 1 && qAbs(words.right() - ink.right()) < 1,
                 qPrintable(QStringLiteral("words %1-%2 mm, ink %3-%4 mm")
                                .arg(words.left())
                                .arg(words.right())
                                .arg(ink.left())
                                .arg(ink.right())));
        // Only an overlap is asked for in height, because the box of a word follows the font's
        // line height and is taller than the ink.
        QVERIFY(words.top() < ink.bottom() && ink.top() < words.bottom());
    }

    void pdfToAnUnwritablePlaceFails()
    {
        const Document doc = layout(Design::builtIn(615), printing({slipRow()}));
        QString error;
        // The folder does not exist, so the file can't be opened. The failure must come back as
        // false together with a text for the user.
        QVERIFY(!writePdf(doc, QStringLiteral("/nonexistent-folder/slip.pdf"), &error));
        QVERIFY(!error.isEmpty());
    }

    // A long roll printed on A4 goes on as many sheets as it needs, and a
    // slip on 58 mm paper is scaled to fit rather than cut.
    void printingFitsThePrintersPaper_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<int>("slips");
        QTest::addColumn<int>("sheets");
        QTest::newRow("one slip on A4") << QSizeF(210, 297) << 1 << 1;
        QTest::newRow("one slip on a 58 mm roll") << QSizeF(58, 400) << 1 << 1;
        // -1 means that the number of sheets is not fixed here but worked out from the length of
        // the document.
        QTest::newRow("twenty slips on A4") << QSizeF(210, 297) << 20 << -1;
    }
    void printingFitsThePrintersPaper()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QFETCH(QSizeF, paper);
        QFETCH(int, slips);
        QFETCH(int, sheets);
        QList<QVariantMap> rows;
        // The slips are all alike, so counting one name or amount in the printed text later counts
        // the slips.
        for (int i = 0; i < slips; ++i)
            rows << slipRow();
        const Document doc = layout(Design::builtIn(615), printing(rows));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        printer.setPageSize(QPageSize(paper, QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QString error;
        QVERIFY2(print(doc, printer, &error), qPrintable(error));

        const QString text = pdfText(printer.outputFileName());
        if (sheets < 0) {
            // Cuts move up to the top of a line, so a sheet may hold a little
            // less than its height.
            const int least = int(std::ceil(doc.pageSize.height() / paper.height()));
            // One form feed stands for one sheet. A document of 2000 mm on A4, for example, needs
            // 2000 / 297 = 6.7 sheets, so 7 are the least and 8 are still accepted.
            QVERIFY(text.count(QChar('\f')) >= least);
            QVERIFY(text.count(QChar('\f')) <= least + 1);
        } else {
            QCOMPARE(text.count(QChar('\f')), sheets);
        }
        // Each slip holds the name once. A smaller count would mean a slip lost at a cut, a larger
        // one a line printed on two sheets.
        QCOMPARE(text.count(QStringLiteral("Ram Lal")), slips);
        // The right-hand amounts are not cut off on narrow paper.
        QCOMPARE(text.count(QStringLiteral("640.00")), slips);
    }

    // On the printer's own paper a slip starts at the top left corner of
    // the printable part at its own size, and is scaled only to a narrower
    // roll's width: never centred on a sheet, never shrunk on a wider roll.
    void slipOnThePrintersPaper_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QRectF>("printable");
        // 200 mm can be printed on and the slip needs 80, so it keeps its size and only moves by 5
        // mm to the right and down.
        QTest::newRow("A4 with margins") << QSizeF(210, 297) << QRectF(5, 5, 200, 287);
        QTest::newRow("a wider roll") << QSizeF(110, 600) << QRectF(3, 0, 104, 600);
        QTest::newRow("a 58 mm roll") << QSizeF(58, 400) << QRectF(2, 0, 54, 400);
    }
    void slipOnThePrintersPaper()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        QFETCH(QSizeF, paper);
        QFETCH(QRectF, printable);
        const Document doc = layout(Design::builtIn(615), printing({slipRow()}));
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("own.pdf"));
        const QString onPaper = dir.filePath(QStringLiteral("paper.pdf"));
        QString error;
        // The same document is written twice: on a page of its own size, which serves as the
        // measure, and on the printer's paper. The test thus needs no fixed numbers for where the
        // design puts its ink.
        QVERIFY2(writePdf(doc, own, &error), qPrintable(error));
        QVERIFY2(writePdf(doc, onPaper, Paper{paper, printable}, &error), qPrintable(error));

        const QRectF drawn = inkBounds(own, QRectF(QPointF(), doc.pageSize));
        const QRectF printed = inkBounds(onPaper, QRectF(QPointF(), paper));
        // An empty box means that nothing was drawn or that pdftoppm failed, and there would be
        // nothing to compare.
        QVERIFY(!drawn.isEmpty() && !printed.isEmpty());
        // On the 58 mm roll the scale is 54 / 80 = 0.675, on wider paper it is held at 1. Ink that
        // starts 5 mm from the slip's left edge is then expected at 2 + 5 * 0.675 = 5.4 mm on the
        // roll.
        const qreal scale = qMin<qreal>(1, printable.width() / doc.pageSize.width());
        const QRectF expected(printable.topLeft() + drawn.topLeft() * scale, drawn.size() * scale);
        // 0.6 mm are six dots of the picture, enough for rounding and for letters drawn at another
        // scale.
        const auto near = [](qreal a, qreal b) { return qAbs(a - b) < 0.6; };
        QVERIFY2(near(printed.left(), expected.left()) && near(printed.top(), expected.top()) &&
                     near(printed.width(), expected.width()) &&
                     near(printed.height(), expected.height()),
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4 mm, expected %5,%6 %7x%8 mm")
                                .arg(printed.left())
                                .arg(printed.top())
                                .arg(printed.width())
                                .arg(printed.height())
                                .arg(expected.left())
                                .arg(expected.top())
                                .arg(expected.width())
                                .arg(expected.height())));
    }
};

ORVANTA_TEST(TestReportDesigns)

#include "tst_designs.moc"
