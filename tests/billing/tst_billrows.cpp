#include "billfixture.h"

#include "billing/billgeneration.h"
#include "billing/billrows.h"
#include "billing/billstore.h"
#include "data/balances.h"
#include "viewer/frmcrviewer.h"

#include "support/golden.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>

using namespace billing;

namespace {

const QDate From(2024, 3, 1);
const QDate To(2024, 3, 10);

QStringList pageTexts(const platform::report::Document &doc)
{
    QStringList texts;
    for (const platform::report::Page &page : doc.pages)
        for (const platform::report::PlacedText &t : page.texts)
            texts << t.text;
    return texts;
}

} // namespace

class TestBillRows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        m_f = std::make_unique<BillFixture>();
        m_f->company(QStringLiteral("Shree Dairy"));
        m_f->farmer(1, 101, QStringLiteral("Ram Lal"), 1000.0, {}, QStringLiteral("रामलाल"));
        // Before the period: in the opening balance only.
        m_f->tran(28, 1, QDate(2024, 2, 25), QStringLiteral("Payment"), QStringLiteral("D"), 200);
        // In the period: an earlier bill, a payment, a receipt, a sale of two
        // items and a milk purchase posted at entry.
        m_f->tran(29, 1, QDate(2024, 3, 2), QStringLiteral("Bill"), QStringLiteral("C"), 100);
        m_f->tran(30, 1, QDate(2024, 3, 5), QStringLiteral("Payment"), QStringLiteral("D"), 500,
                  QStringLiteral("cash"));
        m_f->tran(31, 1, QDate(2024, 3, 6), QStringLiteral("Receipt"), QStringLiteral("C"), 200);
        m_f->tran(32, 1, QDate(2024, 3, 7), QStringLiteral("Sale"), QStringLiteral("D"), 950);
        m_f->db().execute(
            QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, ItemName, ShortNarration, Qty, "
                           "Price) VALUES (32, 'Feed', 'bag', 2, 450), (32, 'Salt', NULL, 1, 50)"));
        m_f->tran(33, 1, QDate(2024, 3, 8), QStringLiteral("Milk Purchase"), QStringLiteral("C"),
                  300);
        m_f->db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                         "\"Date\", OT16) VALUES (33, 'Milk Purchase', 17, "
                                         "'2024-03-08', 'Y')"));
        // Two unbilled milk lines: 400.00 and 126.13.
        m_f->milk({1, 1, QDate(2024, 3, 4)});
        m_f->milk({2, 1, QDate(2024, 3, 9), 3.5, 7.2, 0.252, 28, 9.1, 36.0357, 126.125,
                   QStringLiteral("Evening"), QStringLiteral("Cow")});
    }

    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(),
                 qPrintable(m_desktop->unexpected().join(u'\n')));
        frmCRViewer::setPrintFunction({});
        m_f.reset();
        m_desktop.reset();
    }

    // The other movements of the period as the memos print them: one line
    // per row, each ended by a carriage return alone.
    void otherMovementsFillTheMemos()
    {
        const QList<LedgerMovement> m = ReadOtherMovements(m_f->db(), 1, From, To, 0);
        QCOMPARE(m.size(), 5);
        QCOMPARE(m[0].type, QStringLiteral("Bill"));
        QCOMPARE(m[3].description, QStringLiteral("Feed (bag) 2 x 450.00Salt () 1 x 50.00"));
        QCOMPARE(m[4].description, QStringLiteral("Slip No. 17"));
        QCOMPARE(m[1].description, QStringLiteral("cash"));

        QVERIFY(
            !GenerateBills(m_f->db(), {From, To, QDate(2024, 3, 12), {{1, "101", "Ram Lal", ""}}})
                 .failure);
        platform::RecordSet rows = m_f->printing();
        QCOMPARE(rows.recordCount(), 2);
        QCOMPARE(rows.value(u"m1").toString(),
                 QStringLiteral("02-03-2024\r05-03-2024\r06-03-2024\r07-03-2024\r08-03-2024\r"));
        QCOMPARE(rows.value(u"M2").toString(),
                 QStringLiteral("Bill\rPayment\rReceipt\rSale\rMilk Purchase\r"));
        QCOMPARE(rows.value(u"M4").toString(),
                 QStringLiteral("-100.00\r500.00\r-200.00\r950.00\r-300.00\r"));
        QCOMPARE(rows.value(u"M5").toString(), QStringLiteral("100.00\r\r200.00\r\r300.00\r"));
        QCOMPARE(rows.value(u"M6").toString(), QStringLiteral("\r500.00\r\r950.00\r\r"));
        QCOMPARE(rows.value(u"N11").toDouble(), 850.0);
    }

    // Header, balances and letterhead repeat on each line's row; the line
    // columns differ. The closing balance holds the bill's own credit, also
    // when the bill is dated after the period (the balance on the period's
    // last day does not).
    void rowsCarryHeaderAndBalances_data()
    {
        QTest::addColumn<QDate>("billDate");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        // 1000 + 200 - 100 + 500 - 200 + 950 - 300 = 2050; the bill 526.125,
        // which the closing balance holds wherever the bill is dated; each
        // printed to the paisa, the exact tie to even.
        QTest::newRow("bill dated after the period") << QDate(2024, 3, 12) << "1200"
                                                     << "1523.88";
        QTest::newRow("bill dated on the last day") << To << "1200"
                                                    << "1523.88";
        QTest::newRow("bill dated on the first day") << From << "1200"
                                                     << "1523.88";
        QTest::newRow("bill dated before the period") << QDate(2024, 2, 28) << "673.88"
                                                      << "1523.88";
    }

    void rowsCarryHeaderAndBalances()
    {
        QFETCH(QDate, billDate);
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        const BillRunResult r =
            GenerateBills(m_f->db(), {From, To, billDate, {{1, "101", "Ram Lal", ""}}});
        QVERIFY(!r.failure);
        const platform::RecordSet rows = m_f->printing();
        QCOMPARE(rows.recordCount(), 2);
        const QStringList header{"N1",  "t1",  "T31", "T2", "N2", "T3", "T4",  "T11", "T12",
                                 "T13", "C10", "C11", "C1", "c4", "m1", "N11", "N12"};
        for (const QString &column : header)
            QCOMPARE(rows.at(1, column), rows.at(0, column));
        QCOMPARE(rows.at(0, u"N1").toDouble(), double(r.bills[0].voucherId));
        QCOMPARE(rows.at(0, u"t1").toString(), billDate.toString("dd-MM-yyyy"));
        QCOMPARE(rows.at(0, u"T31").toString(), QStringLiteral("01-03-2024 To 10-03-2024"));
        QCOMPARE(rows.at(0, u"T2").toString(), QStringLiteral("1"));
        QCOMPARE(rows.at(0, u"T11").toString(), QStringLiteral("रामलाल"));
        QCOMPARE(rows.at(0, u"C10").toString(), opening);
        QCOMPARE(rows.at(0, u"C11").toString(), closing);
        QCOMPARE(rows.at(0, u"N12").toDouble(), 526.12); // the bill's total, once rounded
        QCOMPARE(rows.at(0, u"C1").toString(), QStringLiteral("Shree Dairy"));
        const auto line = [&rows](int i) {
            QStringList values;
            for (const char *c :
                 {"T6", "T7", "T9", "T8", "N3", "N4", "N5", "N7", "N8", "N6", "N9", "N10"})
                values << rows.at(i, QString::fromLatin1(c)).toString();
            return values.join(u' ');
        };
        QCOMPARE(line(0),
                 QStringLiteral("04-03-2024 Morning Buffalo 1 10 6.5 27 8.9 0.65 40 400 1"));
        QCOMPARE(line(1),
                 QStringLiteral("09-03-2024 Evening Cow 2 3.5 7.2 28 9.1 0.25 36.0357 126.125 2"));
    }

    // The balances of many farmers read together, as the run and the
    // farmer list read them, are those each farmer's own routine gives, to
    // the unit of the exact sums, whatever the split of the rows. The ledger
    // holds the rows a sum must skip.
    void balancesOfManyAreThoseOfEachOne_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("period among the rows") << From << To;
        QTest::newRow("one day") << QDate(2024, 3, 5) << QDate(2024, 3, 5);
        QTest::newRow("period after every row") << QDate(2024, 6, 1) << QDate(2024, 6, 10);
        QTest::newRow("period before every row") << QDate(2023, 1, 1) << QDate(2023, 1, 10);
        QTest::newRow("end before the start") << To << From;
    }

    void balancesOfManyAreThoseOfEachOne()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        m_f->farmer(2, 102, QStringLiteral("Sita Devi"), 0.1);
        m_f->farmer(3, 103, QStringLiteral("No Rows"), QVariant());
        const QList<double> amounts{100000.3, 0.1, 0.7, 3.3, 1e-3, 2.675, 250000.125, 0.2, 7.1};
        for (int i = 0; i < 60; ++i) {
            const QDate day = QDate(2024, 2, 20).addDays(i / 3);
            m_f->tran(100 + i, 2, day, QStringLiteral("Payment"),
                      QString::fromLatin1(i % 5 == 1 ? "d"
                                          : i % 2    ? "D"
                                                     : "C"),
                      amounts.at(i % amounts.size()) * (1 + i / 9));
            m_f->tran(200 + i, 99, day, QStringLiteral("Receipt"), QStringLiteral("C"),
                      amounts.at((i + 4) % amounts.size()));
        }
        m_f->db().execute(QStringLiteral(
            "INSERT INTO \"Tran\" (VoucherID, \"Date\", AccountID, DC, Amount) VALUES "
            "(300, '2024-03-05', 2, 'D', NULL), (301, '2024-03-05', 2, NULL, 5), "
            "(302, '2024-03-05', 2, 'X', 5), (303, NULL, 2, 'D', 5)"));

        const QList<qint64> ids{1, 2, 3, 99, 0, 2};
        const auto units = [](const std::optional<numbers::ExactSum> &v) {
            return v ? QString::number(v->units()) : QStringLiteral("none");
        };
        const QHash<qint64, data::PeriodBalances> around =
            data::AccountBalancesAroundEach(m_f->db(), ids, from, to);
        const QHash<qint64, numbers::ExactSum> on = data::AccountBalancesOnEach(m_f->db(), ids, to);
        const QHash<qint64, data::PeriodBalances> ahead =
            data::PeriodBalancesAhead(m_f->db(), {{7}, ids}, from, to, to).groupBalances(1);
        for (qint64 id : ids) {
            const data::PeriodBalances one = data::AccountBalancesAround(m_f->db(), id, from, to);
            QCOMPARE(units(around.value(id).before), units(one.before));
            QCOMPARE(units(around.value(id).on), units(one.on));
            QCOMPARE(units(ahead.value(id).before), units(one.before));
            QCOMPARE(units(ahead.value(id).on), units(one.on));
            QCOMPARE(on.contains(id) ? std::optional<double>(on.value(id).rounded()) : std::nullopt,
                     modVoucherModify::AccountBalanceOn(m_f->db(), id, to));
        }
    }

    // The design lays a run out: one bill per farmer, its lines, totals,
    // the memo lines side by side and the balances.
    void farmerBillDesignGolden()
    {
        QVERIFY(
            !GenerateBills(m_f->db(), {From, To, QDate(2024, 3, 12), {{1, "101", "Ram Lal", ""}}})
                 .failure);
        const platform::report::Document doc = FarmerBillDocument();
        testsupport::compareWithGolden(QStringLiteral(BILLING_GOLDEN_DIR),
                                       QStringLiteral("FarmerBill.txt"), doc.dump());
        const QStringList texts = pageTexts(doc);
        for (const char *expected : {"05-03-2024", "-200.00", "Milk Purchase", "526.12", "13.50",
                                     "Slip No. 17", "1523.88", "1200.00"})
            QVERIFY2(texts.contains(QLatin1String(expected)), expected);
    }

    // The run's print and the reprint of the same bill print its lines in
    // the viewer's order (date, Morning before Evening, Buffalo before Cow)
    // whatever order the run read them in, and the same closing balance,
    // which holds the bill.
    void runPrintAndReprintAgree_data()
    {
        QTest::addColumn<QDate>("billDate");
        QTest::addColumn<QString>("closing");
        // 2050 before the bill's 526.125 + 180 + 240 + 210, to the paisa.
        QTest::newRow("bill dated after the period") << QDate(2024, 3, 12) << "893.88";
        QTest::newRow("bill dated on the last day") << To << "893.88";
    }

    void runPrintAndReprintAgree()
    {
        QFETCH(QDate, billDate);
        QFETCH(QString, closing);
        // Read by date, then entry number from the highest: 5, 4, 3 on the
        // 4th; shown Morning Buffalo, Morning Cow, Evening Cow.
        m_f->milk({3, 1, QDate(2024, 3, 4), 4, 6, 0.24, 27, 8.9, 45, 180, "Evening", "Cow"});
        m_f->milk({4, 1, QDate(2024, 3, 4), 6, 6, 0.36, 27, 8.9, 40, 240, "Morning", "Cow"});
        m_f->milk({5, 1, QDate(2024, 3, 4), 5, 6, 0.3, 27, 8.9, 42, 210, "Evening", "Buffalo"});
        const BillRunResult r =
            GenerateBills(m_f->db(), {From, To, billDate, {{1, "101", "Ram Lal", ""}}});
        QVERIFY(!r.failure);
        const auto printed = [this] {
            const platform::RecordSet rows = m_f->printing();
            QStringList lines;
            for (int i = 0; i < rows.recordCount(); ++i)
                lines << rows.at(i, u"T6").toString() + u' ' + rows.at(i, u"T7").toString() + u' ' +
                             rows.at(i, u"T9").toString() + u' ' + rows.at(i, u"T8").toString();
            return std::pair(lines, rows.at(0, u"C11").toString());
        };
        const auto run = printed();
        QCOMPARE(run.first, (QStringList{"04-03-2024 Morning Buffalo 1", "04-03-2024 Morning Cow 4",
                                         "04-03-2024 Evening Buffalo 5", "04-03-2024 Evening Cow 3",
                                         "09-03-2024 Evening Cow 2"}));
        QCOMPARE(run.second, closing);

        const std::optional<StoredBill> stored = ReadBill(m_f->db(), r.bills.first().voucherId);
        QVERIFY(stored);
        ClearBillReport();
        AppendBillReportRows(
            m_f->db(),
            ReprintReport(*stored, ReadOtherMovements(m_f->db(), 1, From, To, stored->voucherId)));
        QCOMPARE(printed(), run);
    }

    // Two ten-day cycles: each printed bill adds up (opening + bill + other
    // entries = closing) wherever the bills are dated; a bill dated after
    // its period falls in the next one and is among that bill's other
    // entries, never among its own.
    void billsOfTwoCyclesAddUp_data()
    {
        QTest::addColumn<int>("daysAfter"); // the bill date after the period's last day
        QTest::newRow("bills dated the day after the period") << 1;
        QTest::newRow("bills dated on the period's last day") << 0;
    }

    void billsOfTwoCyclesAddUp()
    {
        QFETCH(int, daysAfter);
        const QDate secondTo(2024, 3, 20);
        m_f->milk({40, 1, QDate(2024, 3, 14), 8, 6.5, 0.52, 27, 8.9, 40, 320});
        m_f->tran(900, 1, QDate(2024, 3, 15), QStringLiteral("Payment"), QStringLiteral("D"), 75);
        for (const auto &[from, to] : {std::pair(From, To), std::pair(To.addDays(1), secondTo)}) {
            const BillRunResult r = GenerateBills(
                m_f->db(), {from, to, to.addDays(daysAfter), {{1, "101", "Ram Lal", ""}}});
            QVERIFY(!r.failure);
            const platform::RecordSet rows = m_f->printing();
            QVERIFY(rows.recordCount() > 0);
            double bill = 0;
            for (int i = 0; i < rows.recordCount(); ++i)
                bill += rows.at(i, u"N9").toDouble();
            const double opening = rows.at(0, u"C10").toString().toDouble();
            const double others = rows.at(0, u"N11").toDouble();
            const double closing = rows.at(0, u"C11").toString().toDouble();
            // The entries print rounded to the paisa, a bill of 526.125 as 526.13.
            QVERIFY2(qAbs(opening - bill + others - closing) < 0.01,
                     qPrintable(QStringLiteral("%1 - %2 + %3 against %4")
                                    .arg(opening)
                                    .arg(bill)
                                    .arg(others)
                                    .arg(closing)));
            const QString types = rows.at(0, u"M2").toString();
            const QString details = rows.at(0, u"M3").toString();
            QVERIFY(!details.contains(QStringLiteral("Bill No. %1").arg(r.bills[0].billNo)));
            if (from == To.addDays(1))
                QCOMPARE(details.contains(QStringLiteral("Bill No. 1\r")), daysAfter > 0);
            else
                QCOMPARE(types.count(QStringLiteral("Bill\r")), 1); // the fixture's earlier bill

            // The reprint lists the same entries, leaving out the bill itself.
            const std::optional<StoredBill> stored = ReadBill(m_f->db(), r.bills[0].voucherId);
            QVERIFY(stored);
            ClearBillReport();
            AppendBillReportRows(m_f->db(),
                                 ReprintReport(*stored, ReadOtherMovements(m_f->db(), 1, from, to,
                                                                           stored->voucherId)));
            const platform::RecordSet reprint = m_f->printing();
            QCOMPARE(reprint.at(0, u"M3").toString(), details);
            QCOMPARE(reprint.at(0, u"C11").toString(), rows.at(0, u"C11").toString());
        }
    }

    // A run prints each bill from the top of a page of its own.
    void eachBillOnItsOwnPage()
    {
        m_f->farmer(2, 102, QStringLiteral("Sita Devi"));
        m_f->milk({3, 2, QDate(2024, 3, 5)});
        QVERIFY(
            !GenerateBills(m_f->db(), {From,
                                       To,
                                       QDate(2024, 3, 12),
                                       {{1, "101", "Ram Lal", ""}, {2, "102", "Sita Devi", ""}}})
                 .failure);
        const platform::report::Document doc = FarmerBillDocument();
        QCOMPARE(doc.pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            const QList<platform::report::PlacedText> &texts = doc.pages.at(p).texts;
            QCOMPARE(texts.first().text, QStringLiteral("Shree Dairy"));
            QCOMPARE(texts.first().rect.top(), 10.0);
            QVERIFY(std::any_of(texts.begin(), texts.end(), [p](const auto &t) {
                return t.text == QStringLiteral("Bill No. : %1").arg(p + 1);
            }));
        }
    }

    // A bill with 200 other entries prints every one of them; each of its
    // sheets carries its heading (bill number, code and farmer) and is
    // numbered within the bill, and the next bill starts at page 1.
    void longBillPrintsEveryEntryUnderItsHeading()
    {
        for (int i = 0; i < 200; ++i)
            m_f->tran(500 + i, 1, From.addDays(i % 10), QStringLiteral("Payment"),
                      QStringLiteral("D"), 10.0 + i, QStringLiteral("pay %1").arg(i));
        m_f->farmer(2, 102, QStringLiteral("Sita Devi"));
        m_f->milk({3, 2, QDate(2024, 3, 5)});
        QVERIFY(
            !GenerateBills(m_f->db(), {From,
                                       To,
                                       QDate(2024, 3, 12),
                                       {{1, "101", "Ram Lal", ""}, {2, "102", "Sita Devi", ""}}})
                 .failure);
        const platform::report::Document doc = FarmerBillDocument();
        QVERIFY(doc.pages.size() >= 4);
        const qsizetype firstBillPages = doc.pages.size() - 1;
        QStringList all;
        for (qsizetype p = 0; p < doc.pages.size(); ++p) {
            QStringList texts;
            for (const platform::report::PlacedText &t : doc.pages.at(p).texts) {
                texts << t.text;
                QVERIFY2(t.rect.bottom() <= doc.pageSize.height(), qPrintable(t.text));
            }
            const bool first = p < firstBillPages;
            QVERIFY(texts.contains(QStringLiteral("Bill No. : %1").arg(first ? 1 : 2)));
            QVERIFY(texts.contains(QStringLiteral("Code : %1").arg(first ? 101 : 102)));
            QVERIFY(
                texts.contains(first ? QStringLiteral("Ram Lal") : QStringLiteral("Sita Devi")));
            QVERIFY(texts.contains(
                first ? QStringLiteral("Page %1 of %2").arg(p + 1).arg(firstBillPages)
                      : QStringLiteral("Page 1 of 1")));
            all += texts;
        }
        for (int i = 0; i < 200; ++i)
            QCOMPARE(all.count(QStringLiteral("pay %1").arg(i)), 1);
        QCOMPARE(all.count(QStringLiteral("Closing balance")), 2);
    }

    // The report control prints the built-in copy when the program folder
    // has no FarmerBill.rpt, and the folder's own design when it has one.
    void printsTheFolderDesignOrTheBuiltInCopy()
    {
        QVERIFY(
            !GenerateBills(m_f->db(), {From, To, QDate(2024, 3, 12), {{1, "101", "Ram Lal", ""}}})
                 .failure);
        QStringList printed;
        frmCRViewer::setPrintFunction([&printed](const platform::report::Document &doc, QString *) {
            printed << pageTexts(doc).join(u'|');
            return true;
        });
        RunFarmerBillDesign(true, QString());
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed[0].contains(QStringLiteral("FARMER BILL")));

        QFile own(m_f->programFolder() + QStringLiteral("/farmerbill.RPT"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write(R"({"page": {"size": "A4"}, "detail": {"height": 5, "items": [
            {"type": "text", "x": 0, "w": 80, "template": "Own bill {T2}"}]}})");
        own.close();
        RunFarmerBillDesign(true, QString());
        QCOMPARE(printed.size(), 2);
        QVERIFY(printed[1].startsWith(QStringLiteral("Own bill 1")));
    }

private:
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    std::unique_ptr<BillFixture> m_f;
};

ORVANTA_TEST(TestBillRows)

#include "tst_billrows.moc"
