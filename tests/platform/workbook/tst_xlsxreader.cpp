// The `.xlsx` reader on hand-made packages: each case is the markup that
// shows one thing other writers than ours put into a workbook, or one way a
// file can be broken.

#include "cellcheck.h"
#include "platform/workbook/workbook.h"
#include "support/testmain.h"
#include "xlsxpackage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::workbook::ReadLimits;
using platform::workbook::SheetRow;
using platform::workbook::SheetStream;
using platform::workbook::Workbook;
using platform::workbook::WorkbookError;
using workbooktest::Package;
using workbooktest::Parts;

namespace {
// Builds one cell that carries its text in itself. Both arguments go into the markup as they are,
// so a text with `<` or `&` would have to be escaped by the caller.
QByteArray inlineText(const char *ref, const char *text)
{
    return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
} // namespace

// Most tests build a package from parts, write it as a zip and open it. The folder lives as long
// as the class, and write() uses the same file name unless told otherwise, so a test has to be
// done with one package before it writes the next.
class TestXlsxReader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const Parts &parts, const QString &name = QStringLiteral("book.xlsx"))
    {
        const QString path = dir.filePath(name);
        // Without its package a test proves nothing, so the whole run stops here.
        if (!workbooktest::writeZip(path, parts))
            qFatal("cannot write the test package %s", qPrintable(path));
        return path;
    }

    // The operator's message for a file that fails to open, or "" when it opens.
    static QString openError(const QString &path, const ReadLimits &limits = {})
    {
        try {
            Workbook::open(path, limits);
        } catch (const WorkbookError &e) {
            return e.message();
        }
        return QString();
    }

