/*
 * Checks a farmer's pass book and daily slip all the way from stored entries to the laid-out page.
 * statement() seeds a company, read() turns days 1 to 10 into a PassBook, the passbook functions
 * make rows of named cells from it, and report::layout places those on pages whose dump is
 * compared with a golden text. Two routes are covered: the built-in design takes the rows alone,
 * while the design file also needs the ledger as a one-row table named Printing2. The remaining
 * tests cover which database receives the rows, how the design is chosen, and printing without a
 * window.
 */
#include "passbookfixture.h"

#include "data/dbmodule.h"
#include "passbook/passbookprint.h"
#include "platform/report/report.h"
#include "support/golden.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "viewer/frmcrviewer.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace passbooktest;
using passbook::PassBook;
using passbook::PassBookDesign;
namespace report = platform::report;

namespace {

// day(n) is the n-th of April 2024, as the expected texts 01-04-24 and 10-04-24 show. Both ends
// belong to the period: the sale on day 1 counts as a posting and not as part of the opening
// balance.
const QDate From = day(1);
const QDate To = day(10);

// A farmer with a detail line holding B-12 and B-14, one cow line, a sale
// line, an item sale and a ledger; the company's letterhead.
void statement(CompanyFixture &f)
{
    const platform::Database &db = f.db();
    // A negative balance is a credit and prints as 200.00 Cr. With the three postings below, the
    // closing balance is -200 - 300 + 600 + 900 = 1000, printed as 1000.00 Dr.
    f.account(7, -200.0);
    db.execute(QStringLiteral("UPDATE Account SET Address = 'Ward 4', City = 'Alpur', "
                              "OT12 = 'Gramin Bank', OT13 = '00123', OT14 = 'GRB0001' "
                              "WHERE AccountID = 7"));
    // Empties the table so that the row inserted next is the only letterhead the reports can find.
    db.execute(QStringLiteral("DELETE FROM Company"));
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) VALUES "
                              "('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
    // This pour and the next fall on the same date, day 5 by the helper's default, so they become
    // one detail line with two labels and the total 12.5 + 3.25 = 15.75.
    addMilk(db, {.id = 1, .vchNo = 12, .qty = 12.5, .amount = 450});
    addMilk(
        db,
        {.id = 2, .vchNo = 14, .shift = QStringLiteral("Evening"), .qty = 3.25, .amount = 120.5});
    addMilk(db, {.id = 3,
                 .date = day(6),
                 .vchNo = 3,
                 .milkType = QStringLiteral("Cow"),
                 .qty = 4,
                 .fat = 4.5,
                 .rate = 30,
                 .amount = 120});
    // Shares day 6 with the cow line, yet must get a line of its own, after all the purchases.
    addMilk(db, {.id = 4,
                 .type = QStringLiteral("Milk Sale"),
                 .date = day(6),
                 .vchNo = 7,
                 .shift = QStringLiteral("Evening"),
                 .qty = 2,
                 .rate = 45,
                 .amount = 90});
    // 2 x 450 = 900 on slip 12. The ledger posting with the same id 30 and amount is added
    // separately below, so the two must be kept in step by hand.
    addItem(db, 30, QStringLiteral("Sale"), day(1), 12, QStringLiteral("Feed"), 2, 450, 900);
    // The postings are entered as 1, 20, 30 but dated days 5, 6 and 1, so the expected ledger
    // order 30, 1, 20 can only come from sorting by date.
    f.tran(7, QStringLiteral("C"), 300.0, day(5), 1, QStringLiteral("Milk Purchase"));
    f.tran(7, QStringLiteral("D"), 600.0, day(6), 20, QStringLiteral("Payment"));
    f.tran(7, QStringLiteral("D"), 900.0, day(1), 30, QStringLiteral("Sale"));
}

// The farmer's id must match the account seeded by statement(). The fourth value is the name as
// printed, which turns up in a different column for each language.
PassBook read(CompanyFixture &f, bool detailed)
{
    const passbook::Farmer farmer{7, QStringLiteral("107"), QStringLiteral("Farmer 7"),
                                  QStringLiteral("print 7"), QString()};
    return passbook::ReadPassBook(f.db(), farmer, From, To, detailed);
}

