/*
 * Fills a small rate database and checks, by the engine's own query plans, that the lookups for
 * one account reach their rows through an index. Each data row names a routine, the table it
 * reads, the index or key expected and whether ANALYZE is run. The test fills the tables first and
 * only then opens a statement log, runs the routine and asks for the plan of each logged statement
 * that names the table. A last check fails the test if there was no such statement.
 */
#include "data/balances.h"
#include "data/periodsums.h"
#include "ratedb.h"
#include "rates/ratequeries.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using platform::Database;

// The lookups for one farmer (his balance, his period sums, his last price)
// find his rows through an index made for them, whether or not the file
// holds the engine's statistics: none walks the history of every farmer.
// The plans are read from the statements the routines really run.
class TestQueryPlans : public QObject
{
    Q_OBJECT

    enum Routine
    {
        Balance,
        BalanceOn,
        BalanceBefore,
        BalanceAtEntry,
        PeriodCredits,
        PeriodDebits,
        PeriodCommission,
        LastMilkLine,
    };

    static constexpr auto kBalanceIndex = "ix_Tran_AccountID_Date_DC_Amount_VoucherID";
    // A balance reads the monthly sums kept beside the postings by their key,
    // and only then (or never) postings of a month.
    static constexpr auto kKeptSums = "TranMonthTotal";
    // SQLite's plan prints these words in place of an index name when a table kept in key order is
    // searched by its primary key.
    static constexpr auto kKeptSumsKey = "PRIMARY KEY";
    static constexpr auto kLastLineIndex =
        "ix_Transaction1_AccountID_TransactionType_Shift_milktype_Date_VoucherID";

    // Five farmers, two shifts, sixty days: a milk line, a voucher and a
    // credit for each pour.
    static void fill(ratetest::RateDb &fixture)
    {
        const Database &db = fixture.db;
        for (int farmer = 11; farmer <= 15; ++farmer)
            fixture.addFarmer(farmer);
        // One transaction around the 1800 inserts (60 days, 2 shifts, 5 farmers, 3 tables) spares
        // the engine a commit for each of them.
        db.execute(QStringLiteral("BEGIN"));
        // Vouchers run from 101 to 700, ten to a day. Voucher 300, which run() asks about, is an
        // evening entry of 20 April and belongs to farmer 15; farmer 12's last one before it is
        // 297.
        qint64 id = 100;
        const QDate first(2025, 4, 1);
        for (int day = 0; day < 60; ++day) {
            const QString date = first.addDays(day).toString(Qt::ISODate);
            for (const char *shift : {"Morning", "Evening"}) {
                for (int farmer = 11; farmer <= 15; ++farmer) {
                    ++id;
                    // Odd farmers bring buffalo milk and even ones cow milk, so the last-line
                    // lookup for farmer 12 has to ask for Cow to find a row.
                    const QString milk =
                        farmer % 2 ? QStringLiteral("Buffalo") : QStringLiteral("Cow");
                    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, "
                                              "Date, AccountID, Shift, milktype) VALUES (?, "
                                              "'Milk Purchase', ?, ?, ?, ?)"),
                               {id, date, farmer, QLatin1String(shift), milk});
                    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, Date, "
                                              "TransactionType, AccountID, Shift, milktype, "
                                              "MilkRate, Subtotal) VALUES (?, ?, 'Milk Purchase', "
                                              "?, ?, ?, 40, 200)"),
                               {id, date, farmer, QLatin1String(shift), milk});
                    db.execute(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, "
                                              "AccountID, DC, Amount) VALUES (?, ?, "
                                              "'Milk Purchase', ?, 'C', 200)"),
                               {id, date, farmer});
                }
            }
        }
        db.execute(QStringLiteral("COMMIT"));
    }

    // Runs one routine for farmer 12 so that its statements reach the log. Results are tested for
    // truth only, not for their amounts. A failed QVERIFY leaves just this helper, with the test
    // already marked as failed.
    static void run(Routine routine, const Database &db)
    {
        using namespace modVoucherModify;
        // The entries run from 1 April to 30 May 2025, so this day has postings on both sides and
        // the period lies wholly inside them.
        const QDate day(2025, 5, 10);
        const QDate from(2025, 5, 1);
        switch (routine) {
        case Balance:
            QVERIFY(AccountBalance(db, 12));
            break;
        case BalanceOn:
            QVERIFY(AccountBalanceOn(db, 12, day));
            break;
        case BalanceBefore:
            QVERIFY(AccountBalanceBefore(db, 12, day));
            break;
        case BalanceAtEntry:
            QVERIFY(AccountBalanceAtVoucher(db, 12, 300, true));
            break;
        case PeriodCredits:
            // Inside the class the bare name PeriodCredits is the enumerator, which hides the
            // function brought in by the using directive. This call and the two after it therefore
            // name the namespace.
            QVERIFY(modVoucherModify::PeriodCredits(db, 12, from, day));
            break;
        case PeriodDebits:
            QVERIFY(modVoucherModify::PeriodDebits(db, 12, from, day));
            break;
        case PeriodCommission:
            QVERIFY(modVoucherModify::PeriodCommission(db, 12, from, day));
            break;
        case LastMilkLine: {
            rates::RateQueries queries(db);
            QVERIFY(!queries
                         .lastMilkLine(QStringLiteral("Milk Purchase"), QStringLiteral("Evening"),
                                       QStringLiteral("Cow"), 12)
                         .isEmpty());
            break;
        }
        }
    }

