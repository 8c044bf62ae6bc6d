// The farmer workbook: export and import round trips, the matching of rows
// to farmers, the rows left out, an import that fails half-way, the files
// refused, `.xls` through the reading program, and the import's boxes.

#include "data/texthelpers.h"
#include "masters/farmerworkbook.h"
#include "masters/farmerworkbookscreen.h"
#include "platform/db/dberror.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "support/companydesk.h"
#include "support/testmain.h"
#include "xlsxpackage.h"

#include <QFile>
#include <QTest>

using namespace masters;
using platform::workbook::Workbook;
using platform::workbook::WorkbookCancelled;
using platform::workbook::WorkbookError;
using platform::workbook::WorkbookWriter;

namespace {

using Rows = QList<QVariantList>;

// The first flag is the right to add farmers and the second the right to change stored ones, the
// order in which `rights()` builds its own. Tests that are not about rights pass this, so no row
// of theirs is left out for want of one.
const FarmerRights AllRights{true, true};

// A farmer row of the sheet: name, code and id; the other columns empty.
QVariantList farmerRow(const QVariant &name, const QVariant &code, const QVariant &id = {})
{
    // Indexes here count from 0 and sheet columns from 1, so row[22] is column 23, which holds the
    // id. Cells not set stay invalid variants and stand for empty cells.
    QVariantList row(23);
    row[0] = name;
    row[1] = code;
    row[22] = id;
    return row;
}

// The <sheetData> rows of a hand-made farmer sheet: the headings, then the
// given rows of inline texts (column letter and text).
QByteArray farmerSheetData(const QList<QList<QPair<QByteArray, QByteArray>>> &rows)
{
    // The text goes into the XML unescaped, so a caller must not pass a bare "&" or "<" unless it
    // means them as markup.
    const auto cell = [](const QByteArray &ref, const QByteArray &text) -> QByteArray {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    QByteArray xml = "<row r=\"1\">";
    // A column reference is made from a single letter, so this holds for at most 26 headings. The
    // id column 23 has no heading; a row that wants one would name it "W".
    for (int c = 0; c < FarmerWorkbookHeadings().size(); ++c)
        xml += cell(QByteArray(1, char('A' + c)) + "1", FarmerWorkbookHeadings().at(c).toUtf8());
    xml += "</row>";
    for (int r = 0; r < rows.size(); ++r) {
        // Row 1 holds the headings, so rows.at(0) becomes sheet row 2. The row numbers in the
        // expected messages count the same way.
        const QByteArray number = QByteArray::number(r + 2);
        xml += "<row r=\"" + number + "\">";
        for (const auto &[column, text] : rows.at(r))
            xml += cell(column + number, text);
        xml += "</row>";
    }
    return xml;
}

} // namespace

// Each test gets a freshly started company with an empty Account table from `init()`, writes a
// workbook into that company's folder, imports it, and then compares the result, the message and
// the table. The tests share the helpers but no data, so they can run singly or in any order.
class TestFarmerWorkbook : public QObject
{
    Q_OBJECT

private:
    // Started by `init()` and finished by `cleanup()` around each test, so `db()` and `path()` may
    // be used only between the two.
    testsupport::CompanyDesk m_desk;

    const platform::Database &db() const { return m_desk.db(); }
    QString path(const QString &name) const { return m_desk.folder().filePath(name); }

