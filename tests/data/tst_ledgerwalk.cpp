/*
 * Walks one account's ledger over a period and checks the texts it produces: opening, rows with
 * running balances, totals and closing. Each test fills a company fixture with an account and
 * postings, adding entry headers, item lines or milk lines where the particulars need them, and
 * then calls WalkLedger once. Balances are positive in debit and negative in credit, and are shown
 * as an unsigned amount with "Dr." or "Cr.". A failed walk is told by its ok flag and leaves the
 * texts empty.
 */
#include "data/ledgerwalk.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using data::LedgerParticulars;
using data::LedgerWalk;
using data::WalkLedger;

namespace {

// Both ends belong to the period: postings dated From or To are listed as rows, while earlier ones
// go into the opening and later ones are left out.
const QDate From(2024, 4, 1);
const QDate To(2024, 4, 10);

// An entry header of the given kind.
void entry(CompanyFixture &f, qint64 id, const QString &type, const QVariant &vchNo)
{
    f.db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                  "\"Date\") VALUES (?, ?, ?, ?)"),
                   {id, type, vchNo, From.toString(Qt::ISODate)});
}

void milkLine(CompanyFixture &f, qint64 voucherId, double vchNo, double qty, double fat, double snf)
{
    f.db().execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, VchNo, Qty, FatPercentage, "
                                  "SNFPercentage) VALUES (?, ?, ?, ?, ?)"),
                   {voucherId, vchNo, qty, fat, snf});
}

void itemLine(CompanyFixture &f, qint64 voucherId, const QString &item, const QVariant &remarks,
              double qty, double price)
{
    // The table name is quoted because TRANSACTION is an SQL keyword. Lines are saved with type
    // 'Sale' whatever the header says.
    f.db().execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionType, "
                                  "ItemName, ShortNarration, Qty, Price) VALUES (?, 'Sale', ?, ?, "
                                  "?, ?)"),
                   {voucherId, item, remarks, qty, price});
}

void narration(CompanyFixture &f, qint64 voucherId, const QString &text)
{
    // This updates a posting that already exists, so it has to come after f.tran for the same
    // voucher; before it, no row would match and the text would be lost.
    f.db().execute(QStringLiteral("UPDATE \"Tran\" SET ShortNarration = ? WHERE VoucherID = ?"),
                   {text, voucherId});
}

// Collects one text field from all rows in walk order, so a whole column can be compared with a
// single list.
QStringList column(const LedgerWalk &walk, QString data::LedgerRow::*cell)
{
    QStringList texts;
    for (const data::LedgerRow &row : walk.rows)
        texts << row.*cell;
    return texts;
}

} // namespace

class TestLedgerWalk : public QObject
{
    Q_OBJECT

private slots:
    void openingOnItsSide_data()
    {
        QTest::addColumn<QVariant>("opBal");
        QTest::addColumn<QString>("openingText");
        QTest::addColumn<QString>("openingSide");
        QTest::addColumn<QString>("totalDebit");
        QTest::addColumn<QString>("totalCredit");
        QTest::addColumn<QString>("closing");

        // An opening of exactly zero is labelled "Cr.", but with no rows the closing balance is a
        // bare "0.00" without a side.
        QTest::newRow("zero: Cr., no side on the balance") << QVariant(0.0) << "0.00"
                                                           << "Cr."
                                                           << "0.00"
                                                           << "0.00"
                                                           << "0.00";
        QTest::newRow("Null counts as zero") << QVariant() << "0.00"
                                             << "Cr."
                                             << "0.00"
                                             << "0.00"
                                             << "0.00";
        // A positive opening is a debit and also starts the debit total, so both the total and the
        // closing show 1500.00 without any posting.
        QTest::newRow("owes 1500") << QVariant(1500.0) << "1500.00"
                                   << "Dr."
                                   << "1500.00"
                                   << "0.00"
                                   << "1500.00 Dr.";
        // A negative opening starts the credit total instead, and its sign turns into "Cr.".
        QTest::newRow("owed 1250.5") << QVariant(-1250.5) << "1250.50"
                                     << "Cr."
                                     << "0.00"
                                     << "1250.50"
                                     << "1250.50 Cr.";
        // A balance is an exact sum: 1233.715 to four decimals is a tie.
        QTest::newRow("tie rounds to even") << QVariant(1233.715) << "1233.72"
                                            << "Dr."
                                            << "1233.72"
                                            << "0.00"
                                            << "1233.72 Dr.";
        // The side follows the unrounded amount, so 0.004 is labelled "Dr." although it shows as
        // 0.00; totals and closing then behave as for zero.
        QTest::newRow("shows as zero: Dr. beside it, nothing seeded") << QVariant(0.004) << "0.00"
                                                                      << "Dr."
                                                                      << "0.00"
                                                                      << "0.00"
                                                                      << "0.00";
    }

