#include "ledgersfixture.h"

#include "data/balances.h"
#include "data/ledgerwalk.h"
#include "data/periodsums.h"
#include "ledgers/balancelist.h"
#include "ledgers/farmersummary.h"
#include "ledgers/frmfarmerledger.h"
#include "masters/farmerworkbook.h"
#include "platform/workbook/workbook.h"
#include "support/companydesk.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ledgerstest;

class TestBalances : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        // Without the fixed accounts of a new company: only the farmers here.
        desk.db().execute(QStringLiteral("DELETE FROM Account"));
    }
    void cleanup() { desk.finish(); }

    // For one farmer and day the balance list, the summary's closing and the
    // ledger's closing agree with the single balance, on amounts with
    // rounding ties and a Null opening balance; the many-account reads are
    // the single routines to the last bit.
    void moneyAgrees()
    {
        const platform::Database &db = desk.db();
        farmer(db, 1, 101, QVariant());   // Null OPBal
        farmer(db, 2, 102, 0.125);        // a tie on the half cent
        farmer(db, 3, 103, 0);            // nothing at all: not listed
        farmer(db, 4, QVariant(), -50.5); // no code: listed first
        farmer(db, 5, 105, 10);           // comes to exactly zero
        post(db, 1, 1, "Payment", "D", 1233.715, day(1));
        post(db, 2, 1, "Receipt", "C", 0.1, day(2));
        post(db, 3, 2, "Payment", "D", 4.5, day(3));
        post(db, 4, 5, "Receipt", "C", 10, day(3));
        post(db, 5, 1, "Payment", "D", 99, day(20)); // after the report date
        milk(db, 6, 2, 10, 0.5, 8.5, 5, 3.825, day(4));

        const QDate date = day(10);
        const std::optional<ledgers::BalanceList> list = ledgers::ReadBalanceList(db, date);
        QVERIFY(list);
        QList<qint64> ids;
        for (const ledgers::BalanceRow &row : list->rows)
            ids << row.id;
        QCOMPARE(ids, (QList<qint64>{4, 1, 2}));
        const std::optional<ledgers::Summary> summary =
            ledgers::ReadSummary(db, day(1), date, ledgers::SummaryMilk::Purchase, {});
        QVERIFY(summary);
        for (const ledgers::BalanceRow &row : list->rows) {
            const double single = *modVoucherModify::AccountBalanceOn(db, row.id, date);
            QCOMPARE(row.balance, single); // exact
            const auto found = std::find_if(summary->rows.cbegin(), summary->rows.cend(),
                                            [&](const auto &r) { return r.id == row.id; });
            QVERIFY(found != summary->rows.cend());
            QCOMPARE(found->closing, single);
            QCOMPARE(found->opening, *modVoucherModify::AccountBalanceBefore(db, row.id, day(1)));
            // The ledger screen closes on the same figure, though its lines
            // add the amounts as shown (farmer 1's 1233.715 shows 1233.71).
            frmFarmerLedger ledger(desk.session());
            ledger.setAttribute(Qt::WA_DeleteOnClose, false);
            ledger.ShowLedger({row.id, row.code, row.name, {}, {}}, day(1), date);
            QCOMPARE(ledger.findChild<QLineEdit *>(QStringLiteral("txtBalance"))->text(),
                     data::BalanceText(single, data::ZeroSide::Debit));
        }
        // 1233.715 - 0.1: shown "1233.62"; the tie 0.125 + 4.5 - 3.825.
        QCOMPARE(ledgers::BalanceCells(list->rows.at(1)),
                 (QStringList{"1", "101", "Farmer 1", "", "1233.62", ""}));
        QCOMPARE(ledgers::BalanceCells(list->rows.at(0)).at(5), QStringLiteral("50.50"));
        // The totals add the unrounded balances and are rounded once.
        QCOMPARE(list->debit, 1233.715 - 0.1 + (0.125 + 4.5 - 3.825));
        QCOMPARE(list->credit, 50.5);

        const QHash<qint64, modVoucherModify::PeriodSums> sums =
            modVoucherModify::PeriodSumsEach(db, {1, 2, 5}, day(1), date);
        QCOMPARE(sums.value(1).debits, *modVoucherModify::PeriodDebits(db, 1, day(1), date));
        QCOMPARE(sums.value(1).credits, *modVoucherModify::PeriodCredits(db, 1, day(1), date));
        QCOMPARE(sums.value(2).credits, 3.825);
        QCOMPARE(modVoucherModify::AccountBalancesEach(db, {1}).value(1),
                 *modVoucherModify::AccountBalance(db, 1));
    }

    // The summary's averages: fat weighted by litres, the fat rate a plain
    // mean, SNF weighted; filters on the exact closing; a farmer without
    // milk lines has empty litres and rate cells.
    void summaryAveragesAndFilters_data()
    {
        QTest::addColumn<bool>("dr");
        QTest::addColumn<bool>("cr");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("all") << true << true << true << QList<qint64>{1, 2, 3};
        QTest::newRow("debits") << true << false << false << QList<qint64>{3};
        QTest::newRow("credits") << false << true << false << QList<qint64>{1};
        QTest::newRow("zero") << false << false << true << QList<qint64>{2};
        QTest::newRow("none") << false << false << false << QList<qint64>{};
    }
    void summaryAveragesAndFilters()
    {
        QFETCH(bool, dr);
        QFETCH(bool, cr);
        QFETCH(bool, zero);
        QFETCH(QList<qint64>, ids);
        const platform::Database &db = desk.db();
        farmer(db, 1, 1, 150);
        farmer(db, 2, 2, 0);
        farmer(db, 3, 3, QVariant());
        milk(db, 1, 1, 10, 0.5, 8, 5, 300, day(5));
        milk(db, 2, 1, 30, 1.3, 9, 7, 600, day(6));
        post(db, 3, 1, "Payment", "D", 500, day(6));
        post(db, 4, 1, "Commission", "D", 20, day(6));
        post(db, 5, 3, "Payment", "D", 75, day(7));
        const std::optional<ledgers::Summary> summary = ledgers::ReadSummary(
            db, day(1), day(10), ledgers::SummaryMilk::Purchase, {dr, cr, zero});
        QVERIFY(summary);
        QList<qint64> shown;
        for (const ledgers::SummaryRow &row : summary->rows)
            shown << row.id;
        QCOMPARE(shown, ids);
        if (ids.isEmpty()) {
            QCOMPARE(ledgers::SummaryTotalsText(summary->totals).closing,
                     QStringLiteral("0.00 Dr."));
            return;
        }
        if (ids.first() != 1)
            return;
        const QStringList cells = ledgers::SummaryCells(summary->rows.first());
        QCOMPARE(cells.mid(0, 13),
                 (QStringList{"1", "1", "Farmer 1", "", "150.00 Dr.", "40.00", "4.50", "6.00",
                              "8.75", "900.00", "500.00", "20.00", "230.00 Cr."}));
        if (ids.size() == 3) {
            const QStringList other = ledgers::SummaryCells(summary->rows.at(2));
            QCOMPARE(other.at(ledgers::LitresColumn), QString());
            QCOMPARE(other.at(ledgers::FatRateColumn), QString());
            QCOMPARE(other.at(ledgers::FatColumn), QStringLiteral("0.00"));
            QCOMPARE(other.at(ledgers::FirstFarmerColumn + 1), QStringLiteral("Alpur"));
            const ledgers::SummaryTotalTexts totals = ledgers::SummaryTotalsText(summary->totals);
            QCOMPARE(totals.closing, QStringLiteral("155.00 Cr."));
            QCOMPARE(totals.litres, QStringLiteral("40.00"));
        }
    }

    // The export writes every account with its current balance unrounded
    // (later postings too) in the farmer workbook's layout, and the farmer
    // import reads the file back.
    void exportReadsBack()
    {
        const platform::Database &db = desk.db();
        farmer(db, 1, 101, 1250.5, QStringLiteral("98765"));
        farmer(db, 2, 102, QVariant());
        post(db, 1, 2, "Receipt", "C", 800.125, day(25, 12));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("balances.xlsx"));
        QVERIFY(ledgers::ExportFarmerBalances(db, path));
        db.execute(QStringLiteral("UPDATE Account SET OPBal = 0"));
        const masters::FarmerImport result =
            masters::ImportFarmerWorkbook(db, path, 10, {true, true});
        QCOMPARE(result.stored, 2);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 1")).toDouble(),
            1250.5);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 2")).toDouble(),
            -800.125);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT Mobile FROM Account WHERE AccountID = 1")).toString(),
            QStringLiteral("98765"));
    }

private:
    testsupport::CompanyDesk desk;
};

ORVANTA_TEST(TestBalances)
#include "tst_balances.moc"
