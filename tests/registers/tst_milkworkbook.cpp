/*
 * Tests moving milk register entries to and from spreadsheets: export, import, the refusal of bad
 * sheets and the screen's buttons for both. Except where a test brings its own file, a sheet
 * starts as lists of cells from sheetRow and withCell, write turns them into a numbered .xlsx, and
 * the import's result text and the database tables are then compared. Each test runs between init
 * and cleanup on a started, signed-in desk, while the temporary directory and the file counter
 * last for the whole class. The screen tests queue their answers to dialogs before they click,
 * since the click runs the whole exchange.
 */
#include "registerfixture.h"

#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "registers/frmmilkregister.h"
#include "registers/milkregister.h"
#include "registers/milkworkbook.h"
#include "support/companydesk.h"
#include "support/queryplans.h"
#include "support/testmain.h"
#include "xlsxpackage.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using registertest::addFarmer;
using registertest::addLine;
using registertest::day;
using registertest::Line;
namespace wb = platform::workbook;

namespace {

using Cells = QVariantList; // columns 1 .. 18 of a sheet row

// A row of the exchange layout; the figures as numbers.
Cells sheetRow(const QVariant &date, const QVariant &code, const QVariant &name,
               const QVariant &qty = 10)
{
    // The cells not given as arguments are fixed, so two calls with the same arguments make equal
    // rows. rowsStoredAlready depends on that when it expects a row to be recognised as stored.
    return {date, "M", "BM", 3, code, name, qty, 4, 28, 8.5, 40, 5, 2, 0.4, 0.85, 300, 100, 400};
}

// Kept as doubles, not as text: holdsNoNumber looks at the type of the cell, and only a double
// makes write take the route through sheetData.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Takes the row by value, so the caller's row stays as it was. The column counts from 1 as on the
// sheet and must exist in the row: column 8 changes index 7.
Cells withCell(Cells row, int column, const QVariant &value)
{
    row[column - 1] = value;
    return row;
}

// Only cells of type double are looked at; the text "NaN" or an integer does not count. The first
// NaN or infinity ends the search.
bool holdsNoNumber(const QList<Cells> &rows)
{
    for (const Cells &row : rows)
        for (const QVariant &cell : row)
            if (cell.typeId() == QMetaType::Double && !std::isfinite(cell.toDouble()))
                return true;
    return false;
}

// The sheet as other programs write NaN and infinity into number cells,
// which our own writer refuses to do.
QByteArray sheetData(const QList<Cells> &rows)
{
    // Row numbers start at 1 with the first element, so the caller has to put the headings first
    // for the data to begin in row 2.
    QByteArray data;
    for (int r = 0; r < rows.size(); ++r) {
        const QByteArray number = QByteArray::number(r + 1);
        data += "<row r=\"" + number + "\">";
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant &cell = rows.at(r).at(c);
            // One letter per column is enough up to Z. The 18 columns of the layout end at R: 'A'
            // + 17.
            const QByteArray ref = "r=\"" + QByteArray(1, char('A' + c)) + number + "\"";
            // String literals passed to sheetRow become QString in the variant and go out as
            // inline text, escaped for XML. Anything else is written as a number.
            if (cell.typeId() == QMetaType::QString) {
                data += "<c " + ref + " t=\"inlineStr\"><is><t>" +
                        cell.toString().toHtmlEscaped().toUtf8() + "</t></is></c>";
                continue;
            }
            const double value = cell.toDouble();
            // 17 significant digits bring back exactly the same double when the text is read.
            // QByteArray::number is not used for NaN and infinity, so that the cell holds the
            // spellings the error messages quote, such as "-INF".
            const QByteArray text = std::isnan(value)   ? QByteArray("NaN")
                                    : std::isinf(value) ? QByteArray(value > 0 ? "INF" : "-INF")
                                                        : QByteArray::number(value, 'g', 17);
            data += "<c " + ref + "><v>" + text + "</v></c>";
        }
        data += "</row>";
    }
    return data;
}

} // namespace

