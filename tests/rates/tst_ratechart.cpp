/*
 * Tests the milk rate chart on two levels, each test on a fresh program folder with small axes.
 * The first class calls the chart functions directly: axis values, reading stored cells into a
 * grid, saving the grid and filling it from a workbook by position. The second drives the screen
 * with keys and clicks, announces its message boxes beforehand, and compares the grid with the
 * stored rows. An import changes the grid only; the stored rows change when the grid is saved. The
 * helpers at the top bypass the chart code, so they can set up and inspect states independently of
 * it.
 */
#include "platform/db/dberror.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "rates/frmmilkrates.h"
#include "rates/ratechart.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace rates;
using platform::MsgAnswer;
using platform::workbook::WorkbookWriter;

namespace {

// A small buffalo chart of 3 FAT rows by 3 SNF columns and a cow chart of
// 2 by 2, so every cell can be named in a test.
const QString SmallAxes =
    QStringLiteral("UPDATE Options SET BFatMin = 6, BFatMax = 6.2, BFatInterval = 0.1,"
                   " BSNFMin = 8, BSnfMax = 8.2, BSnfInterval = 0.1,"
                   " CFatMin = 3, CFatMax = 3.1, CFatInterval = 0.1,"
                   " CSNFMin = 7.5, CSNFMax = 7.6, CSNFInterval = 0.1");

// Adds a row without looking for an existing one, so calling it twice for a cell makes a
// duplicate. An invalid QVariant as the rate is stored as Null.
void addCell(const platform::Database &db, const QString &type, double fat, double snf,
             const QVariant &rate)
{
    db.execute(
        QStringLiteral("INSERT INTO MilkRates (milktype, FAT, SNF, MilkRate) VALUES (?, ?, ?, ?)"),
        {type, fat, snf, rate});
}

// Every stored row of the milk type in stored order: "FAT/SNF=rate".
QStringList storedRows(const platform::Database &db, const QString &type)
{
    QStringList rows;
    const platform::RecordSet set =
        db.query(QStringLiteral(
                     "SELECT FAT, SNF, MilkRate FROM MilkRates WHERE milktype = ? ORDER BY rowid"),
                 {type});
    // arg() prints a double in its short form, so 6.0 shows as 6 and 52.25 as 52.25. A Null rate
    // also becomes 0 here and cannot be told from a stored 0.
    for (const QVariantList &row : set.rows())
        rows << QStringLiteral("%1/%2=%3")
                    .arg(row.at(0).toDouble())
                    .arg(row.at(1).toDouble())
                    .arg(row.at(2).toDouble());
    return rows;
}

// A sheet laid out as the chart: the axis labels in row 1 and column A,
// which the import must not read.
void writeSheet(const QString &path, const QList<QVariantList> &rates)
{
    WorkbookWriter writer(path);
    const int other = writer.addSheet(QStringLiteral("Other"));
    // This number sits in B2, where the real sheet has its first rate, so an import that read the
    // first sheet instead of the active one would show 999.
    writer.writeNumber(other, 2, 2, 999);
    const int sheet = writer.addSheet(QStringLiteral("Rates"));
    writer.writeText(sheet, 1, 1, QStringLiteral("FAT"));
    for (int r = 0; r < rates.size(); ++r) {
        // Rates start at row 2, column 2: rates[0][0] goes to B2 and rates[1][2] to D3. A shorter
        // list leaves the rest of its row unwritten.
        writer.writeNumber(sheet, r + 2, 1, 6 + r / 10.0);
        for (int c = 0; c < rates.at(r).size(); ++c)
            writer.writeValue(sheet, r + 2, c + 2, rates.at(r).at(c));
    }
    writer.setActiveSheet(sheet);
    QVERIFY2(writer.close(), qPrintable(writer.errorString()));
}

void writeGarbage(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Begins like the zip archive that an xlsx file is, so the first bytes alone do not give the
    // damage away. The blank after \x04 also ends the escape; a hex digit there would be taken
    // into it.
    file.write("PK\x03\x04 this is no workbook at all");
}

// The insert of one chart cell fails inside the engine.
void refuseCell(const platform::Database &db, double snf)
{
    // ABORT undoes only the failing insert and leaves the transaction open with the cells written
    // before it, so the saving code has to roll back by itself. The trigger stays as long as the
    // database does, and rows with this SNF must be added before it is made.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MilkRates WHEN NEW.SNF = %1"
                              " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(snf));
}

} // namespace