// The name must match a field exactly, including case, since m1 and M3 are both in use. A missing
// field gives index -1, which at() does not accept, so tests for an absent column ask
// fields.contains() instead.
QVariant cell(const passbook::PrintRows &rows, int row, const char *column)
{
    return rows.rows.at(row).at(rows.fields.indexOf(QLatin1String(column)));
}

// Starts with no one-row tables; tests that lay out the design file append the ledger to
// oneRowTables themselves.
report::Table table(const passbook::PrintRows &rows)
{
    return {rows.fields, rows.rows, {}};
}

// A table name cannot be bound as a parameter, so it is joined into the SQL; callers pass literals
// only.
int count(const platform::Database &db, const char *table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

// Puts a design into the company's folder under the given name. QFile::copy does not overwrite, so
// no file of that name may be there yet.
void copyDesign(CompanyFixture &f, const char *name, const QString &as)
{
    QVERIFY(QFile::copy(QStringLiteral(PASSBOOK_REPORTS_DIR "/") + QLatin1String(name),
                        f.folder().path() + QLatin1Char('/') + as));
}

} // namespace

// QTest runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, where there is one. Every test builds its own CompanyFixture, so seeded rows do not carry
// over to the next.
class TestPassBookPrint : public QObject
{
    Q_OBJECT

private slots:
    void rowsForTheBuiltInDesign()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const PassBook book = read(f, true);
        const passbook::PrintRows rows =
            passbook::PassBookRows(f.db(), book, PassBookDesign::BuiltIn, QStringLiteral("Hindi"));
        QCOMPARE(rows.rows.size(), 3); // two purchase lines, then the sale line
        QCOMPARE(cell(rows, 0, "T2"), QVariant(QStringLiteral("B-12")));
        // The label is B-14, which starts with a letter and so reads as 0. The sale line has no
        // such label at all, and its cell is Null rather than 0.
        QCOMPARE(cell(rows, 0, "N18"), QVariant(0.0)); // the evening label read as a number
        QCOMPARE(cell(rows, 0, "N14"), QVariant(15.75));
        QVERIFY(!rows.fields.contains(QStringLiteral("T13")));
        QCOMPARE(cell(rows, 2, "T5"), QVariant(QStringLiteral("MILK SALE DETAILS")));
        QVERIFY(cell(rows, 2, "N18").isNull());
        // The heading is split over two cells: T16 ends in "From " and T17 goes on with the dates.
        QCOMPARE(cell(rows, 0, "T16"),
                 QVariant(QStringLiteral("Statement Of (107) Farmer 7 From ")));
        QCOMPARE(cell(rows, 2, "T17"), QVariant(QStringLiteral("01-04-24 To 10-04-24")));
        QCOMPARE(cell(rows, 1, "T25"), cell(rows, 1, "T27"));
        QCOMPARE(cell(rows, 1, "T25"), QVariant(QStringLiteral("200.00 Cr.")));
        QCOMPARE(cell(rows, 0, "T11"), QVariant(QString()));
        QCOMPARE(cell(rows, 0, "T12"), QVariant(QStringLiteral("print 7")));
        // These cells are columns of text with a carriage return between lines. Both split into
        // six pieces, and the date is the third piece here just as Feed is the third in M3, so
        // they print side by side. Dropping one return would shift the date to another item.
        QCOMPARE(cell(rows, 0, "m1"), QVariant(QStringLiteral("\r\r01-04-24\r\r\r")));
        QCOMPARE(cell(rows, 0, "M3"),
                 QVariant(QStringLiteral("\r----SALES-----\rFeed\r\r   Total Sale\r")));
        QCOMPARE(cell(rows, 0, "C10"), QVariant(QStringLiteral("Gramin Bank")));
        QCOMPARE(cell(rows, 0, "c4"), QVariant(QStringLiteral("Alpur")));

        // Without a language neither name column is filled: both are Null, whereas Hindi gives an
        // empty text in T11 and the name in T12.
        const passbook::PrintRows english =
            passbook::PassBookRows(f.db(), book, PassBookDesign::BuiltIn, QString());
        QVERIFY(cell(english, 0, "T11").isNull());
        QVERIFY(cell(english, 0, "T12").isNull());

