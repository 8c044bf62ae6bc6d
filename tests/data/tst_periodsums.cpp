/*
 * Tests the sums of an account's postings over a period: credits, debits and commission, the same
 * three for several accounts in one run, and the cash figures of a statement. Each test makes its
 * own company through the fixture, posts the rows it needs and asks for the sums from From to To.
 * The single sums are optional doubles, so that a total of zero differs from no answer.
 */
#include "data/periodsums.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace modVoucherModify;
using namespace data;

namespace {
// Both days belong to the period: the tests post on From and on To and expect those amounts in the
// sums.
const QDate From(2024, 3, 1);
const QDate To(2024, 3, 10);
} // namespace

class TestPeriodSums : public QObject
{
    Q_OBJECT

private slots:
    void sumsBySide()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 900.0); // the opening balance is in no sum
        f.tran(10, QStringLiteral("C"), 4500.0, From, 1, QStringLiteral("Bill"));
        f.tran(10, QStringLiteral("D"), 2000.0, QDate(2024, 3, 4), 2, QStringLiteral("Payment"));
        f.tran(10, QStringLiteral("D"), 750.0, To, 3, QStringLiteral("Sale"));
        f.tran(10, QStringLiteral("D"), 120.0, QDate(2024, 3, 6), 4, QStringLiteral("Commission"));
        f.tran(10, QStringLiteral("D"), 5.0, QDate(2024, 3, 6), 5, QString()); // no kind: a debit
        // This posting and the next lie one day outside the period, on either side. Their amount
        // of 1.0 would show up in the sums if a border slipped.
        f.tran(10, QStringLiteral("C"), 1.0, To.addDays(1), 6, QStringLiteral("Bill"));
        f.tran(10, QStringLiteral("D"), 1.0, From.addDays(-1), 7, QStringLiteral("Payment"));
        // Another account on a day inside the period: its 99 must stay out of the sums of account
        // 10.
        f.tran(11, QStringLiteral("C"), 99.0, From, 8, QStringLiteral("Bill"));
        QCOMPARE(PeriodCredits(f.db(), 10, From, To), std::optional<double>(4500.0));
        // 2000 + 750 + 5 = 2755. The commission of 120 is posted as a debit too but is left out
        // here and has its own sum. The posting without a kind must not drop out.
        QCOMPARE(PeriodDebits(f.db(), 10, From, To), std::optional<double>(2755.0));
        QCOMPARE(PeriodCommission(f.db(), 10, From, To), std::optional<double>(120.0));
        // The run over many accounts gives each the same three sums.
        const QHash<qint64, PeriodSums> each = PeriodSumsEach(f.db(), {10, 11}, From, To);
        // value() gives a default PeriodSums for an account missing from the hash, so a lost
        // account shows as a wrong sum.
        QCOMPARE(each.value(10).credits.rounded(), 4500.0);
        QCOMPARE(each.value(10).debits.rounded(), 2755.0);
        QCOMPARE(each.value(10).commission.rounded(), 120.0);
        QCOMPARE(each.value(11).credits.rounded(), 99.0);
    }

    // Cash is every kind of payment on the debit side and every kind of
    // receipt on the credit side, the stored word in any case.
    void statementCashByKindAndSide()
    {
        CompanyFixture f;
        f.tran(10, QStringLiteral("D"), 100.0, From, 1, QStringLiteral("Payment"));
        f.tran(10, QStringLiteral("D"), 50.0, From, 2, QStringLiteral("Combined Payment"));
        f.tran(10, QStringLiteral("D"), 7.0, To, 3, QStringLiteral("payment"));
        f.tran(10, QStringLiteral("C"), 9.0, To, 4, QStringLiteral("Payment"));
        f.tran(10, QStringLiteral("C"), 30.0, From, 5, QStringLiteral("Receipt"));
        f.tran(10, QStringLiteral("C"), 20.0, From, 6, QStringLiteral("Combined Receipt"));
        f.tran(10, QStringLiteral("D"), 1000.0, From, 7, QStringLiteral("Journal"));
        f.tran(10, QStringLiteral("D"), 1.0, To.addDays(1), 8, QStringLiteral("Payment"));
        const StatementSums sums = ReadStatementSums(f.db(), 10, From, To);
        // 100 + 50 + 7 = 157. The "Payment" of 9 is on the credit side, the journal entry is no
        // payment, and the last posting is a day late.
        QCOMPARE(sums.cashPayment, std::optional<double>(157.0));
        QCOMPARE(sums.cashReceipt, std::optional<double>(50.0));
        // No sale was posted, and these two sums are then empty, not 0.0 as PeriodCredits gives
        // for an account without postings.
        QCOMPARE(sums.itemSales, std::optional<double>());
        QCOMPARE(sums.milkSales, std::optional<double>());
    }

    void noPostingsGiveZero()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        QCOMPARE(PeriodCredits(f.db(), 10, From, To), std::optional<double>(0.0));
        QCOMPARE(PeriodDebits(f.db(), 10, From, To), std::optional<double>(0.0));
        QCOMPARE(PeriodCommission(f.db(), 10, From, To), std::optional<double>(0.0));
    }

    void errorShowsTheInformationBox()
    {
        CompanyFixture f;
        // Closing the company first makes the read that follows fail.
        f.session().closeCompany();
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        // The error does not reach the caller as an exception: it is shown in a box, and the
        // result is an empty optional. A caller that took this for zero would hide the failure.
        QCOMPARE(PeriodCredits(f.db(), 10, From, To), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
        QCOMPARE(desk.boxes().first().icon, platform::MsgIcon::Information);
        // Only the start of the text is compared; the number and the words after it are left open.
        QVERIFY(desk.boxes().first().text.startsWith(QLatin1String("Information Message No. : ")));
    }
};

ORVANTA_TEST(TestPeriodSums)
#include "tst_periodsums.moc"