    // Batti is stored as 1 on purpose. An import writes 0 to the rows it stores, so a farmer still
    // showing 1 afterwards was not touched.
    void addFarmer(qint64 id, const QVariant &code, const QString &name) const
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                                    "Batti) VALUES (?, ?, ?, 1)"),
                     {id, code, name});
    }

    // Every farmer, every column, in id order: what an import must keep or
    // change.
    QList<QVariantList> accounts() const
    {
        // The fixed order lets two snapshots be compared row by row with a plain ==, and SELECT *
        // makes a change in any column count.
        return db().query(QStringLiteral("SELECT * FROM Account ORDER BY AccountID")).rows();
    }

    // Writes the headings to row 1 and the given rows below them, and returns the file's path, or
    // an empty text when the file could not be finished. Callers check for the empty text first,
    // so a failed write is not taken for a failed import. Other headings can be passed to make a
    // sheet the import must refuse.
    QString writeSheet(const QString &name, const Rows &rows,
                       const QStringList &headings = FarmerWorkbookHeadings()) const
    {
        WorkbookWriter writer(path(name));
        const int sheet = writer.addSheet();
        writer.writeHeaderRow(sheet, 1, headings);
        // The writer counts rows and columns from 1 and row 1 is taken, so rows[0][22], the first
        // farmer's id, lands at row 2, column 23.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                writer.writeValue(sheet, r + 2, c + 1, rows.at(r).at(c));
        return writer.close() ? path(name) : QString();
    }

    // Returns the text of the refusal, or "(imported)" when there was none, which matches no
    // expected message. Only WorkbookError is caught: a database error leaves this method and
    // fails the test instead of passing for a refused file.
    QString importError(const QString &file) const
    {
        try {
            ImportFarmerWorkbook(db(), file, 100, AllRights);
        } catch (const WorkbookError &error) {
            return error.message();
        }
        return QStringLiteral("(imported)");
    }

