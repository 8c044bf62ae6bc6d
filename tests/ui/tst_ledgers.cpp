/*
 * Opens and prints farmer and item ledgers from a company database and checks which screens
 * appear, what they are told to list and which messages come up. The calls under test find their
 * screens by name in a registry, which init fills with openers that make FakeLedger widgets. The
 * farmer opener makes a new screen per request and notes the request; the item opener keeps a
 * single screen. cleanup empties the registry and then deletes whatever screens are left, so each
 * test starts with none.
 */
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/ledgers.h"
#include "ui/screens.h"

#include <QPointer>
#include <QTest>

#include <optional>

using namespace modVoucherModify;

namespace {

const QDate From(2024, 3, 1);
const QDate To(2024, 3, 10);

// "id code name print-name mobile from to" of a ledger shown.
QString shownText(const ui::LedgerAccount &account, const QDate &from, const QDate &to)
{
    // Empty fields keep their bars, so an account with nothing but the ID 12 gives
    // "12|||||2024-03-01|2024-03-10".
    return QStringList{QString::number(account.id), account.code,   account.name,
                       account.printName,           account.mobile, from.toString(Qt::ISODate),
                       to.toString(Qt::ISODate)}
        .join(QLatin1Char('|'));
}

} // namespace

// Stands in for a ledger screen: records what it was asked to list and
// print.
class FakeLedger : public QWidget, public ui::LedgerScreen
{
public:
    void ShowLedger(const ui::LedgerAccount &account, const QDate &from, const QDate &to) override
    {
        listed << shownText(account, from, to);
    }
    void PrintLedger(bool direct) override
    {
        printed << direct;
        // Notes the ID of the ledger listed last, the part before the first bar. With nothing
        // listed, value(-1) yields an empty string, so printing before listing would show up as an
        // empty entry.
        prints() << listed.value(listed.size() - 1).section(QLatin1Char('|'), 0, 0);
    }

    QStringList listed;
    QList<bool> printed;

    // One list for all the fakes: it keeps the print order across screens and outlives them, since
    // a printed screen gets deleted. init empties it between tests.
    static QStringList &prints()
    {
        static QStringList all;
        return all;
    }
};

class TestLedgers : public QObject
{
    Q_OBJECT

private:
    // The code under test may delete a screen itself. A QPointer then turns null, so cleanup does
    // not delete it twice and a test can see that it is gone.
    QList<QPointer<FakeLedger>> m_farmerLedgers;
    std::optional<screens::LedgerRequest> m_lastRequest;
    QPointer<FakeLedger> m_itemLedger;
    int m_itemLedgersMade = 0;

    void registerScreens()
    {
        screens::registerOpener(QLatin1String(ui::FarmerLedgerScreen),
                                [this](const screens::Request &request) {
                                    // The result is null when the request is of another kind;
                                    // m_lastRequest is then left empty and the screen is shown as
                                    // usual.
                                    const auto *ledger = request.as<screens::LedgerRequest>();
                                    m_lastRequest = ledger ? std::optional(*ledger) : std::nullopt;
                                    auto *screen = new FakeLedger;
                                    m_farmerLedgers << screen;
                                    // A hidden request must leave the screen unshown, because
                                    // printing is expected to put nothing on the desktop.
                                    if (!ledger || !ledger->hidden)
                                        screen->show();
                                    return screen;
                                });
        screens::registerOpener(QLatin1String(ui::ItemLedgerScreen),
                                [this](const screens::Request &) {
                                    // The screen is made again only once the old one is deleted.
                                    // It is not shown here, so a visible item ledger proves that
                                    // the calling side showed it.
                                    if (!m_itemLedger) {
                                        m_itemLedger = new FakeLedger;
                                        ++m_itemLedgersMade;
                                    }
                                    return m_itemLedger.data();
                                });
    }

private slots:
    void init()
    {
        // Openers already registered are dropped first, so only the two fakes can answer.
        screens::clearForTests();
        registerScreens();
        FakeLedger::prints().clear();
        m_lastRequest.reset();
    }

    void cleanup()
    {
        // The openers capture this object and refer to its members, so they go before the screens
        // are deleted.
        screens::clearForTests();
        for (const auto &screen : std::as_const(m_farmerLedgers))
            delete screen.data();
        m_farmerLedgers.clear();
        // Deleting turns the pointer null, which makes the item opener build a new screen in the
        // next test.
        delete m_itemLedger.data();
        m_itemLedgersMade = 0;
    }

