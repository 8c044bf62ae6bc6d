/*
 * Tests how rows reach the Printing tables. A PrintRow collects pairs of column and value;
 * ReplacePrintRows swaps the earlier print for new rows, AppendPrintRows adds behind what is
 * there, and PrintCellsOf makes such a row from the texts of a list line. The two tests of
 * replacing run against both the company file and the company list, which target() picks by label.
 * A program folder with an open company is set up before each test, and target() depends on it.
 */
#include "data/dbmodule.h"
#include "data/listcolumns.h"
#include "data/printing.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QTest>

using data::PrintRow;
using testsupport::ProgramFolder;

namespace {

// The order matters: addLetterhead places these values by position, the first in C1 and the ninth
// in C9. The test below checks positions 1, 3, 4 and 9.
const QVariantList Letterhead{
    QStringLiteral("Shree Dairy"), QStringLiteral("Main Road"), QStringLiteral("Near Bus Stand"),
    QStringLiteral("Alpur"),       QStringLiteral("Punjab"),    QStringLiteral("144001"),
    QStringLiteral("9000000000"),  QStringLiteral("TIN 7"),     QStringLiteral("GST 9")};

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;

    // Turns the label of a data row into a database. If the company list cannot be opened it
    // returns an empty handle, so callers check isOpen() before using it.
    platform::Database target(const QString &name) const
    {
        if (name == QLatin1String("company file"))
            return m_folder->session().company();
        if (!dbModule::OpenCompanyListDb())
            return {};
        return dbModule::CompanyListDatabase();
    }
    // Shared by the _data functions of both replacing tests, so a target added here is tried by
    // both.
    static void targets()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Printing of the company file") << "company file";
        QTest::newRow("Printing of the company list") << "company list";
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(m_folder->openCompany());
    }
    void cleanup() { m_folder.reset(); }

    // The earlier print goes; each row's values land under their columns,
    // in the order written, whatever columns the rows before it named;
    // Null stays Null and an empty text stays empty.
    void replacesTheRowsColumnByColumn_data() { targets(); }
    void replacesTheRowsColumnByColumn()
    {
        QFETCH(QString, file);
        const platform::Database db = target(file);
        QVERIFY(db.isOpen());
        db.execute(QStringLiteral("INSERT INTO Printing (T16) VALUES ('an earlier print')"));
        // Fills a wide row from a number and a name; N2 is 12.5 times the number, so rows 1 and 3
        // hold 12.5 and 37.5. T2 gets a null QString and T3 an empty one that is not null, which
        // must be stored as Null and as an empty text.
        const auto bookRow = [](qint64 n, const QString &name) {
            return PrintRow()
                .add("T16", QStringLiteral("BOOK"))
                .add("N1", n)
                .add("t1", name)
                .add("N2", 12.5 * double(n))
                .add("T2", QString())
                .add("T3", QStringLiteral(""))
                .addLetterhead(Letterhead);
        };
        // The middle row names only two columns and stands between two wide ones. If values were
        // carried over from the row before, it would show "BOOK" and a letterhead. Its text also
        // holds a carriage return, which must be stored unchanged.
        data::ReplacePrintRows(db, {bookRow(1, QStringLiteral("Ram")),
                                    PrintRow().add("N1", 2).add("m1", QStringLiteral("a\rb")),
                                    bookRow(3, QStringLiteral("Shyam"))});

        // The checks below use the column positions of this SELECT. IS NULL is asked in SQL
        // because toString() gives an empty text for Null and for an empty value alike. Sorting by
        // rowid gives the order of writing.
        const platform::RecordSet rs = db.query(
            QStringLiteral("SELECT T16, N1, t1, N2, T2 IS NULL, T3 IS NULL, T3, m1, C1, c3, c4, C9 "
                           "FROM Printing ORDER BY rowid"));
        QCOMPARE(rs.recordCount(), 3);
        const QList<QVariantList> rows = rs.rows();
        QCOMPARE(rows.at(0).at(0).toString(), QStringLiteral("BOOK"));
        QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("Ram"));
        QCOMPARE(rows.at(0).at(3).toDouble(), 12.5);
        QCOMPARE(rows.at(0).at(4).toInt(), 1); // a null text is Null
        QCOMPARE(rows.at(0).at(5).toInt(), 0); // an empty one is not
        QCOMPARE(rows.at(0).at(6).toString(), QString());
        QCOMPARE(rows.at(0).at(8).toString(), QStringLiteral("Shree Dairy"));
        QCOMPARE(rows.at(0).at(9).toString(), QStringLiteral("Near Bus Stand"));
        QCOMPARE(rows.at(0).at(10).toString(), QStringLiteral("Alpur"));
        QCOMPARE(rows.at(0).at(11).toString(), QStringLiteral("GST 9"));
        // Columns that the middle row did not name must be Null, here T16 and further down C1.
        QVERIFY(rows.at(1).at(0).isNull());
        QCOMPARE(rows.at(1).at(1).toInt(), 2);
        QCOMPARE(rows.at(1).at(7).toString(), QStringLiteral("a\rb"));
        QVERIFY(rows.at(1).at(8).isNull());
        QCOMPARE(rows.at(2).at(1).toInt(), 3);
        QCOMPARE(rows.at(2).at(2).toString(), QStringLiteral("Shyam"));
        QCOMPARE(rows.at(2).at(3).toDouble(), 37.5);
    }

    // A row that cannot be written leaves the earlier print whole.
    void aRowThatFailsWritesNothing_data() { targets(); }
    void aRowThatFailsWritesNothing()
    {
        QFETCH(QString, file);
        const platform::Database db = target(file);
        QVERIFY(db.isOpen());
        db.execute(QStringLiteral("INSERT INTO Printing (T16) VALUES ('an earlier print')"));
        // The first row could be written and the second names an unknown column. The failure must
        // undo both the new row and the removal of the earlier print.
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            data::ReplacePrintRows(db, {PrintRow().add("T16", QStringLiteral("new")),
                                        PrintRow().add("NoSuchColumn", 1)}));
        const platform::RecordSet rs = db.query(QStringLiteral("SELECT T16 FROM Printing"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(0).toString(), QStringLiteral("an earlier print"));
    }

    // A listed row prints the columns that have a slot, after what the row
    // already holds: a text column keeps the text as shown, a number column
    // takes the number the text shows.
    void aListedRowFillsItsColumnsSlots()
    {
        // An empty type is enough, since PrintCellsOf is given the shown texts and no line. The
        // column functions return empty texts, so a value taken from them would fail the checks.
        struct Line
        {
        };
        // The last entry of a column is its print slot. "Id" and "Note" have none and must not
        // appear in the printed row.
        const QList<data::LineColumn<Line>> columns = {
            {"Id", 0, Qt::AlignLeft, [](const Line &) { return QString(); }},
            {"Code", 50, Qt::AlignLeft, [](const Line &) { return QString(); }, "t1"},
            {"Note", 50, Qt::AlignLeft, [](const Line &) { return QString(); }},
            {"Qty", 50, Qt::AlignRight, [](const Line &) { return QString(); }, "N2"},
        };
        // The texts go by position, one for each column, including those without a slot. "7" and
        // "note" are dropped, "007" goes to t1 and "2.50" to N2.
        const PrintRow cells = data::PrintCellsOf(columns, {"7", "007", "note", "2.50"});
        const PrintRow row = PrintRow().add("T16", QStringLiteral("BOOK")).add(cells);
        QCOMPARE(row.columns(), QStringList({"T16", "t1", "N2"}));
        QCOMPARE(row.values().at(1).typeId(), QMetaType::QString);
        // As a number this would lose its leading zeros and print as "7".
        QCOMPARE(row.values().at(1).toString(), QStringLiteral("007"));
        QCOMPARE(row.values().at(2).typeId(), QMetaType::Double);
        QCOMPARE(row.values().at(2).toDouble(), 2.5);
    }

    // The SMS file: messages join the queue behind those waiting, and a log
    // row keeps m1 an empty text, never the request.
    void theSmsQueueAndLogKeepWhatIsThere()
    {
        // The SMS database has its own opening call, which must succeed before SmsDatabase() is
        // used.
        QVERIFY(dbModule::OpenSmsDb());
        const platform::Database &sms = dbModule::SmsDatabase();
        sms.execute(QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('x', '1', 'first')"));
        // Unlike ReplacePrintRows, this must leave the waiting 'first' in place. The two new rows
        // name different columns, and their order is kept.
        data::AppendPrintRows(sms, {PrintRow().add("m1", QStringLiteral("y")).add("M4", "second"),
                                    PrintRow().add("M4", "third")});
        const platform::RecordSet queue =
            sms.query(QStringLiteral("SELECT M4 FROM Printing ORDER BY rowid"));
        QCOMPARE(queue.recordCount(), 3);
        QCOMPARE(queue.rows().at(1).first().toString(), QStringLiteral("second"));
        QCOMPARE(queue.rows().at(2).first().toString(), QStringLiteral("third"));

        data::AppendSmsLog(sms, QStringLiteral("OK"), QStringLiteral("98"), QStringLiteral("hi"));
        const platform::RecordSet log = sms.query(
            QStringLiteral("SELECT m1 IS NULL, m1, M2, M3, M4, FromDate, ToDate FROM Printing1"));
        QCOMPARE(log.recordCount(), 1);
        const QVariantList row = log.rows().first();
        // m1 must be an empty text and not Null; the text alone would not show the difference.
        QCOMPARE(row.at(0).toInt(), 0);
        QCOMPARE(row.at(1).toString(), QString());
        QCOMPARE(row.at(2).toString(), QStringLiteral("OK"));
        // FromDate takes the day of the log entry and ToDate its time of day. The exact time
        // cannot be known beforehand, so only its form hh:mm:ss is checked.
        QCOMPARE(row.at(5).toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(QTime::fromString(row.at(6).toString(), QStringLiteral("hh:mm:ss")).isValid());
    }
};

ORVANTA_TEST(TestPrinting)
#include "tst_printing.moc"