// The chart service: axes, reading, saving and the workbook import.
class TestRateChart : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test, so no stored cell or trigger is carried over. The reference from
    // db() is good only until cleanup() resets the folder.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    const platform::Database &db() const { return m_folder->session().company(); }

private slots:
    // Set once for the whole class, for the import of an .xls file. The macro must expand to a
    // string literal, as QStringLiteral takes nothing else.
    void initTestCase() { platform::workbook::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)}); }
    void cleanupTestCase() { platform::workbook::setXlsReader({}); }
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->openCompany());
        db().execute(SmallAxes);
    }
    void cleanup() { m_folder.reset(); }

    void axis_data()
    {
        QTest::addColumn<QVariant>("minimum");
        QTest::addColumn<QVariant>("maximum");
        QTest::addColumn<QVariant>("interval");
        QTest::addColumn<QList<double>>("values"); // checked when count is -1
        // Number of values expected, or -1 to compare the list itself. Rows that expect an error
        // put 0 here, which is not compared.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error"); // part of the message; empty: no error
        const QVariant null;
        using L = QList<double>;
        QTest::newRow("8 to 9 by 0.5")
            << QVariant(8.0) << QVariant(9.0) << QVariant(0.5) << L{8, 8.5, 9} << -1 << QString();
        QTest::newRow("maximum 8.95 stops at 8.5")
            << QVariant(8.0) << QVariant(8.95) << QVariant(0.5) << L{8, 8.5} << -1 << QString();
        // 8.25 lies halfway between 8.2 and 8.3 and goes to the even digit, 8.2. Rounding up would
        // give 8.3, which the maximum of 8.3 would still let in, so the wrong rule would show.
        QTest::newRow("each step rounded half to even")
            << QVariant(8.0) << QVariant(8.3) << QVariant(0.25) << L{8, 8.2} << -1 << QString();
        QTest::newRow("minimum above maximum")
            << QVariant(9.0) << QVariant(8.0) << QVariant(0.1) << L{} << -1 << QString();
        // 0.1 to 100 by 0.1 is exactly 1000 values, the largest count that is accepted.
        QTest::newRow("1000 values are allowed")
            << QVariant(0.1) << QVariant(100.0) << QVariant(0.1) << L{} << 1000 << QString();
        QTest::newRow("interval 0") << QVariant(8.0) << QVariant(9.0) << QVariant(0.0) << L{} << 0
                                    << QStringLiteral("greater than 0");
        QTest::newRow("negative interval") << QVariant(8.0) << QVariant(9.0) << QVariant(-0.1)
                                           << L{} << 0 << QStringLiteral("greater than 0");
        QTest::newRow("Null interval")
            << QVariant(8.0) << QVariant(9.0) << null << L{} << 0 << QStringLiteral("not set");
        QTest::newRow("Null minimum")
            << null << QVariant(9.0) << QVariant(0.1) << L{} << 0 << QStringLiteral("not set");
        // 8 + 0.04 is 8.04, which rounds back to 8.0 at one decimal, so the axis would never get
        // to 9.
        QTest::newRow("interval lost in rounding")
            << QVariant(8.0) << QVariant(9.0) << QVariant(0.04) << L{} << 0
            << QStringLiteral("too small");
        QTest::newRow("over 1000 values") << QVariant(0.0) << QVariant(1000.0) << QVariant(0.1)
                                          << L{} << 0 << QStringLiteral("more than 1000");
    }
    void axis()
    {
        QFETCH(QVariant, minimum);
        QFETCH(QVariant, maximum);
        QFETCH(QVariant, interval);
        QFETCH(QList<double>, values);
        QFETCH(int, count);
        QFETCH(QString, error);
        const auto setting = [](const QVariant &v) {
            return v.isValid() ? NumberSetting(v.toDouble()) : NumberSetting();
        };
        try {
            const QList<double> got = axisValues(setting(minimum), setting(maximum),
                                                 setting(interval), QStringLiteral("Buffalo SNF"));
            // Reached only when nothing was thrown, so a row that expects an error fails here
            // instead of passing unnoticed.
            QVERIFY2(error.isEmpty(), "the axis was refused");
            if (count >= 0)
                QCOMPARE(got.size(), count);
            else
                QCOMPARE(got, values);
        } catch (const ChartAxisError &e) {
            QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("Buffalo SNF")));
        }
    }

    // Rates of 0 or Null show empty, the first of duplicate cells counts, and
    // the other milk type's cells stay out.
    void readsTheStoredChart()
    {
        addCell(db(), QStringLiteral("Buffalo"), 6.0, 8.0, 40);
        addCell(db(), QStringLiteral("Buffalo"), 6.0, 8.0, 41);
        addCell(db(), QStringLiteral("Buffalo"), 6.0, 8.1, 52.5);
        addCell(db(), QStringLiteral("Buffalo"), 6.1, 8.0, 0);
        addCell(db(), QStringLiteral("Buffalo"), 6.1, 8.2, QVariant());
        // SNF 8.25 belongs to no column; if it were rounded to 8.2, the 70 would appear in the
        // last cell. The Cow row below aims at that same cell with 99.
        addCell(db(), QStringLiteral("Buffalo"), 6.2, 8.25, 70);
        addCell(db(), QStringLiteral("Cow"), 6.2, 8.2, 99);
        const ChartGrid chart = readChart(db(), QStringLiteral("Buffalo"));
        QCOMPARE(chart.fat, QStringList({"6.00", "6.10", "6.20"}));
        QCOMPARE(chart.snf, QStringList({"8.00", "8.10", "8.20"}));
        const QList<QStringList> cells{{"40", "52.5", ""}, {"", "", ""}, {"", "", ""}};
        QCOMPARE(chart.cells, cells);
        QVERIFY_THROWS_EXCEPTION(ChartAxisError, [&] {
            // Only the Cow interval is broken. The axes are worked out when a chart is read, so
            // the error comes from readChart and not from the update.
            db().execute(QStringLiteral("UPDATE Options SET CFatInterval = 0"));
            readChart(db(), QStringLiteral("Cow"));
        }());
    }

    // Saving rewrites the one milk type in grid order, an empty cell as 0,
    // and reading it again gives the grid back.
    void saveRoundTrip()
    {
        // This cell lies off both axes. It is gone after the save, which shows that all rows of
        // the milk type are replaced and not just the cells of the grid.
        addCell(db(), QStringLiteral("Buffalo"), 9.9, 9.9, 12);
        addCell(db(), QStringLiteral("Cow"), 3.0, 7.5, 33);
        ChartGrid chart = readChart(db(), QStringLiteral("Buffalo"));
        // 52.25x is stored as its leading number, 52.25. The grid carries its milk type from
        // readChart, as saveChart is given none.
        chart.cells = {{"50", "50.5", ""}, {"51", "", "52.25x"}, {"", "", "60"}};
        saveChart(db(), chart);
        QCOMPARE(storedRows(db(), QStringLiteral("Buffalo")),
                 QStringList({"6/8=50", "6/8.1=50.5", "6/8.2=0", "6.1/8=51", "6.1/8.1=0",
                              "6.1/8.2=52.25", "6.2/8=0", "6.2/8.1=0", "6.2/8.2=60"}));
        QCOMPARE(storedRows(db(), QStringLiteral("Cow")), QStringList({"3/7.5=33"}));
        const ChartGrid again = readChart(db(), QStringLiteral("Buffalo"));
        const QList<QStringList> cells{{"50", "50.5", ""}, {"51", "", "52.25"}, {"", "", "60"}};
        QCOMPARE(again.cells, cells);
    }

    void saveRollsBack_data()
    {
        QTest::addColumn<bool>("engineRefuses");
        QTest::newRow("the engine refuses a cell") << true;
        QTest::newRow("a rate too large for a number") << false;
    }
    void saveRollsBack()
    {
        QFETCH(bool, engineRefuses);
        // This one row is the whole chart before the save, so finding just it afterwards proves
        // that neither the removal of old rows nor a new cell was kept.
        addCell(db(), QStringLiteral("Buffalo"), 6.0, 8.0, 45);
        ChartGrid chart = readChart(db(), QStringLiteral("Buffalo"));
        chart.cells = {{"50", "51", "52"}, {"53", "54", "55"}, {"56", "57", "58"}};
        // The trigger stops the second cell in grid order, 6/8.1, when 6/8 has already been
        // written. 1E999 is beyond the range of a double and stands in the last cell.
        if (engineRefuses)
            refuseCell(db(), 8.1);
        else
            chart.cells[2][2] = QStringLiteral("1E999");
        // The two failures need not share a type, so any standard exception is accepted.
        QVERIFY_THROWS_EXCEPTION(std::exception, saveChart(db(), chart));
        QCOMPARE(storedRows(db(), QStringLiteral("Buffalo")), QStringList({"6/8=45"}));
        // Depth 0 means that the transaction was closed after the failure; left open, it would
        // take in later writes.
        QCOMPARE(db().transactionDepth(), 0);
    }

    // Cells come by position from the active sheet; texts read as their
    // leading number, empty cells and truth values as 0.
    void importsByPosition()
    {
        const QString path = m_folder->filePath(QStringLiteral("rates.xlsx"));
        // The values fill B2 to D3. The text with a blank inside its number reads as 61.5, because
        // blanks are skipped on the way to the end of the number.
        writeSheet(path, {{52.5, QStringLiteral("53.25 rupees"), QVariant()},
                          {true, 60.0, QStringLiteral(" 6 1.5")}});
        ChartGrid chart = readChart(db(), QStringLiteral("Buffalo"));
        // The sheet has no third row of rates, so these values show that the import writes 0 over
        // old cells for which it finds nothing.
        chart.cells[2] = QStringList{"1", "2", "3"};
        QList<QPair<int, int>> progress;
        importChart(path, chart, [&](int done, int total) { progress << qMakePair(done, total); });
        const QList<QStringList> cells{
            {"52.5", "53.25", "0"}, {"0", "60", "61.5"}, {"0", "0", "0"}};
        QCOMPARE(chart.cells, cells);
        QCOMPARE(progress, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    }

    void importsAnXlsFile()
    {
        ChartGrid chart;
        // Importing needs only the shape of the grid, so a chart of one cell built by hand will
        // do; no milk type or database is involved.
        chart.fat = {QStringLiteral("6.00")};
        chart.snf = {QStringLiteral("8.00")};
        chart.cells = {{QString()}};
        importChart(QStringLiteral(XLS_FIXTURE), chart);
        QCOMPARE(chart.cells.at(0).at(0), QStringLiteral("32.5"));
    }

    void damagedWorkbookChangesNothing()
    {
        const QString path = m_folder->filePath(QStringLiteral("broken.xlsx"));
        writeGarbage(path);
        ChartGrid chart = readChart(db(), QStringLiteral("Cow"));
        // Differs from what was read, so a grid emptied or reloaded by the failed import would be
        // noticed.
        chart.cells[0][0] = QStringLiteral("44");
        const ChartGrid before = chart;
        QVERIFY_THROWS_EXCEPTION(platform::workbook::WorkbookError, importChart(path, chart));
        QCOMPARE(chart.cells, before.cells);
    }
};