private slots:
    // Needed by the two tests that open an `.xls`, the damaged one among the refused files and
    // `xlsImport()`. The setting is global to the process, so it is made once and cleared again
    // when all tests are done.
    void initTestCase() { platform::workbook::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)}); }
    void cleanupTestCase() { platform::workbook::setXlsReader({}); }

    void init()
    {
        QVERIFY(m_desk.start());
        // Without the template's fixed accounts, which have no code and so
        // would be left out of every import of an export.
        db().execute(QStringLiteral("DELETE FROM Account"));
    }
    void cleanup() { m_desk.finish(); }

    // The export's layout, and its import leaves every farmer as it was.
    void exportThenImport()
    {
        // Ids and names run in opposite orders (40 Shyam, 41 Ram), so the row order checked below
        // can come from sorting by name but not from sorting by id.
        addFarmer(40, 12.5, QStringLiteral("Shyam"));
        addFarmer(41, 3, QStringLiteral("Ram"));
        // The values cover what a round trip could bend: a negative amount with a fraction, a
        // mobile number that is text made of digits, a number column, and texts with and without a
        // space.
        db().execute(QStringLiteral(
            "UPDATE Account SET OPBal = -250.5, Mobile = '9876543210', City = 'Rampur', "
            "ON1 = 42, OT1 = 'Ltr', OT16 = 'ID 7' WHERE AccountID = 41"));
        // What an import writes to every row: no Nulls, Batti 0.
        modVoucherModify::FixNulls(db(), QStringLiteral("Account"));
        db().execute(QStringLiteral("UPDATE Account SET Batti = 0"));
        // The snapshot has to follow the two changes above. Taken earlier, it would hold the 1
        // that `addFarmer()` puts into Batti and differ from the table after the import.
        const auto before = accounts();

        ExportFarmerWorkbook(db(), path("farmers.xlsx"));
        const Workbook book = Workbook::open(path("farmers.xlsx"));
        const auto &sheet = book.activeSheet();
        QCOMPARE(sheet.columnCount(), 23);
        for (int c = 1; c <= 22; ++c)
            QCOMPARE(sheet.cell(1, c).toString(), FarmerWorkbookHeadings().at(c - 1));
        // The id column carries no heading although its cells are filled, which is why the sheet
        // has 23 columns for 22 headings.
        QVERIFY(!sheet.cell(1, 23).isValid());
        // By name: Ram before Shyam; the id in column 23.
        QCOMPARE(sheet.cell(2, 1), QVariant(QStringLiteral("Ram")));
        // Numbers come back from a sheet as doubles, so the id 41 is compared as 41.0.
        QCOMPARE(sheet.cell(2, 23), QVariant(41.0));
        QCOMPARE(sheet.cell(2, 4), QVariant(-250.5));
        QCOMPARE(sheet.cell(3, 2), QVariant(12.5));

        // The count of 10 is larger than the two rows there are. Both rows find their own farmer
        // again, so nothing is added and the snapshot still fits.
        const FarmerImport result = ImportFarmerWorkbook(db(), path("farmers.xlsx"), 10, AllRights);
        QCOMPARE(result.stored, 2);
        QCOMPARE(accounts(), before);
    }

    // How cells become values: the cleaned name, number values of texts,
    // numbers and dates reaching text columns as their text, empty cells
    // ending as empty texts.
    void cellsAsStored()
    {
        // The name is trimmed and loses its apostrophe and square brackets, giving "Rams Dairy".
        // The code " 7 " is text with spaces and must be stored as the number 7.
        QVariantList row = farmerRow(QStringLiteral("  Ram's [Dairy] "), QStringLiteral(" 7 "));
        row[3] = QStringLiteral("1,500");  // opening balance: only what precedes the comma
        // The number must arrive in the text column as all ten digits, without an exponent or a
        // decimal point.
        row[4] = 9876543210.0;             // mobile as a number
        // Exponents count in number texts: -2.5e1 is -25.
        row[8] = QStringLiteral("-2.5e1"); // CM rate
        row[13] = 45382.0;                 // a date typed into the village
        // A text with no number in front ends as 0 in a number column.
        row[14] = QStringLiteral("abc");   // age
        QVERIFY(!writeSheet(QStringLiteral("cells.xlsx"), {row}).isEmpty());

        QCOMPARE(ImportFarmerWorkbook(db(), path("cells.xlsx"), 5, AllRights).stored, 1);
        // The columns are selected in the order of the expected list below. The table was empty,
        // so the new farmer gets AccountID 1.
        const auto rs = db().query(QStringLiteral(
            "SELECT AccountID, AccountName, PartyCode, OPBal, Mobile, ON2, City, ON5, Address, "
            "Batti, typeof(PartyCode) FROM Account"));
        QCOMPARE(rs.recordCount(), 1);
        const QVariantList expected{1,
                                    QStringLiteral("Rams Dairy"),
                                    7,
                                    1.0,
                                    QStringLiteral("9876543210"),
                                    -25.0,
                                    QStringLiteral("45382"),
                                    0.0,
                                    QStringLiteral(""),
                                    0,
                                    QStringLiteral("integer")};
        // Both sides are compared as text, so 1.0 and 1 are equal here. That PartyCode is stored
        // as a number and not as text is shown by the typeof column instead.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(rs.rows().at(0).at(i).toString(), expected.at(i).toString());
    }

    // Each row against farmers A (id 10, code 5) and B (id 11, code 6).
    void matching_data()
    {
        // The two cells are variants so that one column of test data can hold a number, a text or
        // an empty cell.
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("id");
        // AccountID and PartyCode of the row named "New" afterwards, or -1
        // when none has that name; and the message's tail.
        QTest::addColumn<qint64>("storedId");
        // Read only when the row is stored; the rows left out give 0.0 just to fill the column.
        QTest::addColumn<double>("storedCode");
        QTest::addColumn<QString>("left");
        const QString none;
        // The sheet has a single farmer row, directly under the headings, so the row listed is
        // always 2.
        const QString notNumber =
            QStringLiteral("\n\nRows left out, their code is not a number: 2");
        const QString other = QStringLiteral("\n\nRows left out, column 23 names another farmer "
                                             "than the one holding their code: 2");
        QTest::newRow("id and code of A") << QVariant(5.0) << QVariant(10.0) << 10LL << 5.0 << none;
        QTest::newRow("code of A, no id") << QVariant(5.0) << QVariant() << 10LL << 5.0 << none;
        QTest::newRow("code of A as text") << QVariant(" 5 ") << QVariant() << 10LL << 5.0 << none;
        // An id that no farmer has does not stand in the way: code 6 finds B, and B (id 11) is the
        // one renamed.
        QTest::newRow("unknown id, code of B")
            << QVariant(6.0) << QVariant(99.0) << 11LL << 6.0 << none;
        // The code reads as 12, which no farmer holds. The row therefore becomes a new farmer with
        // the next id after 11, even though column 23 names A. A is neither renamed nor given the
        // new code.
        QTest::newRow("new code, stored as its number")
            << QVariant(QStringLiteral("12 A")) << QVariant(10.0) << 12LL << 12.0 << none;
        QTest::newRow("code not a number")
            << QVariant(QStringLiteral("abc")) << QVariant() << -1LL << 0.0 << notNumber;
        // 0 is treated as no code, the same as an empty cell or a text without a number.
        QTest::newRow("code 0") << QVariant(0.0) << QVariant() << -1LL << 0.0 << notNumber;
        QTest::newRow("empty code") << QVariant() << QVariant() << -1LL << 0.0 << notNumber;
        // Here both keys are known but point to different farmers, A by id and B by code. Storing
        // under either could overwrite the wrong farmer, so the row is left out.
        QTest::newRow("id of A, code of B")
            << QVariant(6.0) << QVariant(10.0) << -1LL << 0.0 << other;
    }
    // The sheet's row is always named "New", a name neither farmer has, so one query finds it
    // whether it changed a stored farmer or became a new one.
    void matching()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, id);
        QFETCH(qint64, storedId);
        QFETCH(double, storedCode);
        QFETCH(QString, left);
        addFarmer(10, 5, QStringLiteral("A"));
        addFarmer(11, 6, QStringLiteral("B"));

        QVERIFY(!writeSheet(QStringLiteral("m.xlsx"), {farmerRow(QStringLiteral("New"), code, id)})
                     .isEmpty());
        const FarmerImport result = ImportFarmerWorkbook(db(), path("m.xlsx"), 1, AllRights);
        // With a count of 1 the message starts "1 of 1" for a stored row and "0 of 1" for one left
        // out, followed by the list of rows left out, if there is one.
        QCOMPARE(ImportResultText(result, QStringLiteral("1")),
                 QString::number(storedId < 0 ? 0 : 1) +
                     QStringLiteral(" of 1 records successfully fetched") + left);
        const auto rs = db().query(
            QStringLiteral("SELECT AccountID, PartyCode, Batti FROM Account WHERE AccountName = ?"),
            {QStringLiteral("New")});
        // For a row left out, it is not enough that "New" is missing: both farmers must still
        // carry the Batti of 1 they were added with.
        if (storedId < 0) {
            QVERIFY(rs.isEmpty());
            QCOMPARE(
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE Batti = 1")).toInt(),
                2);
            return;
        }
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(0).toLongLong(), storedId);
        QCOMPARE(rs.value(1).toDouble(), storedCode);
        QCOMPARE(rs.value(2).toInt(), 0);
    }

    // The reading stops at the first empty name and after the count.
    void rowsRead_data()
    {
        // The count is text, as the screen passes it on. `ImportPasses()` drops the fraction, so
        // "2.9" allows 2 rows, and makes "abc" 0, which reads none.
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("estimate");
        QTest::newRow("to the gap") << QStringLiteral("20") << 3 << QStringLiteral("0.01");
        QTest::newRow("fewer than the rows") << QStringLiteral("2.9") << 2 << QStringLiteral("0");
        QTest::newRow("thousands") << QStringLiteral("600") << 3 << QStringLiteral("0.1");
        QTest::newRow("nothing") << QStringLiteral("abc") << 0 << QStringLiteral("0");
    }
    void rowsRead()
    {
        QFETCH(QString, count);
        QFETCH(int, stored);
        QFETCH(QString, estimate);
        Rows rows;
        // F1 to F3 stand in rows 2 to 4 and row 5 has no name, so the counts 20 and 600 both store
        // 3. F5 to F9 below the gap are never reached, though each has a name and a code.
        for (int i = 1; i <= 9; ++i)
            rows << farmerRow(i == 4 ? QVariant() : QVariant(QStringLiteral("F%1").arg(i)),
                              double(i));
        QVERIFY(!writeSheet(QStringLiteral("gap.xlsx"), rows).isEmpty());
        const qint64 passes = ImportPasses(count);
        // For the count of 20 the estimate is asked for 30 instead, so the expected "0.01" belongs
        // to 30.
        QCOMPARE(ImportEstimate(passes == 20 ? 30 : passes), estimate);
        QCOMPARE(ImportFarmerWorkbook(db(), path("gap.xlsx"), passes, AllRights).stored, stored);
        // The table was empty before, so its size must equal the number reported as stored.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toInt(), stored);
    }

    // A row the database refuses ends the import with nothing of it kept,
    // the farmers that were there unchanged, and no Null repaired.
    void failureLeavesAllAsItWas()
    {
        addFarmer(10, 5, QStringLiteral("A"));
        // The trigger makes the database itself refuse one insert, which the import's own checks
        // on the row cannot foresee.
        db().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Account WHEN NEW.AccountName = 'Boom' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const auto before = accounts();
        // By the time row 4 fails, row 2 has changed A and row 3 has added C, so the rollback has
        // both a change and an insert to undo. D stands after the failing row.
        QVERIFY(!writeSheet(QStringLiteral("boom.xlsx"),
                            {farmerRow(QStringLiteral("A again"), 5.0, 10.0),
                             farmerRow(QStringLiteral("C"), 7.0),
                             farmerRow(QStringLiteral("Boom"), 8.0),
                             farmerRow(QStringLiteral("D"), 9.0)})
                     .isEmpty());
        try {
            ImportFarmerWorkbook(db(), path("boom.xlsx"), 10, AllRights);
            QFAIL("the import went through");
        } catch (const platform::DbError &error) {
            // The error must name the sheet row, headings counted: "Boom" is the third farmer row
            // and so row 4.
            QVERIFY2(error.description().startsWith(QStringLiteral("Row 4: ")),
                     qPrintable(error.description()));
        }
        QCOMPARE(accounts(), before);
    }

    // Files refused before anything is written.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a workbook") << "text"
                                        << "The file is not a workbook.";
        QTest::newRow("empty sheet") << "empty"
                                     << "The workbook is not a farmer list: row 1 of its sheet "
                                        "\"Sheet1\" should carry the headings of the address "
                                        "book's export, and column 1 should be headed \"Farmer "
                                        "Name\".";
        QTest::newRow("another layout")
            << "headings"
            << "The workbook is not a farmer list: row 1 of its sheet \"Sheet1\" "
               "should carry the headings of the address book's export, and column "
               "3 should be headed \"Name In Regional Language\".";
        QTest::newRow("damaged xls") << "damaged"
                                     << "The workbook is damaged";
    }
    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Gives the comparison at the end a farmer that a wrongly accepted file could change.
        addFarmer(10, 5, QStringLiteral("A"));
        const auto before = accounts();
        QString file = path("in.xlsx");
        if (kind == QLatin1String("text")) {
            // The name ends in `.xlsx` and the text looks like a farmer list, so the refusal has
            // to come from the content. The file is closed when f leaves this block, before the
            // import opens it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Farmer Name,Code\nRam,5\n");
        } else if (kind == QLatin1String("empty")) {
            // The sheet exists but has no cells, so the very first heading is the one reported
            // missing.
            WorkbookWriter writer(file);
            writer.addSheet();
            QVERIFY(writer.close());
        } else if (kind == QLatin1String("headings")) {
            QStringList headings = FarmerWorkbookHeadings();
            // Index 2 is column 3, the column the expected message names. Columns 1 and 2 keep
            // their right headings, so the check must go past them.
            headings[2] = QStringLiteral("Joined");
            QVERIFY(!writeSheet(QStringLiteral("in.xlsx"), {farmerRow(QStringLiteral("Ram"), 5.0)},
                                headings)
                         .isEmpty());
        } else {
            QFile in(QStringLiteral(FARMER_FIXTURE_DIR "/farmers.xls"));
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray bytes = in.readAll();
            // The first eight bytes stay, so the file still begins like a real `.xls`; after them
            // every third byte is overwritten with seven times its position, cut to one byte. Byte
            // 8 becomes 56, and byte 38 becomes 266 - 256 = 10. The damage is therefore the same
            // on each run.
            for (qsizetype at = 8; at < bytes.size(); at += 3)
                bytes[at] = char(at * 7);
            file = path("in.xls");
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        // Only the start of the message is compared, as the one for the damaged `.xls` goes on
        // after the expected words.
        QVERIFY2(importError(file).startsWith(message), qPrintable(importError(file)));
        QCOMPARE(accounts(), before);
    }

    // Workbooks made to hurt: refused whole, or the row left out, and in
    // either case nothing else changed. Rows past the count asked are not
    // read at all.
    void hostileWorkbooks_data()
    {
        // Either the rows for a sheet's data or, when it begins with "<?xml", the whole sheet
        // part. `hostileWorkbooks()` tells them apart by that start.
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("count");
        // The refusal's text, or the result message.
        QTest::addColumn<QString>("outcome");
        const QByteArray good = farmerSheetData({{{"A", "Gita"}, {"B", "4"}}});

        // The sheet part whole, with a document type of its own.
        QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"" +
                            QByteArray(4000, 'a') + "\">]><worksheet><sheetData>" + good +
                            "</sheetData></worksheet>";
        // A few thousand bytes in the file would grow to 1000 × 4000, or four million characters,
        // if the entity were expanded. The refusal is for the document type itself, whatever its
        // entities would yield.
        entity.replace("Gita", QByteArray("&a;").repeated(1000));
        QTest::newRow("one entity named a thousand times")
            << entity << "5"
            << "The workbook is damaged: xl/worksheets/sheet1.xml holds a document type "
               "declaration, which no workbook has.";
        QByteArray hugeName = good;
        // 40000 characters is above the 32767 a cell can hold. This refuses the whole file,
        // whereas a text that fits a cell but not its column costs only its row, as in the next
        // case.
        hugeName.replace("Gita", QByteArray(40000, 'g'));
        QTest::newRow("a name longer than a cell holds")
            << hugeName << "5"
            << "The workbook is damaged: xl/worksheets/sheet1.xml at A2 holds a text of more "
               "than 32767 characters, more than a cell can hold.";
        // Row 2 has a name one character over the limit of 255 and row 3 has 300 characters in
        // column M, so both are left out. Row 4 is stored in spite of 1000 characters in column F,
        // so that column does not cause a row to be left out.
        QTest::newRow("texts longer than their columns hold")
            << farmerSheetData({{{"A", QByteArray(256, 'g')}, {"B", "4"}},
                                {{"A", "Sita"}, {"B", "5"}, {"M", QByteArray(300, 'x')}},
                                {{"A", "Rani"}, {"B", "6"}, {"F", QByteArray(1000, 'p')}}})
            << "3"
            << "1 of 3 records successfully fetched\n\nRows left out, a text is longer than "
               "255 characters: 2, 3";
        // The two farmers fill the count of 2, so the bad cell in row 9 must neither refuse the
        // file nor show in the message.
        QTest::newRow("damage past the rows asked for is never read")
            << farmerSheetData({{{"A", "Gita"}, {"B", "4"}}, {{"A", "Sita"}, {"B", "5"}}}) +
                   "<row r=\"9\"><c r=\"A9\"><v>not a number</v></c></row>"
            << "2"
            << "2 of 2 records successfully fetched";
    }
    void hostileWorkbooks()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, count);
        QFETCH(QString, outcome);
        addFarmer(10, 5, QStringLiteral("A"));
        const auto before = accounts();
        workbooktest::Package package;
        const bool wholePart = sheet.startsWith("<?xml");
        package.sheetData = {wholePart ? QByteArray() : sheet};
        auto parts = workbooktest::packageParts(package);
        // Sheet data alone is wrapped by the package helper. A whole part has to replace the
        // finished sheet1.xml, since its document type stands before the root element.
        if (wholePart)
            parts =
                workbooktest::withPart(parts, QStringLiteral("xl/worksheets/sheet1.xml"), sheet);
        QVERIFY(workbooktest::writeZip(path("hostile.xlsx"), parts));
        // The expected text itself decides the path: a result message means the import has to run
        // through, anything else is a refusal. The count matters only on the first path, as
        // `importError()` always asks for 100 rows.
        if (outcome.contains(QStringLiteral("records successfully fetched"))) {
            const FarmerImport result =
                ImportFarmerWorkbook(db(), path("hostile.xlsx"), ImportPasses(count), AllRights);
            QCOMPARE(ImportResultText(result, count), outcome);
        } else {
            QCOMPARE(importError(path("hostile.xlsx")), outcome);
            QCOMPARE(accounts(), before);
        }
        // Holds on both paths. Farmer A is in the table, so MAX has at least one name to work on.
        QVERIFY(
            db().scalar(QStringLiteral("SELECT MAX(LENGTH(AccountName)) FROM Account")).toInt() <=
            FarmerTextLimit);
    }

    // Each row asks the right of what it does: a new farmer "Add", a stored
    // one "Modify"; a row refused is left out and listed.
    void rights_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        // Sheet row 2 changes stored farmer A and sheet row 3 adds a new one, so each right
        // decides exactly one row. The count of 5 is only the number asked for; two rows exist.
        QTest::newRow("both") << true << true << QStringList{"A changed", "New"}
                              << "2 of 5 records successfully fetched";
        QTest::newRow("add only")
            << true << false << QStringList{"A", "New"}
            << "1 of 5 records successfully fetched\n\nRows left out, your position may not "
               "change stored farmers: 2";
        QTest::newRow("modify only")
            << false << true << QStringList{"A changed"}
            << "1 of 5 records successfully fetched\n\nRows left out, your position may not add "
               "farmers: 3";
    }
    void rights()
    {
        QFETCH(bool, add);
        QFETCH(bool, modify);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        addFarmer(10, 5, QStringLiteral("A"));
        QVERIFY(!writeSheet(QStringLiteral("r.xlsx"),
                            {farmerRow(QStringLiteral("A changed"), 5.0, 10.0),
                             farmerRow(QStringLiteral("New"), 7.0)})
                     .isEmpty());
        const FarmerImport result =
            ImportFarmerWorkbook(db(), path("r.xlsx"), 5, FarmerRights{add, modify});
        QCOMPARE(ImportResultText(result, QStringLiteral("5")), message);
        QStringList stored;
        const auto rs =
            db().query(QStringLiteral("SELECT AccountName FROM Account ORDER BY AccountID"));
        for (const auto &row : rs.rows())
            stored << row.at(0).toString();
        // A has id 10 and a new farmer gets a higher one, so A's name comes first in the list.
        QCOMPARE(stored, names);
    }

    // A cancel while the rows are read rolls back the rows already stored.
    void cancelLeavesAllAsItWas()
    {
        addFarmer(10, 5, QStringLiteral("A"));
        Rows rows{farmerRow(QStringLiteral("A changed"), 5.0, 10.0)};
        // The codes 101 to 120 belong to no stored farmer, so these twenty rows are all inserts,
        // after a first row that changes A.
        for (int i = 1; i <= 20; ++i)
            rows << farmerRow(QStringLiteral("F%1").arg(i), 100.0 + i);
        QVERIFY(!writeSheet(QStringLiteral("c.xlsx"), rows).isEmpty());
        const auto before = accounts();
        // The clerk presses Cancel once a few rows are in.
        const auto cancelled = [&] {
            // The query runs on the import's own database object, so it sees rows that are stored
            // but not yet committed. It answers true from the third "F" farmer on; "A changed"
            // does not match the pattern. The cancel thus comes when there is already something to
            // roll back.
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountName "
                                              "LIKE 'F%'"))
                       .toInt() >= 3;
        };
        QVERIFY_THROWS_EXCEPTION(WorkbookCancelled, ImportFarmerWorkbook(db(), path("c.xlsx"), 100,
                                                                         AllRights, {}, cancelled));
        QCOMPARE(accounts(), before);
    }

    // An `.xls` in the export's layout (the export converted by a
    // spreadsheet program) is read through the reading program.
    void xlsImport()
    {
        // `init()` left the table empty, so both farmers found afterwards come from the file.
        const FarmerImport result = ImportFarmerWorkbook(
            db(), QStringLiteral(FARMER_FIXTURE_DIR "/farmers.xls"), 100, AllRights);
        QCOMPARE(result.stored, 2);
        const auto rs = db().query(QStringLiteral(
            "SELECT AccountName, PartyCode, Mobile FROM Account ORDER BY AccountID"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.rows().at(0).at(0).toString(), QStringLiteral("Gita"));
        QCOMPARE(rs.rows().at(0).at(1).toDouble(), 4.0);
        // A name in Devanagari must pass through the reading program unchanged.
        QCOMPARE(rs.rows().at(1).at(0).toString(), QStringLiteral("सीता देवी"));
        QCOMPARE(rs.rows().at(1).at(2).toString(), QStringLiteral("9876543210"));
    }

    // The buttons' routines with a scripted desktop: the count check, the
    // confirmation, the import's result; the export's file choice.
    void screenRoutines()
    {
        addFarmer(10, 5, QStringLiteral("A"));
        data::Session &session = m_desk.session();

        // What the desktop is to expect or answer has to be set up before the routine runs. The
        // file x.xlsx was never written, yet the box is about the count, so the count is checked
        // first.
        m_desk.desktop().expectBox();
        QVERIFY(!ImportFarmers(nullptr, session, path("x.xlsx"), QStringLiteral("0")));
        QCOMPARE(m_desk.desktop().boxes().last().title, QStringLiteral("Enter No. of Entries"));

        // The chosen name has no extension; the export adds `.xlsx` and then opens the finished
        // file.
        m_desk.desktop().answerFile(path("out"));
        QVERIFY(ExportFarmers(nullptr, session));
        QVERIFY(QFile::exists(path("out.xlsx")));
        QCOMPARE(m_desk.desktop().openedUrls().last(), QUrl::fromLocalFile(path("out.xlsx")));
        // Spoils the stored name, so that finding "A" again below proves that the import wrote it.
        db().execute(QStringLiteral("UPDATE Account SET AccountName = 'changed'"));

        m_desk.desktop().answer(platform::MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        QVERIFY(ImportFarmers(nullptr, session, path("out.xlsx"), QStringLiteral("600")));
        // The boxes are kept in the order shown: the confirmation is the last but one and the
        // result the last.
        const auto boxes = m_desk.desktop().boxes();
        QCOMPARE(boxes.at(boxes.size() - 2).text,
                 QStringLiteral("Getting data from excel file may take several minutes to "
                                "complete\rMinimum Estimated Time : 0.1 Mins\rAre you sure to "
                                "import data from Excel Sheet"));
        QCOMPARE(boxes.last().text, QStringLiteral("1 of 600 records successfully fetched"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT AccountName FROM Account")).toString(),
                 QStringLiteral("A"));

        // A file that cannot be read shows its message and changes nothing.
        m_desk.desktop().answer(platform::MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        QVERIFY(!ImportFarmers(nullptr, session, path("missing.xlsx"), QStringLiteral("5")));
        QVERIFY(m_desk.desktop().boxes().last().text.contains(QStringLiteral("does not exist")));
    }

    // A position refused both rights is told so before anything is asked;
    // one refused "Modify" imports its new farmers only.
    void screenUnderRights()
    {
        addFarmer(10, 5, QStringLiteral("A"));
        QVERIFY(!writeSheet(QStringLiteral("r.xlsx"), {farmerRow(QStringLiteral("A changed"), 5.0),
                                                       farmerRow(QStringLiteral("New"), 7.0)})
                     .isEmpty());
        // "Add" is an SQL keyword and must be quoted as a column name. The Position has to equal
        // the one the session signs in with below, or the row would not apply to it.
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify) "
                                    "VALUES ('CLERK', 'Farmer Masters', 'N', 'N')"));
        data::Session &session = m_desk.session();
        session.signIn({2, QStringLiteral("clerk"), QStringLiteral("CLERK")}, 2);
        m_desk.desktop().expectBox();
        QVERIFY(!ImportFarmers(nullptr, session, path("r.xlsx"), QStringLiteral("5")));
        // A single box means that no confirmation was asked before the refusal.
        QCOMPARE(m_desk.desktop().boxes().size(), 1);
        QCOMPARE(m_desk.desktop().boxes().last().text,
                 QStringLiteral("Your position may neither add nor change farmers, so it cannot "
                                "import them."));

        // The session is not signed in again, so the changed right must be looked up when the
        // import runs and not kept from the sign-in.
        db().execute(QStringLiteral("UPDATE UserProfile SET \"Add\" = 'Y'"));
        m_desk.desktop().answer(platform::MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        QVERIFY(ImportFarmers(nullptr, session, path("r.xlsx"), QStringLiteral("5")));
        QCOMPARE(m_desk.desktop().boxes().last().text,
                 QStringLiteral("1 of 5 records successfully fetched\n\nRows left out, your "
                                "position may not change stored farmers: 2"));
        // Both names being present shows the two halves at once: A was not renamed by row 2, and
        // New was added by row 3.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountName IN "
                                            "('A', 'New')"))
                     .toInt(),
                 2);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc code has to be included at the end
// of the same file, after the declaration.
ORVANTA_TEST(TestFarmerWorkbook)
#include "tst_farmerworkbook.moc"