    void openingOnItsSide()
    {
        QFETCH(QVariant, opBal);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, opBal);
        // If this posting were counted, there would be a row and the closing would be off by 99.
        f.tran(10, QStringLiteral("D"), 99.0, To.addDays(1), 1); // after the period
        const LedgerWalk walk = WalkLedger(f.db(), 10, From, To, LedgerParticulars::EntrySlip);
        QVERIFY(walk.ok);
        QVERIFY(walk.rows.isEmpty());
        QTEST(walk.openingText, "openingText");
        QTEST(walk.openingSide, "openingSide");
        QTEST(walk.totalDebitText, "totalDebit");
        QTEST(walk.totalCreditText, "totalCredit");
        QTEST(walk.closingText, "closing");
    }

    // Each running balance is the exact sum so far rounded once, not a sum
    // of the rounded amounts (100.875 + 0.375 is 101.25, not 100.88 + 0.38).
    void runningBalanceIsTheExactSumRounded()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        // The opening for the period is -200 plus the debit of 1 from the day before, so 199.00
        // Cr.
        f.account(10, -200.0);
        // Saved out of order, on one day and at both ends of the period.
        f.tran(10, QStringLiteral("D"), 600.0, QDate(2024, 4, 5), 7);
        f.tran(10, QStringLiteral("C"), 300.0, QDate(2024, 4, 5), 3, QStringLiteral("Bill"));
        f.tran(10, QStringLiteral("C"), 0.125, From, 2, QStringLiteral("Receipt"));
        f.tran(10, QStringLiteral("D"), 0.375, To, 9);
        f.tran(10, QStringLiteral("X"), 55.0, To, 10);             // on neither side
        f.tran(10, QStringLiteral("D"), 1.0, From.addDays(-1), 1); // in the opening
        f.tran(10, QStringLiteral("D"), 0.125, To, 11);
        f.tran(10, QStringLiteral("C"), 100.5, To, 12, QStringLiteral("Receipt"));

        const LedgerWalk walk = WalkLedger(f.db(), 10, From, To, LedgerParticulars::EntrySlip);
        QVERIFY(walk.ok);
        QCOMPARE(walk.openingText, QStringLiteral("199.00"));
        QCOMPARE(walk.openingSide, QStringLiteral("Cr."));
        // Rows come by date and then by voucher id: 3 precedes 7 on 5 April although 7 was saved
        // first. Voucher 1 is missing because it is part of the opening.
        QCOMPARE(column(walk, &data::LedgerRow::voucherIdText),
                 (QStringList{"2", "3", "7", "9", "10", "11", "12"}));
        QCOMPARE(column(walk, &data::LedgerRow::dateText),
                 (QStringList{"01-04-2024", "05-04-2024", "05-04-2024", "10-04-2024", "10-04-2024",
                              "10-04-2024", "10-04-2024"}));
        // Amounts are rounded half to even as well: 0.375 becomes 0.38, but 0.125 becomes 0.12.
        QCOMPARE(column(walk, &data::LedgerRow::debit),
                 (QStringList{"", "", "600.00", "0.38", "", "0.12", ""}));
        QCOMPARE(column(walk, &data::LedgerRow::credit),
                 (QStringList{"0.12", "300.00", "", "", "", "", "100.50"}));
        // The exact sums are -199.125, -499.125, 100.875, 101.25, 101.25, 101.375 and 0.875.
        // Rounding happens for display only; carrying the rounded 100.88 and 0.38 forward would
        // give 101.26 in the fourth row.
        QCOMPARE(column(walk, &data::LedgerRow::balanceText),
                 (QStringList{"199.12 Cr.", "499.12 Cr.", "100.88 Dr.", "101.25 Dr.", "101.25 Dr.",
                              "101.38 Dr.", "0.88 Dr."}));
        // A posting with an unknown side is still listed, with both amount cells empty, a null
        // side and the balance unchanged.
        QCOMPARE(walk.rows.at(4).side, QChar());
        // The debits are 600 + 0.375 + 0.125 = 600.50. The credits start with the opening 199: 199
        // + 0.125 + 300 + 100.5 = 599.625, shown as 599.62. The exact difference, 0.875, is the
        // closing balance, so subtracting the two printed totals need not give it.
        QCOMPARE(walk.totalDebitText, QStringLiteral("600.50"));
        QCOMPARE(walk.totalCreditText, QStringLiteral("599.62"));
        QCOMPARE(walk.closingText, QStringLiteral("0.88 Dr."));
        QCOMPARE(walk.rows.at(2).date, QDate(2024, 4, 5));
    }

    void zeroToTheCentIsADebitZero()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        // A credit of 0.3 followed by debits of 0.1 and 0.2 returns to zero. As binary doubles
        // these amounts would not cancel exactly.
        f.tran(10, QStringLiteral("C"), 0.3, From, 1);
        f.tran(10, QStringLiteral("D"), 0.1, From, 2);
        f.tran(10, QStringLiteral("D"), 0.2, From, 3);
        const LedgerWalk walk = WalkLedger(f.db(), 10, From, To, LedgerParticulars::EntrySlip);
        // Once there are rows, a zero balance carries "Dr.", unlike the bare "0.00" of a walk
        // without postings.
        QCOMPARE(walk.rows.last().balanceText, QStringLiteral("0.00 Dr."));
        QCOMPARE(walk.closingText, QStringLiteral("0.00 Dr."));
    }

    void particulars_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("pass book: by the entry header")
            << int(LedgerParticulars::EntrySlip)
            << QStringList{"Slip No. 12",
                           "Slip No. 15",
                           "Feed () 2 x 450.00Salt (loose) 1.5 x 20.25",
                           "",
                           "bought bran",
                           "cash advance",
                           "Bill No. : 7",
                           "Slip No. 30"};
        QTest::newRow("farmer ledger: by the posting, with the milk figures")
            << int(LedgerParticulars::MilkFigures)
            << QStringList{"Slip No. 12 Ltr: 5.5 FAT: 6.2 SNF: 8.5",
                           "Slip No. 15 Ltr: 3 FAT: 4 SNF: 8.25",
                           "Feed () 2 x 450.00Salt (loose) 1.5 x 20.25",
                           "",
                           "bought bran",
                           "cash advance",
                           "Bill No. : 7",
                           "no line"};
    }

    void particulars()
    {
        QFETCH(int, how);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        entry(f, 1, QStringLiteral("Milk Purchase"), 12);
        milkLine(f, 1, 12, 5.5, 6.2, 8.5);
        f.tran(10, QStringLiteral("C"), 100.0, From, 1, QStringLiteral("Milk Purchase"));
        entry(f, 2, QStringLiteral("Milk Sale"), 15);
        milkLine(f, 2, 15, 3.0, 4.0, 8.25);
        f.tran(10, QStringLiteral("D"), 40.0, From, 2, QStringLiteral("Milk Sale"));
        entry(f, 3, QStringLiteral("Sale"), 4);
        itemLine(f, 3, QStringLiteral("Feed"), QVariant(), 2, 450);
        itemLine(f, 3, QStringLiteral("Salt"), QStringLiteral("loose"), 1.5, 20.25);
        // The amount matches the two lines above: 2 x 450 + 1.5 x 20.25 = 930.375.
        f.tran(10, QStringLiteral("D"), 930.375, From, 3, QStringLiteral("Sale"));
        entry(f, 4, QStringLiteral("Sale"), 5); // no lines
        f.tran(10, QStringLiteral("D"), 10.0, From, 4, QStringLiteral("Sale"));
        entry(f, 5, QStringLiteral("Purchase"), 6);
        // This entry has an item line too, but a purchase shows the narration of its posting, so
        // the line must not appear in the expected text.
        itemLine(f, 5, QStringLiteral("Bran"), QVariant(), 1, 300);
        f.tran(10, QStringLiteral("C"), 300.0, From, 5, QStringLiteral("Purchase"));
        narration(f, 5, QStringLiteral("bought bran"));
        // The entry header is gone: the posting is still listed, with its
        // own narration, and the walk goes on.
        f.tran(10, QStringLiteral("D"), 500.0, From, 6, QStringLiteral("Payment"));
        narration(f, 6, QStringLiteral("cash advance"));
        entry(f, 7, QStringLiteral("Bill"), 7);
        f.tran(10, QStringLiteral("C"), 700.0, From, 7, QStringLiteral("Bill"));
        narration(f, 7, QStringLiteral("Bill No. : 7"));
        entry(f, 8, QStringLiteral("Milk Purchase"), 30); // its milk line is gone
        f.tran(10, QStringLiteral("C"), 50.0, From, 8, QStringLiteral("Milk Purchase"));
        narration(f, 8, QStringLiteral("no line"));

        const LedgerWalk walk = WalkLedger(f.db(), 10, From, To, LedgerParticulars(how));
        QTEST(column(walk, &data::LedgerRow::particulars), "expected");
        QCOMPARE(walk.rows.at(2).debit, QStringLiteral("930.38"));
        QCOMPARE(walk.rows.at(0).type, QStringLiteral("Milk Purchase"));
        // Credits of 100, 300, 700 and 50 against debits of 40, 930.375, 10 and 500 leave 330.375,
        // which rounds to the even 330.38.
        QCOMPARE(walk.closingText, QStringLiteral("330.38 Dr."));
    }

    void failedOpeningShowsNoFigures()
    {
        CompanyFixture f;
        f.account(10, 1500.0);
        // The account is saved while the file is open, so the closed file is what makes the walk
        // fail, not a missing account.
        f.session().closeCompany();
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        const LedgerWalk walk = WalkLedger(f.db(), 10, From, To, LedgerParticulars::EntrySlip);
        QVERIFY(!walk.ok);
        // The failure is reported once, not again for each later step of the walk.
        QCOMPARE(desk.boxes().size(), 1);
        QVERIFY(walk.rows.isEmpty());
        // The texts stay empty rather than "0.00", so a failed walk cannot be taken for an account
        // with a zero balance.
        QVERIFY(walk.openingText.isEmpty());
        QVERIFY(walk.closingText.isEmpty());
        QVERIFY(walk.totalDebitText.isEmpty());
    }
};

ORVANTA_TEST(TestLedgerWalk)
#include "tst_ledgerwalk.moc"