class TestMilkWorkbook : public QObject
{
    Q_OBJECT

private slots:
    // Set once for all tests and taken back at the end, because the setting is global to the
    // workbook code. The program's path is a macro given by the build; olderWorkbook is the test
    // that opens an .xls.
    void initTestCase() { wb::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)}); }
    void cleanupTestCase() { wb::setXlsReader({}); }
    void init()
    {
        // The desk has to be started before its session is used. A failure here makes Qt Test skip
        // the test function itself.
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        QVERIFY(dir.isValid());
    }
    // Qt Test calls this after a failed test too, so the next init does not meet a desk still
    // running.
    void cleanup() { desk.finish(); }

    // What the register lists, written out and read back into an empty
    // file, lists the same again: every cell but the new ids.
    void exportThenImportGivesTheSameRows()
    {
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        // Counted after Ram Lal was added, so the comparison at the end sees only the accounts the
        // import adds.
        const int accounts = count("SELECT count(*) FROM Account");
        addLine(desk.db(), {.id = 1, .qty = 12.5, .fatKg = 0.5});
        // Differs from the first line in shift, milk type and figures, and has no account
        // (accountId 0), so the import has to add the farmer with code 31 itself.
        addLine(desk.db(), {.id = 2,
                            .date = day(6),
                            .vchNo = 4,
                            .shift = QStringLiteral("Evening"),
                            .milkType = QStringLiteral("Cow"),
                            .code = 31,
                            .name = QStringLiteral("सुरेश कुमार"),
                            .accountId = 0,
                            .qty = 7.25,
                            .fat = 3.75,
                            .amount = 290.125,
                            .fatAmt = 190.125});
        // Covers the whole month of the two lines and is used again after the import, so both
        // lists are read under the same conditions.
        const registers::RegisterFilter all{
            &registers::PurchaseKind, day(1), day(31), {}, {}, {}, {}};
        const QList<registers::RegisterLine> before = registers::ReadRegister(desk.db(), all);
        const QString file = dir.filePath(QStringLiteral("milk.xlsx"));
        registers::ExportMilkWorkbook(before, file);

        const wb::Workbook book = wb::Workbook::open(file);
        // Cells are addressed by row and column, both from 1, with the headings in row 1. The
        // comparisons as QVariant also check the type: the date is written as text, and shift and
        // milk type as their letters.
        QCOMPARE(book.activeSheet().cell(1, 18).toString(), QStringLiteral("Total Amt"));
        QCOMPARE(book.activeSheet().cell(2, 1), QVariant(QStringLiteral("05-03-2025")));
        QCOMPARE(book.activeSheet().cell(3, 2), QVariant(QStringLiteral("E")));
        QCOMPARE(book.activeSheet().cell(3, 3), QVariant(QStringLiteral("CM")));

        // With the entries still there the import would take the rows as stored already and leave
        // them out. The accounts stay, so Ram Lal is found again and only the farmer with code 31
        // is new.
        desk.db().execute(QStringLiteral("DELETE FROM Transaction1"));
        desk.db().execute(QStringLiteral("DELETE FROM Voucher"));
        const registers::MilkImport result =
            registers::ImportMilkWorkbook(desk.db(), file, QDateTime(day(7), QTime(9, 0)));
        QCOMPARE(result.stored, 2);
        QCOMPARE(registers::ImportResultText(result),
                 QStringLiteral("2 Entries successfully imported"));
        const QList<registers::RegisterLine> after = registers::ReadRegister(desk.db(), all);
        QCOMPARE(after.size(), 2);
        // mid(1) drops the first text of each line, the id, which is new after the import. Both
        // designs are compared, since each lists its own set of texts.
        for (int i = 0; i < 2; ++i) {
            for (auto design : {registers::Design::Plain, registers::Design::Detailed})
                QCOMPARE(registers::LineTexts(after.at(i), design).mid(1),
                         registers::LineTexts(before.at(i), design).mid(1));
        }
        // The farmer new to the file was added under his code and name.
        QCOMPARE(count("SELECT count(*) FROM Account WHERE PartyCode = 31 AND "
                       "AccountName = 'सुरेश कुमार'"),
                 1);
        QCOMPARE(count("SELECT count(*) FROM Account"), accounts + 1);
    }

    // Dates as text or as date cells, the shift and milk-type letters, a
    // farmer found whatever the case of his name, one new farmer for two
    // rows, and the data ending at the first empty date.
    void readingTheSheet()
    {
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        // The short rows leave columns 8 to 18 without cells, which is accepted. The unknown shift
        // "X" and the empty milk type of the third row come out as Morning and Buffalo. The empty
        // fourth row writes no cell in sheet row 5, so the valid row after it is not read and the
        // count is 3.
        const QString file =
            write({sheetRow("15-01-2020", 12, "RAM LAL"),
                   {wb::serialFromDate(QDate(2020, 3, 2)), "evening", "cow", 4, 40, "Gita", 5},
                   {"01/15/2020", "X", "", "", 40, "gita", 6},
                   {},
                   sheetRow("16-01-2020", 12, "Ram Lal")});
        const registers::MilkImport result =
            registers::ImportMilkWorkbook(desk.db(), file, QDateTime(day(7), QTime(9, 0)));
        QCOMPARE(result.read, 3);
        QCOMPARE(result.stored, 3);
        // The checks by index below expect voucher ids to rise in the order of the sheet's rows.
        const platform::RecordSet rs = desk.db().query(
            QStringLiteral("SELECT \"Date\", Shift, milktype, AccountID, Qty, AccountName FROM "
                           "Transaction1 ORDER BY VoucherID"));
        QCOMPARE(rs.at(0, u"Date").toString().left(10), QStringLiteral("2020-01-15"));
        QCOMPARE(rs.at(0, u"AccountID").toLongLong(), qint64(7));
        QCOMPARE(rs.at(1, u"Date").toString().left(10), QStringLiteral("2020-03-02"));
        QCOMPARE(rs.at(1, u"Shift").toString(), QStringLiteral("Evening"));
        QCOMPARE(rs.at(1, u"milktype").toString(), QStringLiteral("Cow"));
        QCOMPARE(rs.at(2, u"Date").toString().left(10), QStringLiteral("2020-01-15"));
        QCOMPARE(rs.at(2, u"Shift").toString(), QStringLiteral("Morning"));
        QCOMPARE(rs.at(2, u"milktype").toString(), QStringLiteral("Buffalo"));
        // "Gita" and "gita" under code 40 have to share one account, though the farmer was not
        // stored before this import.
        QCOMPARE(rs.at(2, u"AccountID").toLongLong(), rs.at(1, u"AccountID").toLongLong());
        QCOMPARE(count("SELECT count(*) FROM Account WHERE PartyCode = 40"), 1);
    }

    // The older workbook format, as a spreadsheet program saves it: a date as
    // text and one as a date cell, the shift and milk type in words.
    void olderWorkbook()
    {
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        // The import gets a copy in the temporary directory, so the fixture file itself is not
        // touched.
        const QString file = dir.filePath(QStringLiteral("milk.xls"));
        QVERIFY(QFile::copy(QStringLiteral(REGISTERS_FIXTURE_DIR "/milk_purchases.xls"), file));
        const registers::MilkImport result =
            registers::ImportMilkWorkbook(desk.db(), file, QDateTime(day(7), QTime(9, 0)));
        QCOMPARE(registers::ImportResultText(result),
                 QStringLiteral("2 Entries successfully imported"));
        const platform::RecordSet rs = desk.db().query(
            QStringLiteral("SELECT \"Date\", Shift, milktype, VchNo, AccountID, AccountName, Qty, "
                           "FatKG, Subtotal FROM Transaction1 ORDER BY VoucherID"));
        QCOMPARE(rs.recordCount(), 2);
        // Both rows carry the same day, one as text and one as a date cell, so the two ways of
        // reading a date have to agree.
        QCOMPARE(rs.at(0, u"Date").toString().left(10), QStringLiteral("2020-01-15"));
        QCOMPARE(rs.at(0, u"AccountID").toLongLong(), qint64(7));
        QCOMPARE(rs.at(0, u"Subtotal").toDouble(), 455.0);
        QCOMPARE(rs.at(1, u"Date").toString().left(10), QStringLiteral("2020-01-15"));
        QCOMPARE(rs.at(1, u"Shift").toString(), QStringLiteral("Evening"));
        QCOMPARE(rs.at(1, u"milktype").toString(), QStringLiteral("Cow"));
        QCOMPARE(rs.at(1, u"VchNo").toLongLong(), qint64(2));
        QCOMPARE(rs.at(1, u"AccountName").toString(), QStringLiteral("Sita Devi"));
        QCOMPARE(rs.at(1, u"Qty").toDouble(), 4.5);
        QCOMPARE(rs.at(1, u"FatKG").toDouble(), 0.189);
        QCOMPARE(count("SELECT count(*) FROM Account WHERE PartyCode = 31 AND "
                       "AccountName = 'Sita Devi'"),
                 1);
    }

    // A sheet with a heading row only stores nothing and says so.
    void headingsOnly()
    {
        // write with no rows still writes the heading row, so this is a valid workbook without
        // data and not an empty file.
        const registers::MilkImport result =
            registers::ImportMilkWorkbook(desk.db(), write({}), QDateTime(day(7), QTime(9, 0)));
        QCOMPARE(registers::ImportResultText(result),
                 QStringLiteral("0 Entries successfully imported"));
    }

    // A sheet with a bad row stores nothing: the rows to correct are named
    // by their sheet row, and no farmer is added.
    void badRowsStoreNothing_data()
    {
        QTest::addColumn<QList<Cells>>("rows");
        QTest::addColumn<QString>("message");
        // Message lines are separated by a carriage return. The row numbers in the messages are
        // those of the sheet: the first element of a list is row 2, below the headings.
        const QString nothing = QStringLiteral(
            "Nothing was imported: correct these rows of the sheet and import it again.\r");
        // The first row is good and brings a new farmer. It shows that one bad row also holds back
        // the good rows before it and their farmers.
        QTest::newRow("text in a number cell")
            << QList<Cells>{sheetRow("15-01-2020", 50, "New"),
                            sheetRow("15-01-2020", 12, "Ram Lal", "ten")}
            << nothing + "Row 3: Qty (Ltrs) \"ten\" is no number";
        QTest::newRow("a day the month does not have")
            << QList<Cells>{sheetRow("31-02-2020", 12, "Ram Lal")}
            << nothing + "Row 2: \"31-02-2020\" is no date";
        QTest::newRow("a month in words") << QList<Cells>{sheetRow("15-March-2020", 12, "Ram Lal")}
                                          << nothing + "Row 2: \"15-March-2020\" is no date";
        // The two spaces make this another name. Upper and lower case are ignored in the
        // comparison, as readingTheSheet shows, but spaces inside the name are not.
        QTest::newRow("a stored code under another name")
            << QList<Cells>{sheetRow("15-01-2020", 12, "Ram  Lal")}
            << nothing + "Row 2: the code 12 belongs to Ram Lal, not to Ram  Lal";
        // Neither name is stored yet: the first row to use a new code fixes its name, and the
        // later row is the one reported.
        QTest::newRow("one new code, two names")
            << QList<Cells>{sheetRow("15-01-2020", 50, "Mohan"),
                            sheetRow("15-01-2020", 50, "Sohan")}
            << nothing + "Row 3: the code 50 belongs to Mohan, not to Sohan";
        QTest::newRow("NaN litres") << QList<Cells>{sheetRow("15-01-2020", 12, "Ram Lal", NaN)}
                                    << nothing + "Row 2: Qty (Ltrs) \"NaN\" is no number";
        QTest::newRow("infinite litres") << QList<Cells>{sheetRow("15-01-2020", 50, "New"),
                                                         sheetRow("15-01-2020", 12, "Ram Lal", Inf)}
                                         << nothing + "Row 3: Qty (Ltrs) \"INF\" is no number";
        QTest::newRow("minus infinity of FAT")
            << QList<Cells>{withCell(sheetRow("15-01-2020", 12, "Ram Lal"), 8, -Inf)}
            << nothing + "Row 2: FAT % \"-INF\" is no number";
        // Column 18 is the last of the layout, so the number check has to reach the end of the
        // row.
        QTest::newRow("NaN amount")
            << QList<Cells>{withCell(sheetRow("15-01-2020", 12, "Ram Lal"), 18, NaN)}
            << nothing + "Row 2: Total Amt \"NaN\" is no number";
        QTest::newRow("NaN code") << QList<Cells>{sheetRow("15-01-2020", NaN, "Mohan")}
                                  << nothing + "Row 2: Code \"NaN\" is no number";
        QTest::newRow("NaN date") << QList<Cells>{sheetRow(NaN, 12, "Ram Lal")}
                                  << nothing + "Row 2: \"NaN\" is no date";
        QTest::newRow("no code") << QList<Cells>{sheetRow("15-01-2020", "", "Mohan")}
                                 << nothing + "Row 2: the code \"\" is no farmer code";
        // A name of blanks only counts as empty.
        QTest::newRow("no name") << QList<Cells>{sheetRow("15-01-2020", 50, " ")}
                                 << nothing + "Row 2: the farmer's name is empty";
        // The headings are not compared: a sheet of another layout fails on
        // its rows.
        QTest::newRow("another sheet's layout")
            << QList<Cells>{{"Ram Lal", 12, "Main Road"}, {"Sita", 13, "Station Road"}}
            << nothing + "Row 2: \"Ram Lal\" is no date\rRow 3: \"Sita\" is no date";
    }
    void badRowsStoreNothing()
    {
        QFETCH(QList<Cells>, rows);
        QFETCH(QString, message);
        // Code 12 has to be stored first, both for the case of a stored code under another name
        // and so that Ram Lal's rows fail only for the cell under test.
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        const int accounts = count("SELECT count(*) FROM Account");
        const registers::MilkImport result =
            registers::ImportMilkWorkbook(desk.db(), write(rows), QDateTime(day(7), QTime(9, 0)));
        QCOMPARE(registers::ImportResultText(result), message);
        QCOMPARE(result.stored, 0);
        // Vouchers and accounts are both counted, as a store begun and then stopped could leave
        // either behind.
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 0);
        QCOMPARE(count("SELECT count(*) FROM Account"), accounts);
    }

    // A row the file refuses when it is stored is left out with its farmer,
    // and named by its sheet row; the rows around it are stored, and a
    // farmer whose first row failed comes in with his next one.
    void aRowThatFailsToStore()
    {
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        // The trigger makes a failure that reading the sheet cannot foresee: 13 litres is a valid
        // number there, and only the insert is refused. RAISE(ABORT) undoes that one statement and
        // leaves an open transaction usable.
        desk.db().execute(QStringLiteral(
            "CREATE TRIGGER refuse13 BEFORE INSERT ON Transaction1 WHEN NEW.Qty = 13 BEGIN "
            "SELECT RAISE(ABORT, 'no 13 litres'); END"));
        const QString file =
            write({sheetRow("15-01-2020", 12, "Ram Lal"), sheetRow("15-01-2020", 60, "Mohan", 13),
                   sheetRow("16-01-2020", 60, "Mohan"), sheetRow("16-01-2020", 61, "Sohan")});
        const registers::MilkImport result =
            registers::ImportMilkWorkbook(desk.db(), file, QDateTime(day(7), QTime(9, 0)));
        QCOMPARE(result.stored, 3);
        QCOMPARE(result.failed.size(), 1);
        QCOMPARE(result.failed.first().row, 3);
        // Only the start is compared, because the reason for the failure follows "Row 3: ".
        QVERIFY(registers::ImportResultText(result).startsWith(QStringLiteral(
            "3 Entries successfully imported\rThese rows were not stored:\rRow 3: ")));
        QCOMPARE(count("SELECT count(*) FROM Transaction1"), 3);
        // Sheet row 3 failed and row 4 succeeded for the same new farmer, so there is one account:
        // neither none nor two.
        QCOMPARE(count("SELECT count(*) FROM Account WHERE PartyCode = 60"), 1);
        // The join proves that the stored entry points to the account that exists. An id kept from
        // the failed row would find no account and give 0.
        QCOMPARE(count("SELECT count(*) FROM Transaction1 t JOIN Account a ON a.AccountID = "
                       "t.AccountID AND a.PartyCode = 60"),
                 1);
        QCOMPARE(count("SELECT count(*) FROM Account WHERE PartyCode = 61"), 1);
    }

    // A sheet imported again after an import was cut off: the rows stored
    // already are counted, each stored entry answering for one row only,
    // and left out; the count seeks each farmer's day in an index.
    void rowsStoredAlready_data()
    {
        QTest::addColumn<QList<Cells>>("before");
        QTest::addColumn<QList<Cells>>("rows");
        QTest::addColumn<int>("alreadyStored");
        // Codes 12 and 13 are added by the test itself; 60 and 61 come into the file only through
        // an import.
        const Cells ram = sheetRow("15-01-2020", 12, "Ram Lal");
        const Cells mohan = sheetRow("15-01-2020", 60, "Mohan"); // new to the file at first
        const Cells ramNext = sheetRow("16-01-2020", 12, "Ram Lal");
        const Cells sohan = sheetRow("16-01-2020", 61, "Sohan");
        QTest::newRow("cut off after two of four rows")
            << QList<Cells>{ram, mohan} << QList<Cells>{ram, mohan, ramNext, sohan} << 2;
        QTest::newRow("imported whole before")
            << QList<Cells>{ram, mohan} << QList<Cells>{ram, mohan} << 2;
        // The stored entry is used up by the first of the two equal rows, so the second counts as
        // new: 1 left out, 2 stored, 3 entries in the end.
        QTest::newRow("a pour twice on the sheet, stored once")
            << QList<Cells>{ram} << QList<Cells>{ram, ram, ramNext} << 1;
        // This case and the four after it each change one part of what makes a row the same:
        // litres, shift, number, day or farmer. A change in any one of them has to give 0.
        QTest::newRow("other litres")
            << QList<Cells>{ram} << QList<Cells>{sheetRow("15-01-2020", 12, "Ram Lal", 11)} << 0;
        QTest::newRow("another shift")
            << QList<Cells>{ram} << QList<Cells>{withCell(ram, 2, "E")} << 0;
        QTest::newRow("another number")
            << QList<Cells>{ram} << QList<Cells>{withCell(ram, 4, 4)} << 0;
        QTest::newRow("another day")
            << QList<Cells>{ram} << QList<Cells>{withCell(ram, 1, "16-01-2020")} << 0;
        QTest::newRow("another farmer")
            << QList<Cells>{ram} << QList<Cells>{sheetRow("15-01-2020", 13, "Gita")} << 0;
    }
    void rowsStoredAlready()
    {
        QFETCH(QList<Cells>, before);
        QFETCH(QList<Cells>, rows);
        QFETCH(int, alreadyStored);
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        addFarmer(desk.db(), 8, 13, QStringLiteral("Gita"));
        const QDateTime now(day(7), QTime(9, 0));
        // The size is cast because QCOMPARE needs both sides to be of one type.
        QCOMPARE(registers::ImportMilkWorkbook(desk.db(), write(before), now).stored,
                 int(before.size()));

        // Started after the first import, so that import's statements are not in the log.
        testsupport::StatementLog log(desk.db());
        // Reading and storing are called apart here, so that the count and its query can be
        // checked before anything new is stored.
        const registers::MilkSheet sheet = registers::ReadMilkWorkbook(desk.db(), write(rows));
        QCOMPARE(sheet.alreadyStored, alreadyStored);
        // Picks the counting statement by its start and the litres column in it. Just one is
        // expected, for the sheet of four rows as well.
        const QStringList counts =
            log.statements().filter(QRegularExpression(QStringLiteral("^SELECT count.*Qty")));
        QCOMPARE(counts.size(), 1);
        // SQLite's plan says SEARCH with an index where it seeks, and SCAN where it would go
        // through the whole table.
        const QString plan = testsupport::queryPlan(desk.db(), counts.first()).join(u'\n');
        QVERIFY2(plan.contains(QStringLiteral("SEARCH Transaction1 USING INDEX")),
                 qPrintable(plan));

        // Stores the sheet as read above, without opening the file again, so the rows skipped have
        // to be those counted in reading.
        const registers::MilkImport result = registers::StoreMilkSheet(desk.db(), sheet, now);
        QCOMPARE(result.skipped, alreadyStored);
        QCOMPARE(result.stored, int(rows.size()) - alreadyStored);
        // For the import cut off: 2 entries before plus 4 rows less 2 stored already makes 4.
        QCOMPARE(count("SELECT count(*) FROM Transaction1"),
                 int(before.size() + rows.size()) - alreadyStored);
        // Mohan is on the sheet only where the first import had two rows. He then has one account,
        // not a second one from the import after it.
        QCOMPARE(count("SELECT count(*) FROM Account WHERE PartyCode = 60"),
                 int(before.size() > 1));
        if (alreadyStored > 0)
            QVERIFY(registers::ImportResultText(result).endsWith(
                QStringLiteral(" Entries successfully imported\r%1 rows stored already were left "
                               "out")
                    .arg(alreadyStored)));
    }

    // The screen asks before it imports a sheet whose rows are partly
    // stored, naming how many: Yes leaves them out, No imports nothing.
    void screenAsksBeforeStoringRowsTwice_data()
    {
        // entries is the number in the table at the end: 1 stored before plus the 2 new rows makes
        // 3, or just the 1 when the import is stopped.
        QTest::addColumn<bool>("leaveOut");
        QTest::addColumn<int>("entries");
        QTest::newRow("leave them out") << true << 3;
        QTest::newRow("stop") << false << 1;
    }
    void screenAsksBeforeStoringRowsTwice()
    {
        QFETCH(bool, leaveOut);
        QFETCH(int, entries);
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        const Cells ram = sheetRow("15-01-2020", 12, "Ram Lal");
        registers::ImportMilkWorkbook(desk.db(), write({ram}), QDateTime(day(7), QTime(9, 0)));
        const QString file = write(
            {ram, sheetRow("16-01-2020", 12, "Ram Lal"), sheetRow("17-01-2020", 12, "Ram Lal")});
        frmMilkPurchaseRegister screen(desk.session());
        // The screen lives on the stack, so Qt must not delete it when it is closed.
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(testsupport::showActive(&screen));

        // The order is that of the screen: the file dialog, the question whether to import, then
        // the one about stored rows. They have to be queued before the click, which returns only
        // when the import is over.
        desk.desktop().answerFile(file);
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().answer(leaveOut ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
        // The result box appears only if the import goes on; after No there is none to expect.
        if (leaveOut)
            desk.desktop().expectBox();
        screen.findChild<QPushButton *>(QStringLiteral("cmdImport"))->click();
        const auto boxes = desk.desktop().boxes();
        QCOMPARE(boxes.size(), leaveOut ? 3 : 2);
        QCOMPARE(boxes.at(1).title, QStringLiteral("Rows Already Stored"));
        QCOMPARE(boxes.at(1).text,
                 QStringLiteral("1 of the 3 rows of this sheet are stored already (the same "
                                "date, shift, number, farmer and litres), as after an import "
                                "that was cut off.\r\rLeave those rows out and import the "
                                "other 2?"));
        if (leaveOut)
            QCOMPARE(boxes.last().text, QStringLiteral("2 Entries successfully imported\r1 rows "
                                                       "stored already were left out"));
        QCOMPARE(count("SELECT count(*) FROM Transaction1"), entries);
        screen.close();
    }

    // The suffix says .xlsx but the content is plain text. The failure has to reach the caller as
    // an exception, not as a result with 0 entries.
    void notAWorkbook()
    {
        const QString file = dir.filePath(QStringLiteral("notes.xlsx"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("EntryDate,Shift\n");
        text.close();
        QVERIFY_THROWS_EXCEPTION(wb::WorkbookError,
                                 registers::ImportMilkWorkbook(desk.db(), file, QDateTime()));
    }

    // The screen: export of the listed lines to the chosen file, then the
    // import after "Confirm Fetch", which lists again.
    void screenExportAndImport()
    {
        addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"));
        // Dated today so that the screen lists the line with the dates it opens with.
        addLine(desk.db(), {.id = 1, .date = QDate::currentDate()});
        frmMilkPurchaseRegister screen(desk.session());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(testsupport::showActive(&screen));
        QCOMPARE(screen.lines().size(), 1);

        // The name is given without a suffix; the export adds .xlsx, and opens the file when it is
        // written.
        desk.desktop().answerFile(dir.filePath(QStringLiteral("out")));
        screen.findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
        const QString file = dir.filePath(QStringLiteral("out.xlsx"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(desk.desktop().openedUrls().last(), QUrl::fromLocalFile(file));

        // The stored line changed since, so the sheet's row is not stored yet.
        desk.db().execute(QStringLiteral("UPDATE Transaction1 SET Qty = 11"));
        // One Yes is enough here: the changed litres make the sheet's row a new one, so the
        // question about stored rows does not come.
        desk.desktop().answerFile(file);
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        screen.findChild<QPushButton *>(QStringLiteral("cmdImport"))->click();
        const auto boxes = desk.desktop().boxes();
        // Counted from the end, so that boxes shown during the export make no difference.
        QCOMPARE(boxes.at(boxes.size() - 2).title, QStringLiteral("Confirm Fetch"));
        QCOMPARE(boxes.last().text, QStringLiteral("1 Entries successfully imported"));
        // The changed line with 11 litres and the imported one stand side by side, and the screen
        // has listed again without being asked.
        QCOMPARE(screen.lines().size(), 2);
        screen.close();
    }

private:
    // Writes the rows below a heading row into a new file and returns its path. Rows with NaN or
    // infinity are packed as raw XML, the others go through the workbook writer. The counter gives
    // each call its own name, in1.xlsx, in2.xlsx and so on, as tests write several files into one
    // directory.
    QString write(const QList<Cells> &rows)
    {
        const QString file = dir.filePath(QStringLiteral("in%1.xlsx").arg(++written));
        if (holdsNoNumber(rows)) {
            // sheetData adds no headings of its own, so they are put in front here to keep the
            // data starting in row 2 on both routes.
            Cells headings;
            for (const QString &heading : registers::MilkWorkbookHeadings())
                headings << heading;
            workbooktest::Package package;
            package.sheetData = {sheetData(QList<Cells>{headings} + rows)};
            // QVERIFY returns without a value when it fails, which a function returning QString
            // does not allow, hence the lambda. A failure marks the test as failed but leaves only
            // the lambda, and the path is still returned.
            [&] { QVERIFY(workbooktest::writeZip(file, workbooktest::packageParts(package))); }();
            return file;
        }
        wb::WorkbookWriter writer(file);
        const int sheet = writer.addSheet();
        writer.writeHeaderRow(sheet, 1, registers::MilkWorkbookHeadings());
        // Index 0 goes to row 2, below the headings, and columns count from 1. An empty list of
        // cells writes nothing and so leaves an empty row.
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                writer.writeValue(sheet, r + 2, c + 1, rows.at(r).at(c));
        }
        [&] { QVERIFY2(writer.close(), qPrintable(writer.errorString())); }();
        return file;
    }
    // For queries giving a single number. The SQL is taken as UTF-8 because one test looks for a
    // name in Devanagari.
    int count(const char *sql) const { return desk.db().scalar(QString::fromUtf8(sql)).toInt(); }

    testsupport::CompanyDesk desk;
    QTemporaryDir dir;
    // Not reset between tests, because the directory is not emptied between them either.
    int written = 0;
};

// The .moc file has to be included below because the Q_OBJECT class is declared in a .cpp and not
// in a header.
ORVANTA_TEST(TestMilkWorkbook)
#include "tst_milkworkbook.moc"