private slots:
    // The `.xls` cases go through the reading program the build made.
    void initTestCase() { platform::workbook::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)}); }
    // The reader setting is shared by the process, so it is taken back when the class is done.
    void cleanupTestCase() { platform::workbook::setXlsReader({}); }

    void cells_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QByteArray>("sharedStrings");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");

        // B1 is split into two runs with formatting between them. They are joined to "rich ", and
        // the space at the end stays.
        QTest::newRow("inline strings, plain and in rich runs")
            << QByteArray("<row r=\"1\">" + inlineText("A1", "plain") +
                          "<c r=\"B1\" t=\"inlineStr\"><is><r><t>ri</t></r><r><rPr><b/></rPr>"
                          "<t xml:space=\"preserve\">ch </t></r></is></c></row>")
            << QByteArray() << QVariantMap{{"A1", QString("plain")}, {"B1", QString("rich ")}} << 1
            << 2;
        // A1 names text 1 and B1 names text 0, so the cells come out right only if the index is
        // followed, not the order of the texts. The reading aid in `rPh` must not be added to
        // "Ramesh".
        QTest::newRow("shared strings: rich runs joined, phonetic guide left out")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
                          "<c r=\"B1\" t=\"s\"><v>0</v></c></row>")
            << QByteArray("<si><t>दूध</t></si>"
                          "<si><r><t>Ram</t></r><r><rPr><i/></rPr><t>esh</t></r>"
                          "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>")
            << QVariantMap{{"A1", QString("Ramesh")}, {"B1", QString("दूध")}} << 1 << 2;
        // Formulas are not calculated; the stored result is taken. An error becomes its text, and
        // E1, which has no stored result, reads as empty and does not count as a column, so there
        // are 4 and not 5.
        QTest::newRow("formulas give their cached value")
            << QByteArray("<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c>"
                          "<c r=\"B1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
                          "<c r=\"C1\" t=\"b\"><f>TRUE()</f><v>1</v></c>"
                          "<c r=\"D1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                          "<c r=\"E1\"><f>A1*2</f></c></row>")
            << QByteArray()
            << QVariantMap{{"A1", 2.0},
                           {"B1", QString("ab")},
                           {"C1", true},
                           {"D1", QString("#DIV/0!")},
                           {"E1", QVariant()}}
            << 1 << 4;
        // E1 has a style but no value. It stays empty and does not widen the sheet, which keeps 4
        // columns.
        QTest::newRow("booleans and numbers")
            << QByteArray(
                   "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>0</v></c><c r=\"B1\" t=\"b\"><v>1</v>"
                   "</c><c r=\"C1\" t=\"n\"><v>1.5E3</v></c><c r=\"D1\"><v>-0.25</v></c>"
                   "<c r=\"E1\" s=\"3\"/></row>")
            << QByteArray()
            << QVariantMap{{"A1", false},
                           {"B1", true},
                           {"C1", 1500.0},
                           {"D1", -0.25},
                           {"E1", QVariant()}}
            << 1 << 4;
        // Without `r` a cell takes the column after the one before it, and a row the next number.
        // So the cells land in A1, C1 and D1, the second row is 2, the one after row 5 is 6, and
        // the counts are 6 rows and 4 columns.
        QTest::newRow("missing r: cells and rows follow the one before")
            << QByteArray("<row><c><v>1</v></c><c r=\"C1\"><v>3</v></c><c><v>4</v></c></row>"
                          "<row>" +
                          inlineText("", "x").replace(" r=\"\"", "") +
                          "</row>"
                          "<row r=\"5\"><c><v>5</v></c></row><row><c><v>6</v></c></row>")
            << QByteArray()
            << QVariantMap{{"A1", 1.0},          {"B1", QVariant()}, {"C1", 3.0}, {"D1", 4.0},
                           {"A2", QString("x")}, {"A3", QVariant()}, {"A5", 5.0}, {"A6", 6.0}}
            << 6 << 4;
        // Neither rows nor cells come in order here, and "a2" is in small letters. AB is column 1
        // * 26 + 2 = 28, so the counts are 7 and 28, taken from the farthest cell and not from the
        // last one read.
        QTest::newRow("empty rows and columns in between, cells out of order")
            << QByteArray("<row r=\"7\"><c r=\"AB7\"><v>28</v></c><c r=\"B7\"><v>2</v></c></row>"
                          "<row r=\"2\"><c r=\"a2\"><v>1</v></c></row>")
            << QByteArray()
            << QVariantMap{{"A2", 1.0},
                           {"B7", 2.0},
                           {"AB7", 28.0},
                           {"A7", QVariant()},
                           {"A1", QVariant()}}
            << 7 << 28;
        // `_x005F_` stands for an underscore, so `_x005F_x0041_` becomes `_x0041_` and must not be
        // decoded a second time into "A". The unfinished `_x00` is no escape and stays as it is.
        QTest::newRow("escaped characters in texts")
            << QByteArray("<row r=\"1\">" + inlineText("A1", "one_x000D__x000A_two") +
                          inlineText("B1", "_x005F_x0041_") + inlineText("C1", "a_x00") + "</row>")
            << QByteArray()
            << QVariantMap{{"A1", QString("one\r\ntwo")},
                           {"B1", QString("_x0041_")},
                           {"C1", QString("a_x00")}}
            << 1 << 3;
    }
    void cells()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(QByteArray, sharedStrings);
        QFETCH(QVariantMap, expected);
        QFETCH(int, rows);
        QFETCH(int, columns);

        Package package;
        package.sheetData = {sheetData};
        package.sharedStrings = sharedStrings;
        const Workbook book = Workbook::open(write(workbooktest::packageParts(package)));

        QCOMPARE(book.format(), Workbook::Format::Xlsx);
        const auto &sheet = book.activeSheet();
        // The cells are compared before the counts, so a failure first names the cells that are
        // wrong.
        const QString mismatches = workbooktest::cellMismatches(sheet, expected);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
        QCOMPARE(sheet.rowCount(), rows);
        QCOMPARE(sheet.columnCount(), columns);
    }

    void sheetsAndActiveTab()
    {
        // The active tab counts from 0, so 1 is the second sheet with the value 2. The third sheet
        // has no rows at all and must still be there, with a row count of 0.
        Package package;
        package.sheetData = {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                             "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>", QByteArray()};
        package.activeTab = 1;
        const Workbook book = Workbook::open(write(workbooktest::packageParts(package)));

        QCOMPARE(book.sheetCount(), 3);
        QCOMPARE(book.activeSheetIndex(), 1);
        QCOMPARE(book.activeSheet().cell(1, 1), QVariant(2.0));
        QCOMPARE(book.sheet(2).rowCount(), 0);
        // A sheet is found by name whatever the case of its letters. An unknown name gives a null
        // pointer, while an index past the end throws.
        QVERIFY(book.sheet(QStringLiteral("sheet3")) == &book.sheet(2));
        QVERIFY(book.sheet(QStringLiteral("Sheet4")) == nullptr);
        QVERIFY_THROWS_EXCEPTION(WorkbookError, book.sheet(3));
    }

    void activeTabOutsideTheSheetsGivesTheFirst()
    {
        // The tab number comes from the file and may point nowhere. It falls back to sheet 0 and
        // is not treated as damage.
        Package package;
        package.activeTab = 5;
        QCOMPARE(Workbook::open(write(workbooktest::packageParts(package))).activeSheetIndex(), 0);
    }

    void date1904()
    {
        // In the 1904 system 43920 is 31 March 2024, so 43921 in A1 must become 1 April.
        Package package;
        package.date1904 = true;
        package.sheetData = {"<row r=\"1\"><c r=\"A1\"><v>43921</v></c>"
                             "<c r=\"B1\" t=\"d\"><v>2024-03-31T12:00:00</v></c></row>"};
        const Workbook book = Workbook::open(write(workbooktest::packageParts(package)));

        QVERIFY(book.uses1904Dates());
        QCOMPARE(book.toDate(book.activeSheet().cell(1, 1).toDouble()), QDate(2024, 4, 1));
        // A cell of type `d` holds a date in writing. It is turned into a serial of the book's own
        // date system, with noon as half a day: 43920 + 0.5.
        QCOMPARE(book.activeSheet().cell(1, 2), QVariant(43920.5));
    }

    void foundByContentNotByName()
    {
        // The package is a zip under an `.xls` name. Its first bytes decide, so it goes to the
        // `.xlsx` reader.
        const QString path = write(workbooktest::packageParts({}), QStringLiteral("book.xls"));
        QCOMPARE(Workbook::open(path).format(), Workbook::Format::Xlsx);
    }

    void badInput_data()
    {
        // Each row fills either `raw`, the bytes of a file that is no proper package, or `parts`,
        // a package with one thing wrong. Empty `parts` tell badInput() to use `raw`.
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<QString>("message");

        // A sound package; the cases below replace one part of it, so that only this part can be
        // the cause of the message.
        const Parts good = workbooktest::packageParts({});
        // Puts the given rows into the only sheet of an otherwise sound package.
        const auto sheetWith = [&](const QByteArray &rows) {
            Package package;
            package.sheetData = {rows};
            return workbooktest::packageParts(package);
        };
        const QString notAWorkbook = QStringLiteral("The file is not a workbook.");

        QTest::newRow("empty file") << QByteArray() << Parts() << notAWorkbook;
        QTest::newRow("a text file") << QByteArray("Name,Code\nRam,1\n") << Parts() << notAWorkbook;
        // The first four bytes are right, so the look at the signature lets this through; the
        // refusal has to come from opening the zip.
        QTest::newRow("zip signature, then nothing of a zip")
            << QByteArray("PK\x03\x04 this is not really a zip") << Parts() << notAWorkbook;
        // The signature sends this file to the `.xls` reading program. The message therefore
        // speaks of damage and not of a file that is no workbook.
        QTest::newRow("OLE signature, then nothing of a workbook")
            << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(1024, '\0') << Parts()
            << QStringLiteral("The workbook is damaged: it cannot be read");
        QTest::newRow("a zip without a workbook part")
            << QByteArray() << Parts{{QStringLiteral("readme.txt"), "hello"}} << notAWorkbook;
        // The markup stops inside a tag. Only the part and the line are compared; the words of the
        // XML parser after them may differ.
        QTest::newRow("broken workbook XML")
            << QByteArray()
            << workbooktest::withPart(good, QStringLiteral("xl/workbook.xml"),
                                      "<workbook><sheets><sheet name=\"a\"")
            << QStringLiteral("The workbook is damaged: xl/workbook.xml, line 1:");
        QTest::newRow("no sheet") << QByteArray()
                                  << workbooktest::withPart(good, QStringLiteral("xl/workbook.xml"),
                                                            "<workbook><sheets/></workbook>")
                                  << QStringLiteral("The workbook has no sheet.");
        QTest::newRow("a sheet whose relationship is missing")
            << QByteArray()
            << workbooktest::withPart(good, QStringLiteral("xl/_rels/workbook.xml.rels"),
                                      "<Relationships/>")
            << QStringLiteral("The workbook is damaged: the sheet \"Sheet1\" points to no part.");
        QTest::newRow("a sheet whose part is missing")
            << QByteArray()
            << workbooktest::withPart(good, QStringLiteral("xl/worksheets/sheet1.xml"),
                                      QByteArray())
            << QStringLiteral("The workbook is damaged: the sheet \"Sheet1\" points to no part.");
        // The path climbs out of the package. It has to be answered like any part that is not
        // there, and never lead to a file on the disk.
        QTest::newRow("a sheet pointing out of the package")
            << QByteArray()
            << workbooktest::withPart(
                   good, QStringLiteral("xl/_rels/workbook.xml.rels"),
                   "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                   "Target=\"../../etc/passwd\"/></Relationships>")
            << QStringLiteral("The workbook is damaged: the sheet \"Sheet1\" points to no part.");
        QTest::newRow("broken sheet XML")
            << QByteArray()
            << workbooktest::withPart(good, QStringLiteral("xl/worksheets/sheet1.xml"),
                                      "<worksheet><sheetData><row><c><v>1</c>")
            << QStringLiteral("The workbook is damaged: xl/worksheets/sheet1.xml, line 1:");
        // The index does not fit into 32 bits. It must be refused as it stands, not cut down to a
        // smaller number that might name a text.
        QTest::newRow("a shared-string index far past the texts")
            << QByteArray() << sheetWith("<row><c r=\"B3\" t=\"s\"><v>99999999999999</v></c></row>")
            << QStringLiteral("The workbook is damaged: xl/worksheets/sheet1.xml has a cell at B3 "
                              "that refers to a text that is not there.");
        // A negative index has to be caught as well as one that is too large. The cell has no `r`,
        // so only the end of the message is compared.
        QTest::newRow("a negative shared-string index")
            << QByteArray() << sheetWith("<row><c t=\"s\"><v>-1</v></c></row>")
            << QStringLiteral("refers to a text that is not there");
        // The last column is XFD, number 16384. XFE is 24 * 676 + 6 * 26 + 5 = 16385, the first
        // one outside.
        QTest::newRow("a cell past the last column")
            << QByteArray() << sheetWith("<row><c r=\"XFE1\"><v>1</v></c></row>")
            << QStringLiteral("The workbook is damaged: xl/worksheets/sheet1.xml has a cell at "
                              "\"XFE1\".");
        // Row 1048576 is the last one, so this is the first number over the limit.
        QTest::newRow("a row past the last row")
            << QByteArray() << sheetWith("<row r=\"1048577\"><c><v>1</v></c></row>")
            << QStringLiteral("has a row numbered \"1048577\"");
        // The whole value has to be a number; the 12 at its start must not be taken alone.
        QTest::newRow("a number that is not one")
            << QByteArray() << sheetWith("<row><c r=\"A1\"><v>12abc</v></c></row>")
            << QStringLiteral("has a cell at A1 with the unreadable value \"12abc\"");
        // Each entity names the one before it many times over, so a short text grows by a large
        // factor at each step. The file must be refused before that growth uses up the memory.
        QTest::newRow("entities that expand without end")
            << QByteArray()
            << workbooktest::withPart(
                   good, QStringLiteral("xl/worksheets/sheet1.xml"),
                   "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaa\">"
                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                   "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                   "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                   "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                   "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&e;&e;&e;&e;</t></is>"
                   "</c></row></sheetData></worksheet>")
            << QStringLiteral("The workbook is damaged: xl/worksheets/sheet1.xml");
        // One entity of 4,000 characters named over and over: a few
        // kilobytes that would read as a name of millions of characters.
        QTest::newRow("one long entity named again and again")
            << QByteArray()
            << workbooktest::withPart(
                   good, QStringLiteral("xl/worksheets/sheet1.xml"),
                   "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"" + QByteArray(4000, 'a') +
                       "\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is><t>" +
                       QByteArray("&a;").repeated(1000) +
                       "</t></is></c></row></sheetData></worksheet>")
            << QStringLiteral("The workbook is damaged: xl/worksheets/sheet1.xml holds a document "
                              "type declaration, which no workbook has.");
        // The ban on document types holds for this part too, and it comes before the look at the
        // sheets: the list is empty, yet the message is not the one about a missing sheet.
        QTest::newRow("a document type in the workbook part")
            << QByteArray()
            << workbooktest::withPart(good, QStringLiteral("xl/workbook.xml"),
                                      "<!DOCTYPE workbook><workbook><sheets/></workbook>")
            << QStringLiteral("xl/workbook.xml holds a document type declaration");
        // One character more than the 32767 that a cell may hold.
        QTest::newRow("a cell text longer than a cell holds")
            << QByteArray() << sheetWith(inlineText("A1", QByteArray(32768, 'x').constData()))
            << QStringLiteral("The workbook is damaged: xl/worksheets/sheet1.xml at A1 holds a "
                              "text of more than 32767 characters, more than a cell can hold.");
        // The limit also holds for text given in `v`, not only for inline strings.
        QTest::newRow("a number value longer than a cell holds")
            << QByteArray()
            << sheetWith("<row><c r=\"B2\" t=\"str\"><v>" + QByteArray(40000, '1') +
                         "</v></c></row>")
            << QStringLiteral("sheet1.xml at B2 holds a text of more than 32767 characters");
        // Each run has 20000 characters and is within the limit; joined they make 40000. The
        // length must therefore be counted over the whole text and not run by run.
        Package longShared;
        longShared.sheetData = {"<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"};
        longShared.sharedStrings = "<si><r><t>" + QByteArray(20000, 'x') + "</t></r><r><t>" +
                                   QByteArray(20000, 'y') + "</t></r></si>";
        QTest::newRow("a shared text longer than a cell holds")
            << QByteArray() << workbooktest::packageParts(longShared)
            << QStringLiteral("The workbook is damaged: xl/sharedStrings.xml holds a text of more "
                              "than 32767 characters");
    }
    void badInput()
    {
        QFETCH(QByteArray, raw);
        QFETCH(Parts, parts);
        QFETCH(QString, message);

        QString path;
        if (parts.isEmpty()) {
            path = dir.filePath(QStringLiteral("raw.xlsx"));
            QFile file(path);
            // The folder is shared by the rows of the table, so the file may hold the bytes of the
            // row before; they are cut off first.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file object ends with this block, which closes the file and writes out its
            // buffer before the workbook is opened below.
            file.write(raw);
        } else {
            path = write(parts);
        }
        const QString error = openError(path);
        // openError() gives "" for a file that opens, and that contains no message, so a bad file
        // that is accepted fails here.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void missingFile()
    {
        // Unlike a damaged file, a missing one is named in the message, so the operator can see
        // which path was meant.
        const QString error = openError(dir.filePath(QStringLiteral("nowhere.xlsx")));
        QVERIFY2(error.startsWith(QStringLiteral("The file ")) && error.contains(u"nowhere.xlsx"),
                 qPrintable(error));
    }

    // A part that unpacks to more than the limit is refused, whether its
    // declared size says so or the declared size lies.
    void zipBomb_data()
    {
        QTest::addColumn<bool>("lyingSize");
        QTest::newRow("declared size over the limit") << false;
        QTest::newRow("declared size small, content over the limit") << true;
    }
    void zipBomb()
    {
        QFETCH(bool, lyingSize);
        // One small row is followed by 3 MB of spaces. They mean nothing in XML and pack very
        // small, yet unpacked they are three times the limit of 1 MB set below.
        Package package;
        package.sheetData = {"<row><c><v>1</v></c></row>" + QByteArray(3 * 1024 * 1024, ' ')};
        const QString path = write(workbooktest::packageParts(package));
        if (lyingSize) {
            // Every header of the sheet part claims 1000 bytes unpacked.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const QByteArray name = "xl/worksheets/sheet1.xml";
            int patched = 0;
            // A zip states the unpacked size twice: in the local header at byte 22, with the name
            // at 30, and in the central directory at byte 24, with the name at 46. Both have to be
            // changed, or one would give the lie away.
            for (const auto &[signature, sizeAt, nameAt] :
                 {std::tuple{QByteArray("PK\x03\x04"), 22, 30},
                  std::tuple{QByteArray("PK\x01\x02"), 24, 46}}) {
                // The search goes on behind the 4 bytes of the signature just found, so it moves
                // forward each time and ends.
                for (qsizetype at = bytes.indexOf(signature); at >= 0;
                     at = bytes.indexOf(signature, at + 4)) {
                    // Other parts have headers with the same signature; only those that carry the
                    // name of the sheet part are changed.
                    if (bytes.mid(at + nameAt, name.size()) != name)
                        continue;
                    // 1000 is well below the limit, so the check of the declared size passes and
                    // only counting the bytes while unpacking can stop the part. The number is
                    // copied as it lies in memory, which fits the zip's low byte first order on
                    // little-endian machines.
                    const quint32 claimed = 1000;
                    bytes.replace(at + sizeAt, 4, reinterpret_cast<const char *>(&claimed), 4);
                    ++patched;
                }
            }
            // One local and one central header. With any other count the test would not be
            // checking the lie it is meant to check.
            QCOMPARE(patched, 2);
            // Reading left the position at the end. Four bytes were exchanged for four, so the new
            // content covers the old one exactly.
            file.seek(0);
            file.write(bytes);
        }
        ReadLimits limits;
        limits.maxPartBytes = 1024 * 1024;
        const QString error = openError(path, limits);
        // Both rows expect the same words: the operator need not know how the size was found out.
        QCOMPARE(error, QStringLiteral("The workbook is too large to read: its part "
                                       "xl/worksheets/sheet1.xml unpacks to more than 1 MB."));
    }

    // Parts that each stay under the part limit still count together.
    void totalUnpackedSize()
    {
        Package package;
        // 1.5 MB for each sheet is under the part limit of 2 MB, but three of them make 4.5 MB and
        // pass the total of 4 MB.
        const QByteArray filler(1536 * 1024, ' ');
        package.sheetData = {filler, filler, filler};
        ReadLimits limits;
        limits.maxPartBytes = 2 * 1024 * 1024;
        limits.maxTotalBytes = 4 * 1024 * 1024;
        QCOMPARE(openError(write(workbooktest::packageParts(package)), limits),
                 QStringLiteral("The workbook is too large to read: its parts unpack to more "
                                "than 4 MB."));
    }

    // A zip whose entries share their bytes unpacks the same data into part
    // after part: such a file is refused before any part is read.
    void overlappingEntries()
    {
        Package package;
        package.sheetData = {"<row><c><v>1</v></c></row>", "<row><c><v>2</v></c></row>"};
        const QString path = write(workbooktest::packageParts(package));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The whole file is changed in memory and written back at the same length, so the other
        // offsets in the zip stay right.
        QByteArray bytes = file.readAll();
        // The central entry of sheet 2 is pointed at the local entry of sheet 1.
        const auto find = [&](const QByteArray &signature, int nameAt, const QByteArray &name) {
            // Gives the place of the header with this signature that belongs to the named part, or
            // -1. Both returns have the type qsizetype, as the lambda needs one return type.
            for (qsizetype at = bytes.indexOf(signature); at >= 0;
                 at = bytes.indexOf(signature, at + 4)) {
                if (bytes.mid(at + nameAt, name.size()) == name)
                    return at;
            }
            return qsizetype(-1);
        };
        const qsizetype local = find("PK\x03\x04", 30, "xl/worksheets/sheet1.xml");
        const qsizetype central = find("PK\x01\x02", 46, "xl/worksheets/sheet2.xml");
        // Without this check a -1 would be used as a place in the file, and the damage would land
        // somewhere else.
        QVERIFY(local >= 0 && central >= 0);
        const quint32 offset = quint32(local);
        // Byte 42 of a central entry holds the place of its local header, in 4 bytes. After this
        // both directory entries lead to the data of sheet 1.
        bytes.replace(central + 42, 4, reinterpret_cast<const char *>(&offset), 4);
        file.seek(0);
        file.write(bytes);
        // The file object is still alive when the workbook is opened, so it has to be closed by
        // hand to bring the bytes to the disk.
        file.close();
        QCOMPARE(openError(path),
                 QStringLiteral("The workbook is damaged: its zip entries overlap."));
    }

    // A zip of more entries than 16 bits count keeps its directory's place
    // and size in the zip64 records; the check that entries lie apart finds
    // them there and lets a sound workbook through.
    void zip64Directory()
    {
        Package package;
        package.sheetData = {"<row><c><v>7</v></c></row>"};
        Parts parts = workbooktest::packageParts(package);
        // 0x10000 is 65536, one more than 16 bits can count, even before the parts of the workbook
        // itself are added. The entries are empty and keep the file small.
        for (int i = 0; i < 0x10000; ++i)
            parts.append({QStringLiteral("extra/%1").arg(i), QByteArray()});
        const QString path = write(parts);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // These bytes are the signature of the zip64 end record. If the zip were written without
        // it, the test would pass without having tried the zip64 path.
        QVERIFY2(file.readAll().contains("PK\x06\x06"), "the package has no zip64 record");
        // An empty string means that the workbook opened; the value is read afterwards to show
        // that the right part was found.
        QCOMPARE(openError(path), QString());
        QCOMPARE(Workbook::open(path).sheet(0).cell(1, 1), QVariant(7.0));
    }
};

