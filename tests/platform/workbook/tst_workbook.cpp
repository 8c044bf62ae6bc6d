// Workbooks written with our writer and read back, the writer's failures,
// the date serials, and an `.xls` made by a spreadsheet program.

#include "cellcheck.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::workbook::Workbook;
using platform::workbook::WorkbookError;
using platform::workbook::WorkbookWriter;

// The tests share one pattern: write a file into a folder of their own, close the writer, then
// open the file with Workbook and compare cells, counts and names. Methods ending in `_data` fill
// the table whose rows the method of the same name fetches, one run for each row.
class TestWorkbook : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Valid only after init() has made the folder for the running test.
    QString path(const QString &name) const { return dir->filePath(name); }

    // A file that cannot be opened gives an empty array, so a comparison with the expected bytes
    // fails just as it does for a file with other content.
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Files the writer left in the folder besides the ones named.
    QStringList strayFiles(const QStringList &expected) const
    {
        // Hidden files are listed too, so that a leftover temporary file whose name starts with a
        // dot is also found.
        QStringList found = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        for (const auto &name : expected)
            found.removeAll(name);
        return found;
    }

private slots:
    // The reader setting belongs to the whole process, not to a workbook. It is made once here,
    // because xlsFixture() opens an `.xls`, and taken back in cleanupTestCase().
    void initTestCase() { platform::workbook::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)}); }
    void cleanupTestCase() { platform::workbook::setXlsReader({}); }

    void init()
    {
        // Qt Test calls init() before each test function and each data row. Assigning a new folder
        // deletes the one before with its files, so strayFiles() sees only what the current run
        // left.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void roundTripValues_data()
    {
        // What is read can differ in type from what was written, hence two columns: a cell keeps
        // no difference between int and double, and a date comes back as a number.
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");

        QTest::newRow("plain text")
            << QVariant(QString("Ramesh Patil")) << QVariant("Ramesh Patil");
        QTest::newRow("Devanagari text")
            << QVariant(QString("दूध संकलन केंद्र")) << QVariant(QString("दूध संकलन केंद्र"));
        QTest::newRow("text keeps its spaces and line breaks")
            << QVariant(QString("  two\nlines  ")) << QVariant(QString("  two\nlines  "));
        // XML 1.0 cannot hold the character U+0001, so it survives only if the writer escapes it
        // and the reader undoes the escape.
        QTest::newRow("text with a control character")
            << QVariant(QString("a\x01z")) << QVariant(QString("a\x01z"));
        // `_x0041_` is how a workbook spells an escaped "A". Written as it stands it would come
        // back as "A", so the writer has to escape the text itself.
        QTest::newRow("text that looks like an escape")
            << QVariant(QString("_x0041_")) << QVariant(QString("_x0041_"));
        // Here the look-alikes stand for a carriage return and an underscore, in the middle and at
        // the end of the text. Both must come back letter for letter.
        QTest::newRow("text with an escape-like part inside")
            << QVariant(QString("a_x000D_b_x005F_")) << QVariant(QString("a_x000D_b_x005F_"));
        QTest::newRow("digits as text stay text") << QVariant(QString("007")) << QVariant("007");
        // The expected value is 42.0 and not 42, since cellMismatches() also compares types and
        // numbers are read as double.
        QTest::newRow("whole number") << QVariant(42) << QVariant(42.0);
        QTest::newRow("signed fraction") << QVariant(-1234.5678) << QVariant(-1234.5678);
        QTest::newRow("large number") << QVariant(9876543210.25) << QVariant(9876543210.25);
        QTest::newRow("date as its serial") << QVariant(QDate(2024, 3, 31)) << QVariant(45382.0);
        QTest::newRow("truth value") << QVariant(true) << QVariant(true);
        QTest::newRow("null leaves the cell empty") << QVariant() << QVariant();
        // Empty text and a null value cannot be told apart after reading: both give an invalid
        // QVariant.
        QTest::newRow("empty text leaves the cell empty") << QVariant(QString("")) << QVariant();
    }
    void roundTripValues()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);

        WorkbookWriter writer(path("values.xlsx"));
        const int sheet = writer.addSheet(QStringLiteral("Values"));
        // The texts in A1 and C3 stand around the tested cell B2. They show that a value, or a
        // cell left empty, does not shift or swallow what is written before and after it.
        writer.writeText(sheet, 1, 1, QStringLiteral("before"));
        writer.writeValue(sheet, 2, 2, written);
        writer.writeText(sheet, 3, 3, QStringLiteral("after"));
        QVERIFY2(writer.close(), qPrintable(writer.errorString()));

        const Workbook book = Workbook::open(path("values.xlsx"));
        const QString mismatches = workbooktest::cellMismatches(
            book.sheet(0), {{"A1", QString("before")}, {"B2", read}, {"C3", QString("after")}});
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
    }

    // The shape of an export: a bold header row, rows with empty cells
    // between values, a second sheet that is the active one.
    void roundTripLayout()
    {
        WorkbookWriter writer(path("farmers.xlsx"));
        // addSheet() returns the number that the later calls take to say which sheet they write
        // to, so both sheets can be open at once and filled in turn.
        const int farmers = writer.addSheet(QStringLiteral("Farmers"));
        const int rates = writer.addSheet(QStringLiteral("दर"));
        writer.writeHeaderRow(farmers, 1, {QStringLiteral("Farmer Name"), QStringLiteral("Code")});
        writer.writeText(farmers, 2, 1, QStringLiteral("सीता"));
        writer.writeNumber(farmers, 2, 2, 7);
        // Column 23 is W. Nothing is written between B2 and W2, so the reader must place the value
        // by its reference and not by counting cells.
        writer.writeNumber(farmers, 2, 23, 101);
        // Row 3 is left out on purpose: it must read as empty, and Gita must stay in row 4.
        writer.writeText(farmers, 4, 1, QStringLiteral("Gita"));
        writer.writeDate(farmers, 4, 3, QDate(2023, 4, 1));
        writer.writeNumber(rates, 1, 1, 32.5);
        writer.setColumnWidth(farmers, 1, 30);
        writer.fitColumns(rates);
        // The second sheet is made active, so a reader that just took the first one would fail the
        // check for index 1 below.
        writer.setActiveSheet(rates);
        QVERIFY2(writer.close(), qPrintable(writer.errorString()));

        const Workbook book = Workbook::open(path("farmers.xlsx"));
        QCOMPARE(book.sheetCount(), 2);
        QCOMPARE(book.sheet(0).name(), QStringLiteral("Farmers"));
        QCOMPARE(book.activeSheetIndex(), 1);
        QCOMPARE(book.activeSheet().name(), QStringLiteral("दर"));
        QVERIFY(!book.uses1904Dates());

        const auto &sheet = book.sheet(0);
        // The counts reach to the last used row and column, gaps included: row 4 because of A4,
        // column 23 because of W2, although no row has 23 filled cells.
        QCOMPARE(sheet.rowCount(), 4);
        QCOMPARE(sheet.columnCount(), 23);
        const QString mismatches =
            workbooktest::cellMismatches(sheet, {{"A1", QString("Farmer Name")},
                                                 {"B1", QString("Code")},
                                                 {"C1", QVariant()},
                                                 {"A2", QString("सीता")},
                                                 {"B2", 7.0},
                                                 {"V2", QVariant()},
                                                 {"W2", 101.0},
                                                 {"A3", QVariant()},
                                                 {"A4", QString("Gita")},
                                                 {"B4", QVariant()}});
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
        // The date in C4 is read as a plain serial number. toDate() on the book turns it into a
        // day, because the book knows which of the two date systems its serials use.
        QCOMPARE(book.toDate(sheet.cell(4, 3).toDouble()), QDate(2023, 4, 1));
        // Rows and columns count from 1. Index 0 gives an invalid value and does not throw.
        QCOMPARE(sheet.cell(0, 1), QVariant());
        QCOMPARE(sheet.cell(1, 0), QVariant());
        QCOMPARE(book.sheet(1).cell(1, 1), QVariant(32.5));
    }

    void writerFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        // The target lies in a missing folder, while writerFailures() still puts the earlier
        // export at out.xlsx and checks that it is untouched.
        QTest::newRow("folder that does not exist") << "missing/out.xlsx"
                                                    << "Farmers" << 1 << "x"
                                                    << "cannot be written";
        QTest::newRow("sheet name the spreadsheet refuses")
            << "out.xlsx"
            << "a/b" << 1 << "x"
            << "The sheet name \"a/b\" cannot be used";
        // A cell holds at most 32767 characters, so 40000 is over the limit. The message has to
        // name the cell, here row 1, column 1.
        QTest::newRow("text longer than a cell holds")
            << "out.xlsx"
            << "Farmers" << 1 << QString(40000, u'x') << "Row 1, column 1";
        // A sheet has 1048576 rows (2 to the power of 20), so this is the first row number that
        // does not exist. The next case is the one just below the first row.
        QTest::newRow("row past the last row") << "out.xlsx"
                                               << "Farmers" << 1048577 << "x"
                                               << "Row 1048577, column 1";
        QTest::newRow("row 0") << "out.xlsx"
                               << "Farmers" << 0 << "x"
                               << "Row 0, column 1";
    }
    // A failed export says why and leaves the earlier file and nothing else.
    void writerFailures()
    {
        QFETCH(QString, target);
        QFETCH(QString, sheetName);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, message);

        // The earlier file holds plain text and no workbook, so a comparison of its bytes shows at
        // once whether a failed export touched it.
        QFile earlier(path("out.xlsx"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
        earlier.close();

        WorkbookWriter writer(path(target));
        // The results of these calls are not looked at. A failure in addSheet() or a write has to
        // be remembered by the writer and come out at close().
        const int sheet = writer.addSheet(sheetName);
        writer.writeText(sheet, row, 1, text);
        // This write is in order and comes after the failing one. It must not clear the error:
        // close() still fails, with the message of the first problem.
        writer.writeNumber(sheet, 2, 2, 3);
        QVERIFY(!writer.close());
        QVERIFY2(writer.errorString().contains(message), qPrintable(writer.errorString()));
        // Closing again must not turn the failure into a success or bring a file into being.
        QVERIFY(!writer.close());

        QCOMPARE(contents(path("out.xlsx")), QByteArray("the earlier export"));
        QCOMPARE(strayFiles({QStringLiteral("out.xlsx")}), QStringList());
    }

    void writerReplacesAnEarlierFile()
    {
        QFile earlier(path("out.xlsx"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
        earlier.close();

        WorkbookWriter writer(path("out.xlsx"));
        // Called without a name, addSheet() names the sheet itself; the first one is "Sheet1", as
        // checked below.
        writer.writeText(writer.addSheet(), 1, 1, QStringLiteral("new"));
        QVERIFY2(writer.close(), qPrintable(writer.errorString()));

        const Workbook book = Workbook::open(path("out.xlsx"));
        QCOMPARE(book.sheet(0).name(), QStringLiteral("Sheet1"));
        QCOMPARE(book.sheet(0).cell(1, 1), QVariant(QString("new")));
        // After a success, too, only the result may remain, with no temporary file beside it.
        QCOMPARE(strayFiles({QStringLiteral("out.xlsx")}), QStringList());
    }

    void writerDroppedUnclosedLeavesNothing()
    {
        {
            // The inner block ends the writer's life without close(). Its destructor must drop the
            // data and create neither out.xlsx nor a leftover file.
            WorkbookWriter writer(path("out.xlsx"));
            writer.writeText(writer.addSheet(), 1, 1, QStringLiteral("never written"));
        }
        QCOMPARE(strayFiles({}), QStringList());
    }

    void dateSerials_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QDate>("date");

        // The 1900 system starts at 1 for 1 January 1900, while the 1904 system starts at 0 for 1
        // January 1904.
        QTest::newRow("1900: serial 1") << 1.0 << false << QDate(1900, 1, 1);
        QTest::newRow("1900: last day before the leap day that was not")
            << 59.0 << false << QDate(1900, 2, 28);
        // The 1900 system counts a 29 February 1900, which the calendar does not have. Serial 59
        // is 28 February and 61 is 1 March; 60 belongs to no day and gives an invalid date.
        QTest::newRow("1900: serial 60 names no day") << 60.0 << false << QDate();
        QTest::newRow("1900: serial 61") << 61.0 << false << QDate(1900, 3, 1);
        QTest::newRow("1900: a year end") << 45382.0 << false << QDate(2024, 3, 31);
        QTest::newRow("1900: the time of day is dropped")
            << 45382.99 << false << QDate(2024, 3, 31);
        QTest::newRow("1900: serial 0") << 0.0 << false << QDate();
        QTest::newRow("1900: the last day") << 2958465.0 << false << QDate(9999, 12, 31);
        // The last day is 31 December 9999, so one serial more gives an invalid date and not a
        // year of five digits.
        QTest::newRow("1900: past the last day") << 2958466.0 << false << QDate();
        QTest::newRow("1904: serial 0") << 0.0 << true << QDate(1904, 1, 1);
        // The two systems lie 1462 days apart: 45382 in the 1900 system and 45382 - 1462 = 43920
        // here are both 31 March 2024.
        QTest::newRow("1904: a year end") << 43920.0 << true << QDate(2024, 3, 31);
        QTest::newRow("1904: negative") << -1.0 << true << QDate();
        QTest::newRow("not a number") << std::nan("") << false << QDate();
    }
    void dateSerials()
    {
        QFETCH(double, serial);
        QFETCH(bool, date1904);
        QFETCH(QDate, date);

        QCOMPARE(platform::workbook::dateFromSerial(serial, date1904), date);
        // The way back is checked only for real days. It gives whole serials, so the time of day
        // is cut off the original first: 45382.99 is compared as 45382.
        if (date.isValid())
            QCOMPARE(platform::workbook::serialFromDate(date, date1904), std::floor(serial));
    }

    // The fixture was made with LibreOffice Calc 7.4 from an xlsx written by
    // WorkbookWriter (Devanagari text, numbers, a date, empty cells, a second
    // sheet made the active one), converted with
    //   soffice --headless --convert-to xls:"MS Excel 97" farmers.xlsx
    // It also holds TRUE in E4, which is not checked: libfreexl skips truth
    // values, so that cell reads as empty.
    void xlsFixture()
    {
        const QString fixture = QStringLiteral(WORKBOOK_FIXTURE_DIR "/farmers.xls");
        // Told by its content, whatever its name says.
        QVERIFY(QFile::copy(fixture, path("farmers.xlsx")));
        // The same bytes are opened under both names and must give the same result, so the format
        // check below also covers the copy with the `.xlsx` ending.
        for (const QString &file : {fixture, path("farmers.xlsx")}) {
            const Workbook book = Workbook::open(file);
            QCOMPARE(book.format(), Workbook::Format::Xls);
            QCOMPARE(book.sheetCount(), 2);
            QCOMPARE(book.sheet(0).name(), QStringLiteral("Farmers"));
            QCOMPARE(book.sheet(1).name(), QStringLiteral("दर"));
            QCOMPARE(book.activeSheetIndex(), 1);
            const auto &sheet = book.sheet(0);
            QCOMPARE(sheet.rowCount(), 4);
            QCOMPARE(sheet.columnCount(), 23);
            const QString mismatches =
                workbooktest::cellMismatches(sheet, {{"A1", QString("Farmer Name")},
                                                     {"B1", QString("Code")},
                                                     {"C1", QString("Joined")},
                                                     {"A2", QString("सीता देवी")},
                                                     {"B2", 7.0},
                                                     {"C2", 45382.0},
                                                     {"D2", -1234.5678},
                                                     {"E2", QVariant()},
                                                     {"W2", 101.0},
                                                     {"A3", QVariant()},
                                                     {"A4", QString("Gita")},
                                                     {"B4", 12.0}});
            QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
            // C2 holds 45382, which is 31 March 2024 in the 1900 system.
            QCOMPARE(book.toDate(sheet.cell(2, 3).toDouble()), QDate(2024, 3, 31));
            QCOMPARE(book.sheet(1).cell(2, 2), QVariant(32.5));
        }
    }
};

ORVANTA_TEST(TestWorkbook)
#include "tst_workbook.moc"
