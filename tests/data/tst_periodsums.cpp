#include "data/periodsums.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace modVoucherModify;

namespace {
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
        f.tran(10, QStringLiteral("C"), 1.0, To.addDays(1), 6, QStringLiteral("Bill"));
        f.tran(10, QStringLiteral("D"), 1.0, From.addDays(-1), 7, QStringLiteral("Payment"));
        f.tran(11, QStringLiteral("C"), 99.0, From, 8, QStringLiteral("Bill"));
        QCOMPARE(PeriodCredits(f.db(), 10, From, To), std::optional<double>(4500.0));
        QCOMPARE(PeriodDebits(f.db(), 10, From, To), std::optional<double>(2755.0));
        QCOMPARE(PeriodCommission(f.db(), 10, From, To), std::optional<double>(120.0));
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
        f.session().closeCompany();
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        QCOMPARE(PeriodCredits(f.db(), 10, From, To), std::optional<double>());
        QCOMPARE(desk.boxes().size(), 1);
        QCOMPARE(desk.boxes().first().icon, platform::MsgIcon::Information);
        QVERIFY(desk.boxes().first().text.startsWith(QLatin1String("Information Message No. : ")));
    }
};

ORVANTA_TEST(TestPeriodSums)
#include "tst_periodsums.moc"