// The chart screen driven by the keyboard and the scripted desktop.
class TestFrmMilkRates : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    QPointer<frmMilkRates> m_screen;

    const platform::Database &db() const { return m_folder->session().company(); }
    QTableWidget *grid() const { return m_screen->findChild<QTableWidget *>("Grid"); }
    QPushButton *button(const char *name) const
    {
        return m_screen->findChild<QPushButton *>(QLatin1String(name));
    }
    QComboBox *milkType() const { return m_screen->findChild<QComboBox *>("cboMilkType"); }
    QFrame *panel() const { return m_screen->findChild<QFrame *>("fraImport"); }
    QLineEdit *pathBox() const { return m_screen->findChild<QLineEdit *>("txtChallanDBPath"); }

    void open()
    {
        m_screen = new frmMilkRates(m_folder->session());
        m_screen->show();
        m_screen->activateWindow();
        // Keys are sent to QApplication::focusWidget(), which is null while no window of the
        // program is active.
        QVERIFY(QTest::qWaitForWindowActive(m_screen));
    }
    QList<QStringList> cells() const
    {
        QList<QStringList> rows;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            // Column 0 holds the FAT labels, so the rates start at column 1 and grid column c
            // shows SNF value c - 1.
            QStringList row;
            for (int c = 1; c < grid()->columnCount(); ++c)
                row << grid()->item(r, c)->text();
            rows << row;
        }
        return rows;
    }
    // x is the row and y the column, so QPoint(2, 3) means row 2, column 3.
    QPoint current() const { return {grid()->currentRow(), grid()->currentColumn()}; }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Key by key to whatever has the focus, as the first key opens the
    // cell's editor.
    void type(const QString &text) const
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    // Imports the path box's workbook, confirming the question.
    void import()
    {
        // The answer has to be queued first, because the click does not return until the question
        // has been answered.
        m_desktop->answer(MsgAnswer::Yes);
        QTest::mouseClick(button("cmdImportData"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(m_folder->openCompany());
        db().execute(SmallAxes);
        addCell(db(), QStringLiteral("Buffalo"), 6.1, 8.1, 48.5);
        addCell(db(), QStringLiteral("Cow"), 3.1, 7.6, 37);
    }
    void cleanup()
    {
        // The screen goes first, as it was built on the folder's session. A box shown while it
        // closes is still counted by the checks below.
        delete m_screen;
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        QVERIFY(m_desktop->allAnswersUsed());
        m_desktop.reset();
        m_folder.reset();
    }

    void opensOnTheBuffaloChart()
    {
        open();
        QCOMPARE(milkType()->count(), 2);
        QCOMPARE(milkType()->itemText(0), QStringLiteral("Buffalo"));
        QCOMPARE(milkType()->itemText(1), QStringLiteral("Cow"));
        QCOMPARE(grid()->columnCount(), 4);
        QCOMPARE(grid()->horizontalHeaderItem(3)->text(), QStringLiteral("8.20"));
        QCOMPARE(grid()->item(2, 0)->text(), QStringLiteral("6.20"));
        QVERIFY(!(grid()->item(0, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(cells(), (QList<QStringList>{{"", "", ""}, {"", "48.5", ""}, {"", "", ""}}));
        // Row 1 is the second FAT row, so the cursor does not start in the top left rate; the
        // keyboard test has to move up first.
        QCOMPARE(current(), QPoint(1, 1));
        QTRY_COMPARE(QApplication::focusWidget(), grid());
        QVERIFY(panel()->isHidden());
    }

    // The whole chart typed and saved without the mouse: Enter moves right
    // and from the last column to the next row; in the last cell it stays.
    void keyboardFillsAndSaves()
    {
        open();
        QTRY_COMPARE(QApplication::focusWidget(), grid());
        key(Qt::Key_Up);
        QCOMPARE(current(), QPoint(0, 1));
        // Nine entries for the nine cells from row 0, column 1. The empty fifth one falls on row
        // 1, column 2, the cell that holds 48.5.
        const QStringList typed{"50", "50.5", "51", "52", "", "53", "54", "55", "56"};
        for (const QString &rate : typed) {
            type(rate); // nothing typed keeps the stored 48.5
            key(Qt::Key_Return);
        }
        QCOMPARE(current(), QPoint(2, 3));
        QCOMPARE(cells(), (QList<QStringList>{
                              {"50", "50.5", "51"}, {"52", "48.5", "53"}, {"54", "55", "56"}}));
        // Typing over a cell replaces it, and Enter in the last cell stays.
        type(QStringLiteral("57"));
        key(Qt::Key_Return);
        QCOMPARE(current(), QPoint(2, 3));
        QCOMPARE(grid()->item(2, 3)->text(), QStringLiteral("57"));

        // The box opens inside the key press on Save, so it has to be announced before.
        m_desktop->expectBox();
        // Tab leaves the grid and goes round to Save; Enter presses it.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("cmdSave"));
        key(Qt::Key_Return);
        QCOMPARE(m_desktop->boxTexts(), QStringList({"Milk Rates Saved Successfully"}));
        QCOMPARE(storedRows(db(), QStringLiteral("Buffalo")),
                 QStringList({"6/8=50", "6/8.1=50.5", "6/8.2=51", "6.1/8=52", "6.1/8.1=48.5",
                              "6.1/8.2=53", "6.2/8=54", "6.2/8.1=55", "6.2/8.2=57"}));
        QCOMPARE(storedRows(db(), QStringLiteral("Cow")), QStringList({"3.1/7.6=37"}));
    }

    // Changing the milk type drops what was typed and shows the stored chart.
    void milkTypeShowsTheStoredChart()
    {
        open();
        grid()->item(0, 1)->setText(QStringLiteral("99"));
        milkType()->setCurrentIndex(1);
        QCOMPARE(grid()->rowCount(), 2);
        QCOMPARE(cells(), (QList<QStringList>{{"", ""}, {"", "37"}}));
        milkType()->setCurrentIndex(0);
        QCOMPARE(grid()->item(0, 1)->text(), QString());
        QCOMPARE(grid()->item(1, 2)->text(), QStringLiteral("48.5"));
    }

    // Settings that give no axis show a message and no grid, and Save then
    // never wipes the stored chart.
    void unusableAxisBuildsNoGrid()
    {
        db().execute(QStringLiteral("UPDATE Options SET BSnfInterval = 0.001"));
        m_desktop->expectBox();
        open();
        QCOMPARE(m_desktop->boxes().size(), 1);
        QVERIFY(m_desktop->boxes().first().text.contains(QStringLiteral("too small")));
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(grid()->columnCount(), 0);
        // Saving meets the same axis error again. With no cells to write, going on would leave the
        // stored chart empty.
        m_desktop->expectBox();
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        QCOMPARE(m_desktop->boxes().size(), 2);
        QVERIFY(m_desktop->boxes().last().text.contains(QStringLiteral("too small")));
        QCOMPARE(storedRows(db(), QStringLiteral("Buffalo")), QStringList({"6.1/8.1=48.5"}));
    }

    void failedSaveKeepsTheChart()
    {
        open();
        grid()->item(0, 1)->setText(QStringLiteral("60"));
        // Column 8.2 is refused while the 60 stands in column 8.0, so the save fails when the
        // typed cell has already been written.
        refuseCell(db(), 8.2);
        m_desktop->expectBox();
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        QCOMPARE(m_desktop->boxes().size(), 1);
        QVERIFY(m_desktop->boxes().first().text.startsWith(
            QStringLiteral("Information Message No. : ")));
        QCOMPARE(storedRows(db(), QStringLiteral("Buffalo")), QStringList({"6.1/8.1=48.5"}));
        QCOMPARE(grid()->item(0, 1)->text(), QStringLiteral("60"));
    }

    // The default workbook of the program folder is proposed, another is
    // chosen through the file dialog, and the import fills the grid only.
    void importsAWorkbook()
    {
        // These rates must not appear: another path is chosen below, and 41 to 49 in the grid
        // would mean that the proposed file was read.
        writeSheet(m_folder->filePath(QStringLiteral("Buffalo Rates.xls")),
                   {{41.0, 42.0, 43.0}, {44.0, 45.0, 46.0}, {47.0, 48.0, 49.0}});
        open();
        QTest::mouseClick(button("cmdExcel"), Qt::LeftButton);
        QVERIFY(panel()->isVisible());
        QCOMPARE(pathBox()->text(), m_folder->filePath(QStringLiteral("Buffalo Rates.xls")));

        const QString chosen = m_folder->filePath(QStringLiteral("chosen.xlsx"));
        // The gap in the first row, the cells after 4 in the second and the whole third row come
        // out as 0.
        writeSheet(chosen, {{1.5, QVariant(), 3.0}, {4.0}});
        m_desktop->answerFile(chosen);
        QTest::mouseClick(button("cmdSelectExcelFile"), Qt::LeftButton);
        QCOMPARE(pathBox()->text(), chosen);
        QCOMPARE(QApplication::focusWidget(), pathBox());

        m_desktop->expectBox();
        import();
        QCOMPARE(m_desktop->boxes().size(), 2);
        QCOMPARE(m_desktop->boxes().at(0).title, QStringLiteral("Confirm Fetch"));
        QCOMPARE(m_desktop->boxes().at(0).icon, platform::MsgIcon::Question);
        QCOMPARE(m_desktop->boxes().at(1).text, QStringLiteral("Rates imported successfully"));
        QCOMPARE(cells(),
                 (QList<QStringList>{{"1.5", "0", "3"}, {"4", "0", "0"}, {"0", "0", "0"}}));
        QVERIFY(panel()->isHidden());
        QVERIFY(button("cmdImportData")->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(storedRows(db(), QStringLiteral("Buffalo")), QStringList({"6.1/8.1=48.5"}));
    }

    void importFailures_data()
    {
        QTest::addColumn<bool>("damaged"); // else the path box is empty
        QTest::newRow("damaged workbook") << true;
        QTest::newRow("no workbook chosen") << false;
    }
    // A failed or empty import leaves the grid and restores the screen.
    void importFailures()
    {
        QFETCH(bool, damaged);
        open();
        QTest::mouseClick(button("cmdExcel"), Qt::LeftButton);
        if (damaged) {
            const QString path = m_folder->filePath(QStringLiteral("broken.xls"));
            writeGarbage(path);
            m_desktop->answerFile(path);
            QTest::mouseClick(button("cmdSelectExcelFile"), Qt::LeftButton);
            m_desktop->expectBox();
        }
        import();
        // With an empty path the question is still asked and nothing follows; a damaged workbook
        // adds an error message.
        QCOMPARE(m_desktop->boxes().size(), damaged ? 2 : 1);
        if (damaged)
            QVERIFY(m_desktop->boxes().last().text.startsWith(
                QStringLiteral("Information Message No. : ")));
        QCOMPARE(cells(), (QList<QStringList>{{"", "", ""}, {"", "48.5", ""}, {"", "", ""}}));
        QVERIFY(button("cmdImportData")->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_screen->findChild<QProgressBar *>("ProgressBar1")->isHidden());
        // Unlike after a good import, the panel stays open.
        QVERIFY(panel()->isVisible());
    }
};

ORVANTA_TEST(TestRateChart)
ORVANTA_TEST(TestFrmMilkRates)
#include "tst_ratechart.moc"