// The active sheet read row by row, as the imports read it.
class TestSheetStream : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const Parts &parts)
    {
        // The name is fixed, so each call uses the same path, and a stream should be finished
        // before the next package is written.
        const QString path = dir.filePath(QStringLiteral("stream.xlsx"));
        if (!workbooktest::writeZip(path, parts))
            qFatal("cannot write the test package %s", qPrintable(path));
        return path;
    }

    // Row number: the cells of columns 1 and 2, up to `last` rows.
    static QStringList rows(SheetStream &stream, int last = 100)
    {
        // The count is tested before next() is called, so no row beyond `last` is asked for. An
        // empty cell shows as nothing: "1: first " ends with a space.
        QStringList out;
        SheetRow row;
        while (out.size() < last && stream.next(row))
            out << QStringLiteral("%1: %2 %3")
                       .arg(row.number())
                       .arg(row.cell(1).toString(), row.cell(2).toString());
        return out;
    }

private slots:
    // Only the active sheet is read: another sheet may be damaged, and the
    // rows past the last one asked for are never unpacked, nor the shared
    // texts they alone would name.
    void readsOnlyWhatIsAsked()
    {
        // Four traps lie outside what is asked for: the first sheet breaks off, row 4 needs the
        // third shared text, that text breaks off as well, and row 5 has a value that is no
        // number. Touching one of them throws.
        Package package;
        package.sheetData = {"<row><c><v>1</v></c>",
                             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"3\"><c r=\"B3\"><v>3</v></c><c r=\"A3\" t=\"s\">"
                             "<v>1</v></c></row>"
                             "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>2</v></c></row>"
                             "<row r=\"5\"><c r=\"A5\"><v>not a number</v></c></row>"};
        package.activeTab = 1;
        package.sharedStrings = "<si><t>first</t></si><si><t>third</t></si><si><t>fo";
        const QString path = write(workbooktest::packageParts(package));

        // The last argument is a row number and not a count of rows: with 3 the stream gives rows
        // 1 and 3 and stops before row 4, although only two rows came out.
        auto stream = SheetStream::openActive(path, {}, 3);
        QCOMPARE(stream.sheetName(), QStringLiteral("Sheet2"));
        // In row 3 the cell B3 stands before A3 in the markup, yet each value is found under its
        // own column.
        QCOMPARE(rows(stream), (QStringList{"1: first ", "3: third 3"}));
        // Progress is measured against the rows asked for, so it is complete although the rest of
        // the part was not unpacked.
        QCOMPARE(stream.percentRead(), 100);

        // Read on, the same sheet shows what is wrong with it.
        auto further = SheetStream::openActive(path, {}, 4);
        // With row 4 included the third shared text is needed, and it breaks off in the middle.
        // The error comes while rows are read, not when the stream is opened.
        QVERIFY_THROWS_EXCEPTION(WorkbookError, rows(further));
        QVERIFY_THROWS_EXCEPTION(WorkbookError, Workbook::open(path));
    }

    void rowsOutOfOrderAreRefused()
    {
        // A stream hands out each row as it comes and cannot sort them afterwards.
        // Workbook::open() holds the whole sheet and accepts the same disorder, as cells_data()
        // shows.
        Package package;
        package.sheetData = {
            "<row r=\"2\"><c><v>2</v></c></row><row r=\"1\"><c><v>1</v></c></row>"};
        auto stream = SheetStream::openActive(write(workbooktest::packageParts(package)));
        SheetRow row;
        // Row 2 is passed on before the fault can be known; only the next call, which meets row 1,
        // can refuse.
        QVERIFY(stream.next(row));
        try {
            stream.next(row);
            QFAIL("the rows were taken in any order");
        } catch (const WorkbookError &e) {
            QCOMPARE(e.message(), QStringLiteral("The workbook is damaged: the rows of its sheet "
                                                 "\"Sheet1\" are out of order."));
        }
    }

    // The reading stops at the next row, or in the middle of a long part,
    // once the cancel is asked for.
    void cancel_data()
    {
        // The number of times the question is answered with no before the answer turns to yes.
        QTest::addColumn<int>("answersBeforeCancel");
        QTest::newRow("before the first row") << 0;
        QTest::newRow("in the middle of the part") << 20;
    }
    void cancel()
    {
        QFETCH(int, answersBeforeCancel);
        QByteArray rowsXml;
        // The sheet must be long enough for the reader to ask more than 20 times; with a short one
        // it would finish before the cancel came.
        for (int r = 1; r <= 20000; ++r)
            rowsXml += "<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r) +
                       "</v></c></row>";
        Package package;
        package.sheetData = {rowsXml};
        ReadLimits limits;
        int asked = 0;
        // With 0 the first question already gets a yes, as 1 > 0. With 20 the first twenty get a
        // no and the 21st a yes.
        limits.cancelled = [&] { return ++asked > answersBeforeCancel; };
        // Opening and reading stand in one lambda because the cancel may take effect in either of
        // them.
        QVERIFY_THROWS_EXCEPTION(platform::workbook::WorkbookCancelled, [&] {
            auto stream =
                SheetStream::openActive(write(workbooktest::packageParts(package)), limits);
            // The bound lies far above the 20000 rows, so the helper does not stop the reading
            // before the cancel does.
            rows(stream, 1000000);
        }());
    }

    // An `.xls` reads through the reading program as an `.xlsx` does.
    void xlsRowsAsTheWholeWorkbook()
    {
        // This class has no initTestCase(), so the test sets the reading program itself and clears
        // it at the end.
        platform::workbook::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)});
        const QString fixture = QStringLiteral(WORKBOOK_FIXTURE_DIR "/farmers.xls");
        const Workbook book = Workbook::open(fixture);
        // The whole workbook serves as the measure for the stream, which is asked for rows up to 2
        // of the active sheet.
        auto stream = SheetStream::openActive(fixture, {}, 2);
        SheetRow row;
        int seen = 0;
        while (stream.next(row)) {
            ++seen;
            // The columns run up to the width of the whole sheet, so cells that are empty in a row
            // are compared too.
            for (int c = 1; c <= book.activeSheet().columnCount(); ++c)
                QCOMPARE(row.cell(c), book.activeSheet().cell(row.number(), c));
        }
        // Without this count a stream that gave no rows would pass, since the comparisons stand
        // inside the loop.
        QCOMPARE(seen, 2);
        platform::workbook::setXlsReader({});
    }
};

ORVANTA_TEST(TestXlsxReader)
ORVANTA_TEST(TestSheetStream)
#include "tst_xlsxreader.moc"