    void eachFarmerGetsHisOwnLedger()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.account(10, 0.0);
        f.account(11, 0.0);
        OpenFarmerLedger(f.db(), 10, From, To);
        OpenFarmerLedger(f.db(), 11, From, To);
        QCOMPARE(m_farmerLedgers.size(), 2);
        const FakeLedger *first = m_farmerLedgers.at(0);
        // The fixture derives the account's fields from its ID: 10 gives the code 110 and the name
        // "Farmer 10".
        QCOMPARE(first->listed, QStringList{QStringLiteral(
                                    "10|110|Farmer 10|print 10|9876510|2024-03-01|2024-03-10")});
        QCOMPARE(m_farmerLedgers.at(1)->listed.size(), 1);
        QVERIFY(m_farmerLedgers.at(1)->listed.first().startsWith(QLatin1String("11|111|")));
        QVERIFY(m_lastRequest && !m_lastRequest->hidden);
        QVERIFY(first->isVisible());
        QVERIFY(first->printed.isEmpty());
    }

    void nullFieldsShowEmpty()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        // Only the ID is set, so the other fields read for the ledger are null. They have to
        // become empty text without raising a message.
        f.db().execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (12)"));
        OpenFarmerLedger(f.db(), 12, From, To);
        QCOMPARE(m_farmerLedgers.size(), 1);
        QCOMPARE(m_farmerLedgers.at(0)->listed,
                 QStringList{QStringLiteral("12|||||2024-03-01|2024-03-10")});
        QVERIFY(desk.boxes().isEmpty());
    }

    void printingLeavesNoScreenOpen()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        for (qint64 id : {10, 11, 12})
            f.account(id, 0.0);
        for (qint64 id : {10, 11, 12})
            PrintFarmerLedger(f.db(), id, From, To);
        // Each account is printed once, in the order of the calls.
        QCOMPARE(FakeLedger::prints(),
                 (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}));
        QVERIFY(m_lastRequest && m_lastRequest->hidden);
        // The screens still exist at this point, because their deletion is only queued; that is
        // why they can be examined here.
        for (const auto &screen : std::as_const(m_farmerLedgers)) {
            QVERIFY(!screen->isVisible());
            QCOMPARE(screen->printed, QList<bool>{true});
        }
        // No event loop runs inside the test, so the queued deletions are carried out by hand
        // before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &screen : std::as_const(m_farmerLedgers))
            QVERIFY(screen.isNull());
    }

    void missingAccountOpensNothing_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("open") << false;
        QTest::newRow("print") << true;
    }
    void missingAccountOpensNothing()
    {
        QFETCH(bool, print);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        // The message box has to be announced before the call that raises it.
        desk.expectBox();
        print ? PrintFarmerLedger(f.db(), 404, From, To) : OpenFarmerLedger(f.db(), 404, From, To);
        QVERIFY(m_farmerLedgers.isEmpty());
        QCOMPARE(desk.boxes().size(), 1);
        QVERIFY(desk.boxes().first().text.startsWith(
            QLatin1String("Information Message No. : 3021\n")));
    }

    void unregisteredScreenOpensNothing()
    {
        CompanyFixture f;
        f.account(10, 0.0);
        f.item(1, QStringLiteral("Feed"), 0.0);
        // The account and the item exist, so the emptied registry is the one thing that keeps the
        // screens from opening. That case stays silent, unlike a missing account.
        screens::clearForTests();
        testsupport::ScriptedDesktop desk;
        OpenFarmerLedger(f.db(), 10, From, To);
        PrintFarmerLedger(f.db(), 10, From, To);
        OpenItemLedger(f.db(), 1, From, To);
        QVERIFY(m_farmerLedgers.isEmpty());
        QVERIFY(!m_itemLedger);
        QVERIFY(desk.boxes().isEmpty());
    }

    void screenThatIsNoLedgerStopsThere()
    {
        CompanyFixture f;
        f.account(10, 0.0);
        QPointer<QWidget> plain;
        // Registering the same name again replaces the opener from init. The plain widget it
        // returns does not implement LedgerScreen, so there is nothing to list or print on.
        screens::registerOpener(QLatin1String(ui::FarmerLedgerScreen),
                                [&plain](const screens::Request &) {
                                    plain = new QWidget;
                                    return plain.data();
                                });
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        PrintFarmerLedger(f.db(), 10, From, To);
        QCOMPARE(desk.boxes().size(), 1);
        QVERIFY(
            desk.boxes().first().text.startsWith(QLatin1String("Information Message No. : 438\n")));
        QVERIFY(!plain.isNull()); // left as it was
        // The plain widget has no parent and is not among the screens that cleanup deletes.
        delete plain.data();
    }

    void itemLedgerShowsTheItemAndPeriod_data()
    {
        QTest::addColumn<qint64>("itemId");
        QTest::newRow("known item") << qint64(2);
        QTest::newRow("unknown item: the screen picks its first") << qint64(77);
    }
    // The item call passes only the ID and the period and leaves the other fields empty. An
    // unknown ID such as 77 is handed on unchanged and raises no message.
    void itemLedgerShowsTheItemAndPeriod()
    {
        QFETCH(qint64, itemId);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(2, QStringLiteral("Feed"), 0.0);
        OpenItemLedger(f.db(), itemId, From, To);
        QVERIFY(m_itemLedger);
        QVERIFY(m_itemLedger->isVisible());
        QCOMPARE(m_itemLedger->listed, QStringList{QString::number(itemId) +
                                                   QStringLiteral("|||||2024-03-01|2024-03-10")});
        QVERIFY(m_itemLedger->printed.isEmpty());
        QVERIFY(desk.boxes().isEmpty());
    }

    void secondItemReusesTheOneScreen()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(1, QStringLiteral("Salt"), 0.0);
        f.item(2, QStringLiteral("Feed"), 0.0);
        OpenItemLedger(f.db(), 1, From, To);
        // The period moves by a day as well, so the last entry shows that the reused screen got
        // both the new item and the new dates.
        OpenItemLedger(f.db(), 2, From.addDays(1), To.addDays(1));
        QCOMPARE(m_itemLedgersMade, 1);
        QCOMPARE(m_itemLedger->listed.last(), QStringLiteral("2|||||2024-03-02|2024-03-11"));
    }
};

ORVANTA_TEST(TestLedgers)
#include "tst_ledgers.moc"