private slots:
    void farmerLookupsUseTheirIndex_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("analysed");
        const struct
        {
            const char *name;
            Routine routine;
            // True when the routine must find the monthly sums by their key; the others go
            // straight to Tran and need its index.
            bool kept;
        } balances[] = {{"balance", Balance, true},
                        {"balance on a day", BalanceOn, true},
                        {"balance before a day", BalanceBefore, true},
                        {"balance at an entry", BalanceAtEntry, true},
                        {"period credits", PeriodCredits, false},
                        {"period debits", PeriodDebits, false},
                        {"period commission", PeriodCommission, false}};
        for (const bool analysed : {false, true}) {
            const char *stats = analysed ? ", analysed" : ", no statistics";
            for (const auto &b : balances)
                QTest::addRow("%s%s", b.name, stats)
                    << int(b.routine) << (b.kept ? kKeptSums : "Tran")
                    << (b.kept ? kKeptSumsKey : kBalanceIndex) << analysed;
            QTest::addRow("last milk line%s", stats)
                << int(LastMilkLine) << "Transaction1" << kLastLineIndex << analysed;
        }
    }
    void farmerLookupsUseTheirIndex()
    {
        QFETCH(int, routine);
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(bool, analysed);
        ratetest::RateDb fixture;
        testsupport::ScriptedDesktop desktop;
        fill(fixture);
        if (analysed)
            fixture.db.execute(QStringLiteral("ANALYZE"));

        QStringList planned;
        {
            testsupport::StatementLog log(fixture.db);
            run(Routine(routine), fixture.db);
            // Tells whether a statement names the table as a whole word, quoted or between blanks.
            // A plain search for Tran would also hit Transaction1 and TranMonthTotal.
            const auto on = [](const QString &sql, const QString &name) {
                return sql.contains(QLatin1String(" \"") + name + QLatin1Char('"')) ||
                       sql.contains(QLatin1Char(' ') + name + QLatin1Char(' '));
            };
            for (const QString &sql : log.statements()) {
                // The postings a balance reads beside its kept sums go
                // through the postings' own index too.
                const bool postings =
                    table == QLatin1String(kKeptSums) && on(sql, QStringLiteral("Tran"));
                if (!on(sql, table) && !postings)
                    continue;
                const QStringList plan = testsupport::queryPlan(fixture.db, sql);
                // Plans of postings are checked below but not collected, so a balance that read
                // only Tran and left the kept sums alone would fail the last check.
                if (!postings)
                    planned << plan;
                const QString text = plan.join(QLatin1Char('\n'));
                QVERIFY2(text.contains(QStringLiteral("USING ")) &&
                             text.contains(postings ? QLatin1String(kBalanceIndex) : index),
                         qPrintable(text));
                // SQLite can also scan a whole index, and such a step names the index too, so
                // finding the name is not enough.
                QVERIFY2(!text.contains(QLatin1String("SCAN")), qPrintable(text));
                // A temporary B-tree means that the engine sorts or groups the rows itself,
                // because the index does not deliver them in the wanted order.
                QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
            }
        }
        QVERIFY2(!planned.isEmpty(), "the routine ran no statement on its table");
    }
};

ORVANTA_TEST(TestQueryPlans)
#include "tst_queryplans.moc"