        const report::Document doc =
            report::layout(report::Design::builtIn(passbook::BuiltInPassBookNo), table(rows));
        testsupport::compareWithGolden(QStringLiteral(PASSBOOK_GOLDEN_DIR),
                                       QStringLiteral("411.txt"), doc.dump());
    }

    void rowsForTheDesignFile()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const PassBook book = read(f, true);
        const passbook::PrintRows rows = passbook::PassBookRows(
            f.db(), book, PassBookDesign::External, QStringLiteral("Punjabi"));
        // The design file's rows differ from the built-in ones: the second label has its own
        // column, the total is text instead of a number, and Punjabi puts the printed name in T11.
        QCOMPARE(cell(rows, 0, "T13"), QVariant(QStringLiteral("B-14")));
        QCOMPARE(cell(rows, 0, "T6"), QVariant(QStringLiteral("15.75")));
        QVERIFY(!rows.fields.contains(QStringLiteral("N12")));
        QVERIFY(cell(rows, 2, "T13").isNull());
        QCOMPARE(cell(rows, 0, "T11"), QVariant(QStringLiteral("print 7")));

        // The whole ledger is packed into a single row, one text line per posting, each cell
        // beginning with an empty line.
        const passbook::PrintRows ledger = passbook::LedgerRow(book);
        QCOMPARE(ledger.rows.size(), 1);
        QCOMPARE(cell(ledger, 0, "M3"), QVariant(QStringLiteral("\r30\r1\r20")));
        QCOMPARE(cell(ledger, 0, "M4"),
                 QVariant(QStringLiteral("\rFeed () 2 x 450.00\rSlip No. 12\r")));
        QCOMPARE(cell(ledger, 0, "T1"), QVariant(QStringLiteral("200.00 Cr.")));
        QCOMPARE(cell(ledger, 0, "T4"), QVariant(QStringLiteral("1000.00 Dr.")));

        report::Table t = table(rows);
        // The design file reads the ledger from this second table by name, so the name and the
        // fields must go in together with the one row.
        t.oneRowTables.append({QStringLiteral("Printing2"), ledger.fields, ledger.rows.first()});
        const report::Document doc = report::layout(
            report::Design::fromFile(QStringLiteral(PASSBOOK_REPORTS_DIR "/FarmerPassBook.rpt")),
            t);
        testsupport::compareWithGolden(QStringLiteral(PASSBOOK_GOLDEN_DIR),
                                       QStringLiteral("FarmerPassBook.txt"), doc.dump());
    }

    // A farmer with hundreds of ledger postings or item lines: each one is
    // on some page, and nothing lies below a sheet's edge.
    void longPassBooksKeepEveryLine_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<int>("postings");
        QTest::addColumn<int>("items");
        // Postings are tried with the design file only, because the built-in design is not given
        // the ledger table.
        QTest::newRow("200 ledger postings, design file") << false << 200 << 0;
        QTest::newRow("60 item lines, design file") << false << 0 << 60;
        QTest::newRow("60 item lines, built-in design") << true << 0 << 60;
    }

    void longPassBooksKeepEveryLine()
    {
        QFETCH(bool, builtIn);
        QFETCH(int, postings);
        QFETCH(int, items);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        QStringList expected;
        // Each amount is used once, 7000.00 to 7199.00, so finding its text proves that very
        // posting was printed. Dates cycle through days 2 to 9, inside the period, and ids from
        // 1000 keep clear of those in statement().
        for (int i = 0; i < postings; ++i) {
            f.tran(7, QStringLiteral("D"), 7000.0 + i, day(2 + i % 8), 1000 + i);
            expected << QString::number(7000 + i) + QStringLiteral(".00");
        }
        for (int i = 0; i < items; ++i) {
            const QString name = QStringLiteral("Item%1").arg(i);
            addItem(f.db(), 2000 + i, QStringLiteral("Sale"), day(2 + i % 8), 100 + i, name, 1, 10,
                    10);
            expected << name;
        }
        const PassBook book = read(f, true);
        const passbook::PrintRows rows = passbook::PassBookRows(
            f.db(), book, builtIn ? PassBookDesign::BuiltIn : PassBookDesign::External, QString());
        report::Table t = table(rows);
        if (!builtIn) {
            const passbook::PrintRows ledger = passbook::LedgerRow(book);
            t.oneRowTables.append(
                {QStringLiteral("Printing2"), ledger.fields, ledger.rows.first()});
        }
        const report::Document doc =
            report::layout(builtIn ? report::Design::builtIn(passbook::BuiltInPassBookNo)
                                   : report::Design::fromFile(QStringLiteral(
                                         PASSBOOK_REPORTS_DIR "/FarmerPassBook.rpt")),
                           t);
        // With a single page the checks below would say nothing about page breaks.
        QVERIFY(doc.pages.size() > 1);
        QSet<QString> printed;
        for (qsizetype p = 0; p < doc.pages.size(); ++p) {
            for (const report::PlacedText &text : doc.pages.at(p).texts) {
                printed.insert(text.text);
                QVERIFY2(
                    text.rect.bottom() <= doc.pageSize.height(),
                    qPrintable(QStringLiteral("\"%1\" below page %2").arg(text.text).arg(p + 1)));
            }
        }
        // The set holds whole placed texts, so a line counts only if it was placed as a text of
        // its own, not as part of a longer one.
        for (const QString &line : std::as_const(expected))
            QVERIFY2(printed.contains(line), qPrintable(line));
    }

    // The rows go to the file the chosen design reads, all or none; the
    // other file keeps its rows. Without milk nothing is written at all.
    void sendToPrinting()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        QVERIFY(dbModule::OpenCompanyListDb());
        const platform::Database &list = dbModule::CompanyListDatabase();
        // Both databases get an old row first. A count of 3 afterwards shows that the old row was
        // replaced, as keeping it would give 4, and a count left at 1 shows that the other
        // database was not touched.
        list.execute(QStringLiteral("INSERT INTO Printing (T2) VALUES ('earlier')"));
        f.db().execute(QStringLiteral("INSERT INTO Printing (T2) VALUES ('earlier')"));

        QVERIFY(passbook::SendToPrinting(f.db(), read(f, false), PassBookDesign::BuiltIn));
        QCOMPARE(count(f.db(), "Printing"), 3);
        QCOMPARE(count(list, "Printing"), 1);

        QVERIFY(passbook::SendToPrinting(f.db(), read(f, false), PassBookDesign::External));
        QCOMPARE(count(list, "Printing"), 3);
        QCOMPARE(count(list, "Printing2"), 1);
        QCOMPARE(count(f.db(), "Printing"), 3);

        // Farmer 8 has an account but no milk, so both calls must return false and leave the rows
        // of the earlier print in place.
        f.account(8, 0.0);
        const PassBook none =
            passbook::ReadPassBook(f.db(), {8, "108", "Farmer 8", {}, {}}, From, To, false);
        QVERIFY(!passbook::SendToPrinting(f.db(), none, PassBookDesign::External));
        QVERIFY(!passbook::WriteDailySlip(f.db(), none));
        QCOMPARE(count(list, "Printing"), 3);
        QCOMPARE(count(list, "Printing2"), 1);
    }

    void dailySlip()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        // Day 5 already has a morning pour, so this one opens a second line for that date. It has
        // no ledger posting, and the closing balance stays at 1000.00 Dr.
        addMilk(f.db(), {.id = 5, .vchNo = 13, .qty = 1.5, .amount = 60}); // a second morning
        const PassBook book = read(f, true);
        const passbook::PrintRows rows = passbook::DailySlipRows(f.db(), book);
        QStringList shifts, dates, labels;
        for (int r = 0; r < rows.rows.size(); ++r) {
            // Each pour has its own row. The first six letters tell purchase from sale and T3 adds
            // the shift, so "MILK PE" is an evening purchase.
            shifts << cell(rows, r, "T10").toString().left(6) + cell(rows, r, "T3").toString();
            dates << cell(rows, r, "FromDate").toString();
            labels << cell(rows, r, "T2").toString();
        }
        QCOMPARE(shifts, (QStringList{"MILK PM", "MILK PE", "MILK PM", "MILK PM", "MILK SE"}));
        // The further line of a date has no date cell but its own day.
        QCOMPARE(dates, (QStringList{"2024-04-05", "2024-04-05", "2024-04-05", "2024-04-06",
                                     "2024-04-06"}));
        // The evening row repeats the first label of its line, B-12 and not B-14, and the sale has
        // none.
        QCOMPARE(labels, (QStringList{"B-12", "B-12", "B-13", "C-3", ""}));
        QCOMPARE(cell(rows, 1, "N2"), QVariant(3.25));
        QCOMPARE(cell(rows, 1, "N8"), QVariant(15.75)); // the line's totals on both rows
        QCOMPARE(cell(rows, 0, "T7"), QVariant(QStringLiteral("1000.00 Dr.")));
        QCOMPARE(cell(rows, 0, "C1"), QVariant(QStringLiteral("Shree Dairy Alpur")));

        const report::Document doc = report::layout(
            report::Design::fromFile(QStringLiteral(PASSBOOK_REPORTS_DIR "/DailySlip.rpt")),
            table(rows));
        testsupport::compareWithGolden(QStringLiteral(PASSBOOK_GOLDEN_DIR),
                                       QStringLiteral("DailySlip.txt"), doc.dump());
    }

    // Two pours of 10.125 show 10.12 each; the slip's total is their exact
    // 20.25, as the pass book's own total reads.
    void dailySlipTotalIsTheExactSum()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        // Removes the milk seeded by statement(), so the total comes from the two pours below
        // alone.
        f.db().execute(QStringLiteral("DELETE FROM Transaction1"));
        addMilk(f.db(), {.id = 20, .vchNo = 20, .amount = 10.125});
        addMilk(f.db(),
                {.id = 21, .vchNo = 21, .shift = QStringLiteral("Evening"), .amount = 10.125});
        const PassBook book = read(f, false);
        QCOMPARE(book.purchases.amount.text(), QStringLiteral("20.25"));
        const report::Document doc = report::layout(
            report::Design::fromFile(QStringLiteral(PASSBOOK_REPORTS_DIR "/DailySlip.rpt")),
            table(passbook::DailySlipRows(f.db(), book)));
        QVERIFY2(doc.dump().contains(QLatin1String("20.25")), qPrintable(doc.dump()));
        // 20.24 is what adding the two shown figures, 10.12 + 10.12, would give.
        QVERIFY(!doc.dump().contains(QLatin1String("20.24")));
    }

    void theDesignFileDecides()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        QCOMPARE(passbook::ChosenPassBookDesign(), PassBookDesign::BuiltIn);
        // The name is spelled in another case on purpose: the file must be found whatever its
        // capitals.
        copyDesign(f, "FarmerPassBook.rpt", QStringLiteral("farmerpassbook.RPT"));
        QCOMPARE(passbook::ChosenPassBookDesign(), PassBookDesign::External);
    }

    // The bulk print's farmer: printed without a window through the design
    // file; a farmer without milk is skipped; without the file nothing is
    // written.
    void printWithoutAWindow()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        statement(f);
        const passbook::Farmer farmer{7, QStringLiteral("107"), QStringLiteral("Farmer 7"), {}, {}};
        QList<report::Document> printed;
        // Stands in for the printer and keeps each document; returning true reports success. It
        // holds a reference to the local list, so it is taken out again at the end of the test.
        frmCRViewer::setPrintFunction([&](const report::Document &doc, QString *) {
            printed << doc;
            return true;
        });
        try {
            passbook::PrintPassBook(f.db(), farmer, From, To);
            QFAIL("printed without the design");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 53);
        }
        QVERIFY(dbModule::OpenCompanyListDb());
        // The missing design must be noticed before any row is written, so the ledger table is
        // still empty after the failure.
        QCOMPARE(count(dbModule::CompanyListDatabase(), "Printing2"), 0);

        copyDesign(f, "FarmerPassBook.rpt", QStringLiteral("FarmerPassBook.rpt"));
        QVERIFY(passbook::PrintPassBook(f.db(), farmer, From, To));
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().dump().contains(QLatin1String("\"Slip No. 12\"")));
        f.account(8, 0.0);
        QVERIFY(!passbook::PrintPassBook(f.db(), {8, "108", "Farmer 8", {}, {}}, From, To));
        QCOMPARE(printed.size(), 1);
        frmCRViewer::setPrintFunction({});
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here after it.
ORVANTA_TEST(TestPassBookPrint)
#include "tst_passbookprint.moc"
