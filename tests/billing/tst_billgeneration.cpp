#include "billfixture.h"

#include "billing/billgeneration.h"

#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace billing;

namespace {

const QDate From(2024, 3, 1);
const QDate To(2024, 3, 10);
const QDate BillDay(2024, 3, 12);

BillRun runFor(const QList<FarmerToBill> &farmers, const QDate &billDate = BillDay)
{
    return {From, To, billDate, farmers};
}

FarmerToBill ram()
{
    return {1, QStringLiteral("101"), QStringLiteral("Ram Lal"), QStringLiteral("9812345678")};
}

FarmerToBill sita()
{
    return {2, QStringLiteral("102"), QStringLiteral("Sita Devi"), QString()};
}

} // namespace

class TestBillGeneration : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        m_f = std::make_unique<BillFixture>();
        m_f->farmer(1, 101, QStringLiteral("Ram Lal"));
        m_f->farmer(2, 102, QStringLiteral("Sita Devi"));
    }

    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(),
                 qPrintable(m_desktop->unexpected().join(u'\n')));
        m_f.reset();
        m_desktop.reset();
    }

    // Two farmers: consecutive ids and bill numbers in list order, one
    // credit each, dated with the bill date, the milk entries marked and
    // linked; other vouchers take no bill number.
    void twoFarmersGetConsecutiveBills()
    {
        m_f->milk({10, 1, QDate(2024, 3, 2)});
        m_f->milk({11, 2, QDate(2024, 3, 3)});
        m_f->milk({12, 1, QDate(2024, 3, 4), 5, 6, 0.3, 27, 8.9, 40, 200});
        m_f->db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo) "
                                         "VALUES (20, 'Payment', 55)"));

        const BillRunResult r = GenerateBills(m_f->db(), runFor({sita(), ram()}));
        QVERIFY(!r.failure);
        QCOMPARE(r.bills.size(), 2);
        QCOMPARE(r.bills[0].voucherId, 21);
        QCOMPARE(r.bills[0].billNo, 1);
        QCOMPARE(r.bills[0].accountId, 2);
        QCOMPARE(r.bills[1].voucherId, 22);
        QCOMPARE(r.bills[1].billNo, 2);
        QCOMPARE(r.bills[1].amount, 600.0);

        const auto row = [this](const QString &sql, const QVariantList &values = {}) {
            return m_f->db().query(sql, values).rows().value(0);
        };
        QCOMPARE(row(QStringLiteral("SELECT TransactionType, VchNo, \"Date\", AccountID, "
                                    "AccountName, PartyCode, Mobile, OT1, OT2, ItemsAmount, "
                                    "BillSundryAmount, TotalAmount, OT16, Shift FROM Voucher "
                                    "WHERE VoucherID = 22")),
                 (QVariantList{"Bill", 2, "2024-03-12", 1, "Ram Lal", 101, "9812345678",
                               "01-03-2024", "10-03-2024", 15.0, 0.95, 600.0, "", ""}));
        QCOMPARE(row(QStringLiteral("SELECT \"Date\", TranType, AccountID, AccountName, Amount, "
                                    "DC, ShortNarration, PartyCode FROM \"Tran\" "
                                    "WHERE VoucherID = 22")),
                 (QVariantList{"2024-03-12", "Bill", 1, "Ram Lal", 600.0, "C", "Bill No. : 2",
                               QString()}));
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Tran\"")).toInt(), 2);
        // Lines in milk-date order; each names its milk entry.
        const platform::RecordSet lines = m_f->db().query(QStringLiteral(
            "SELECT ON1, ON2, OT1, VchNo, \"Date\", TransactionType, PartyCode, Subtotal "
            "FROM \"Transaction\" WHERE VoucherID = 22 ORDER BY rowid"));
        QCOMPARE(
            lines.rows(),
            (QList<QVariantList>{{10.0, 10.0, "02-03-2024", 2, "2024-03-12", "Bill", 101, 400.0},
                                 {12.0, 12.0, "04-03-2024", 2, "2024-03-12", "Bill", 101, 200.0}}));
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM Transaction1 t JOIN Voucher v "
                                            "ON v.VoucherID = t.VoucherID WHERE t.OT16 = 'Y' "
                                            "AND v.OT16 = 'Y'"))
                     .toInt(),
                 3);
    }

    // Both ends of the period are billed, a day outside either end is not,
    // nor a line billed already or posted at entry, nor a milk sale.
    void billsOnlyUnbilledPurchasesOfThePeriod()
    {
        m_f->milk({1, 1, From.addDays(-1)});
        m_f->milk({2, 1, From});
        m_f->milk({3, 1, To});
        m_f->milk({4, 1, To.addDays(1)});
        BillFixture::Milk posted{5, 1, From.addDays(2)};
        posted.ot16 = QStringLiteral("Y");
        m_f->milk(posted);
        BillFixture::Milk sale{6, 1, From.addDays(3)};
        sale.type = QStringLiteral("Milk Sale");
        m_f->milk(sale);

        const BillRunResult r = GenerateBills(m_f->db(), runFor({ram()}));
        QVERIFY(!r.failure);
        QCOMPARE(r.bills.size(), 1);
        QCOMPARE(
            m_f->db().query(QStringLiteral("SELECT ON1 FROM \"Transaction\" ORDER BY ON1")).rows(),
            (QList<QVariantList>{{2.0}, {3.0}}));
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT GROUP_CONCAT(VoucherID) FROM Transaction1 "
                                            "WHERE OT16 = 'N' ORDER BY VoucherID")),
                 QVariant("1,4,6"));
    }

    // Litres, FAT kg and the others go to the bill at two decimals, the
    // amount and rate as stored; the totals sum the bill's lines.
    void carriesRoundedFiguresAndUnroundedMoney()
    {
        m_f->milk({1, 1, From, 5.127, 6.45, 0.3466, 27.125, 8.904, 24.08, 123.456});
        m_f->milk({2, 1, From.addDays(1), 10.004, 7.005, 0.655, 28, 9, 25, 250.1});

        const BillRunResult r = GenerateBills(m_f->db(), runFor({ram()}));
        QVERIFY(!r.failure);
        QCOMPARE(m_f->db()
                     .query(QStringLiteral("SELECT Qty, FatPercentage, FatKG, CLRPercentage, "
                                           "SNFPercentage, MilkRate, Subtotal FROM \"Transaction\" "
                                           "ORDER BY ON1"))
                     .rows(),
                 (QList<QVariantList>{{5.13, 6.45, 0.35, 27.13, 8.9, 24.08, 123.456},
                                      {10.0, 7.01, 0.66, 28.0, 9.0, 25.0, 250.1}}));
        const QVariantList totals =
            m_f->db()
                .query(QStringLiteral("SELECT ItemsAmount, BillSundryAmount, TotalAmount FROM "
                                      "Voucher WHERE TransactionType = 'Bill'"))
                .rows()
                .value(0);
        QCOMPARE(totals.value(0).toDouble(), 15.13);
        QCOMPARE(totals.value(1).toDouble(), 1.01);
        QCOMPARE(totals.value(2).toDouble(), 373.556);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT Amount FROM \"Tran\"")).toDouble(), 373.556);
        // The milk lines keep their own figures.
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT Qty FROM Transaction1 WHERE VoucherID = 1"))
                     .toDouble(),
                 5.127);
    }

    // A second run over the same list makes no second bill and takes no
    // number; the next real bill continues the series.
    void billedLinesAreNeverBilledTwice()
    {
        m_f->milk({1, 1, From});
        QCOMPARE(GenerateBills(m_f->db(), runFor({ram()})).bills.size(), 1);
        const BillRunResult again = GenerateBills(m_f->db(), runFor({ram(), ram()}));
        QVERIFY(!again.failure);
        QVERIFY(again.bills.isEmpty());
        QVERIFY(!again.reportRowsWritten);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\"")).toInt(), 1);

        m_f->milk({5, 1, To});
        const BillRunResult next = GenerateBills(m_f->db(), runFor({ram()}));
        QCOMPARE(next.bills.value(0).billNo, 2);
        QCOMPARE(next.bills.value(0).voucherId, 6);
    }

    // A fault while the second farmer's bill is written: the first bill
    // stands whole with its report rows, the second farmer keeps his milk
    // unbilled and no row of his bill is left behind.
    void failureHalfwayLeavesEarlierBillsWhole()
    {
        m_f->milk({1, 1, From});
        m_f->milk({2, 2, From});
        m_f->milk({3, 2, To});
        m_f->db().execute(QStringLiteral(
            "CREATE TRIGGER fail_second BEFORE INSERT ON \"Tran\" WHEN NEW.AccountID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));

        const BillRunResult r = GenerateBills(m_f->db(), runFor({ram(), sita()}));
        QVERIFY(r.failure);
        QVERIFY(r.failure->description().contains(QStringLiteral("disk trouble")));
        QCOMPARE(r.bills.size(), 1);
        QVERIFY(r.reportRowsWritten);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType "
                                            "= 'Bill'"))
                     .toInt(),
                 1);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" "
                                            "WHERE AccountID = 2"))
                     .toInt(),
                 0);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM Transaction1 WHERE "
                                            "AccountID = 2 AND OT16 = 'N'"))
                     .toInt(),
                 2);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN "
                                            "(2, 3) AND OT16 = 'N'"))
                     .toInt(),
                 2);
        QCOMPARE(m_f->printing().recordCount(), 1);

        // Mended, the next run bills him with the next number.
        m_f->db().execute(QStringLiteral("DROP TRIGGER fail_second"));
        const BillRunResult mended = GenerateBills(m_f->db(), runFor({ram(), sita()}));
        QVERIFY(!mended.failure);
        QCOMPARE(mended.bills.size(), 1);
        QCOMPARE(mended.bills[0].billNo, 2);
    }

    // A fault at any place of a run of two batches: every bill before it
    // stands, committed with its report rows and progress, whether it is
    // the first of its batch or among others; nothing of it or after it is
    // written.
    void failureKeepsEveryBillBeforeIt_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("first farmer of the run") << 1;
        QTest::newRow("second of the first batch") << 2;
        QTest::newRow("last of the first batch") << 50;
        QTest::newRow("first of the second batch") << 51;
        QTest::newRow("third of the second batch") << 53;
    }

    void failureKeepsEveryBillBeforeIt()
    {
        QFETCH(int, failing);
        QList<FarmerToBill> farmers;
        for (int id = 1; id <= 60; ++id) {
            if (id > 2)
                m_f->farmer(id, 100 + id, QStringLiteral("Farmer %1").arg(id));
            m_f->milk({id, id, From});
            farmers << FarmerToBill{id, QString::number(100 + id), QString(), QString()};
        }
        m_f->db().execute(
            QStringLiteral("CREATE TRIGGER fail_one BEFORE INSERT ON \"Tran\" WHEN "
                           "NEW.AccountID = %1 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                .arg(failing));
        QList<int> progress;
        const BillRunResult r =
            GenerateBills(m_f->db(), runFor(farmers), [&progress](int done) { progress << done; });
        QVERIFY(r.failure);
        const int before = failing - 1;
        QCOMPARE(r.bills.size(), before);
        QCOMPARE(r.reportRowsWritten, before > 0);
        QCOMPARE(progress, before >= 50 ? QList<int>{50} : QList<int>{});
        QCOMPARE(m_f->printing().recordCount(), before);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) || ' ' || IFNULL(MAX(VchNo), 0) "
                                            "|| ' ' || IFNULL(MAX(AccountID), 0) FROM Voucher "
                                            "WHERE TransactionType = 'Bill'"))
                     .toString(),
                 QStringLiteral("%1 %1 %1").arg(before));
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\"")).toInt(),
                 before);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Tran\"")).toInt(), before);
        QCOMPARE(m_f->scalar(QStringLiteral("SELECT GROUP_CONCAT(t.OT16 || v.OT16, '') FROM "
                                            "Transaction1 t JOIN Voucher v ON v.VoucherID = "
                                            "t.VoucherID ORDER BY t.VoucherID"))
                     .toString(),
                 QString(QStringLiteral("YY").repeated(before) +
                         QStringLiteral("NN").repeated(60 - before)));
    }

    // A farmer's milk lines, the next bill number and the period's farmers
    // are found by index, not by walking years of entries.
    void queriesUseIndexes()
    {
        const QStringList lines = testsupport::queryPlan(
            m_f->db(),
            QStringLiteral("SELECT VoucherID FROM Transaction1 WHERE AccountID = ? AND \"Date\" "
                           ">= ? AND \"Date\" < ? AND +TransactionType = 'Milk Purchase' AND "
                           "+OT16 = 'N' ORDER BY \"Date\", VchNo DESC, VoucherID DESC"));
        QVERIFY2(lines.join(u'\n').contains(QStringLiteral("ix_Transaction1_AccountID_Date")),
                 qPrintable(lines.join(u'\n')));
        const QStringList newer = testsupport::queryPlan(
            m_f->db(), QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE VoucherID > ? AND "
                                      "TransactionType = 'Bill'"));
        QVERIFY2(!newer.join(u'\n').contains(QStringLiteral("SCAN")),
                 qPrintable(newer.join(u'\n')));

        // The farmers' balances, of the list and of the run's report rows,
        // seek each farmer's kept monthly sums and ledger rows instead of
        // reading all of Tran.
        m_f->milk({1, 1, From});
        m_f->milk({2, 2, To});
        testsupport::StatementLog log(m_f->db());
        const QList<ListedFarmer> listed = FarmersToBill(m_f->db(), From, To, BillDay);
        QCOMPARE(listed.size(), 2);
        QVERIFY(!GenerateBills(m_f->db(), runFor({ram(), sita()})).failure);
        int ledgerReads = 0, keptReads = 0;
        for (const QString &sql : log.statements()) {
            const bool kept = sql.contains(QStringLiteral("FROM TranMonthTotal"));
            if (!(sql.contains(QStringLiteral("FROM \"Tran\"")) || kept) ||
                !sql.startsWith(u"SELECT"))
                continue;
            ++ledgerReads;
            keptReads += kept;
            const QString plan = testsupport::queryPlan(m_f->db(), sql).join(u'\n');
            QVERIFY2(!plan.contains(QStringLiteral("SCAN")) &&
                         !plan.contains(QStringLiteral("TEMP B-TREE FOR GROUP BY")),
                     qPrintable(sql + u'\n' + plan));
        }
        QVERIFY(ledgerReads >= 2);
        QVERIFY(keptReads >= 1);
    }

    // The run never sums years of a farmer's ledger rows before the period
    // (his balances come from the kept monthly sums), and no sum of the list
    // reads more than half of its farmers in one statement.
    void longLedgerWalksRunBeside()
    {
        if (m_f->scalar(QStringLiteral("SELECT TOTAL(v) FROM (SELECT 1e16 AS v UNION ALL "
                                       "SELECT 1.0 UNION ALL SELECT 1.0)"))
                .toDouble() != 1e16)
            QSKIP("this engine's sums cannot be carried on: all is read on one connection");
        m_f->farmer(3, 103, QStringLiteral("Gopal"));
        for (qint64 farmer : {1, 2, 3})
            m_f->milk({farmer, farmer, From});
        testsupport::StatementLog log(m_f->db());
        QCOMPARE(FarmersToBill(m_f->db(), From, To, BillDay).size(), 3);
        QVERIFY(!GenerateBills(m_f->db(), runFor({ram(), sita()})).failure);
        for (const QString &sql : log.statements()) {
            QVERIFY2(!sql.contains(QStringLiteral("THEN Amount END), TOTAL(")), qPrintable(sql));
            if (sql.contains(QStringLiteral("TOTAL(")) && sql.contains(QStringLiteral("?3")))
                QFAIL(qPrintable(u"more than half of the list on the screen's connection: " + sql));
        }
    }

private:
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    std::unique_ptr<BillFixture> m_f;
};

ORVANTA_TEST(TestBillGeneration)

#include "tst_billgeneration.moc"
