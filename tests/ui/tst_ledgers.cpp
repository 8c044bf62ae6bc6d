#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/ledgers.h"
#include "ui/screens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace modVoucherModify;

namespace {

const QDate From(2024, 3, 1);
const QDate To(2024, 3, 10);

QDateEdit *picker(QWidget *parent, const char *name)
{
    auto *p = new QDateEdit(QDate::currentDate(), parent);
    p->setObjectName(QLatin1String(name));
    return p;
}

} // namespace

// Stands in for the farmer ledger screen: records what it was asked to list
// and print.
class FakeFarmerLedger : public QWidget
{
    Q_OBJECT

public:
    FakeFarmerLedger()
    {
        for (const char *name : {"txtAccountID", "txtPartyCode"})
            (new QLineEdit(this))->setObjectName(QLatin1String(name));
        for (const char *name : {"lblFarmerName", "lblPrintName", "lblMobile"})
            (new QLabel(this))->setObjectName(QLatin1String(name));
        picker(this, "dtpFromDate");
        picker(this, "dtpToDate");
    }

    QString text(const char *name) const
    {
        return findChild<QWidget *>(QLatin1String(name))->property("text").toString();
    }
    QDate date(const char *name) const
    {
        return findChild<QDateEdit *>(QLatin1String(name))->date();
    }

    QStringList listed; // "account id from to" at each O.K.
    QList<bool> printed;

public slots:
    void cmdOK_Click()
    {
        listed << text("txtAccountID") + QLatin1Char(' ') +
                      date("dtpFromDate").toString(Qt::ISODate) + QLatin1Char(' ') +
                      date("dtpToDate").toString(Qt::ISODate);
    }
    void SendToPrinting(bool printDirect)
    {
        printed << printDirect;
        prints() << text("txtAccountID");
    }

public:
    static QStringList &prints()
    {
        static QStringList all;
        return all;
    }
};

// Stands in for the shared item ledger screen.
class FakeItemLedger : public QWidget
{
    Q_OBJECT

public:
    FakeItemLedger()
    {
        list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cboItemName"));
        list->addItem(QStringLiteral("stale"), 999);
        picker(this, "dtpFromDate");
        picker(this, "dtpToDate");
        ok = new QPushButton(this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setEnabled(false);
    }

    QComboBox *list;
    QPushButton *ok;
    QStringList listed; // "item from to" at each listing

public slots:
    void loadLV()
    {
        listed << list->currentText() + QLatin1Char(' ') +
                      findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))
                          ->date()
                          .toString(Qt::ISODate) +
                      QLatin1Char(' ') +
                      findChild<QDateEdit *>(QStringLiteral("dtpToDate"))
                          ->date()
                          .toString(Qt::ISODate);
    }
};

class TestLedgers : public QObject
{
    Q_OBJECT

private:
    QList<QPointer<FakeFarmerLedger>> m_farmerLedgers;
    QVariantMap m_lastArgs;
    QPointer<FakeItemLedger> m_itemLedger;
    int m_itemLedgersMade = 0;

    void registerScreens()
    {
        screens::registerOpener(QLatin1String(FarmerLedgerScreen), [this](const QVariantMap &args) {
            m_lastArgs = args;
            auto *screen = new FakeFarmerLedger;
            m_farmerLedgers << screen;
            if (!args.value(QStringLiteral("Hidden")).toBool())
                screen->show();
            return screen;
        });
        screens::registerOpener(QLatin1String(ItemLedgerScreen), [this](const QVariantMap &) {
            if (!m_itemLedger) {
                m_itemLedger = new FakeItemLedger;
                ++m_itemLedgersMade;
            }
            return m_itemLedger.data();
        });
    }

private slots:
    void init()
    {
        screens::clearForTests();
        registerScreens();
        FakeFarmerLedger::prints().clear();
    }

    void cleanup()
    {
        screens::clearForTests();
        for (const auto &screen : std::as_const(m_farmerLedgers))
            delete screen.data();
        m_farmerLedgers.clear();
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
        const FakeFarmerLedger *first = m_farmerLedgers.at(0);
        QCOMPARE(first->text("txtPartyCode"), QStringLiteral("110"));
        QCOMPARE(first->text("lblFarmerName"), QStringLiteral("Farmer 10"));
        QCOMPARE(first->text("lblPrintName"), QStringLiteral("print 10"));
        QCOMPARE(first->text("lblMobile"), QStringLiteral("9876510"));
        QCOMPARE(first->listed, QStringList{QStringLiteral("10 2024-03-01 2024-03-10")});
        QCOMPARE(m_farmerLedgers.at(1)->listed,
                 QStringList{QStringLiteral("11 2024-03-01 2024-03-10")});
        QVERIFY(first->isVisible());
        QVERIFY(first->printed.isEmpty());
    }

    void nullFieldsShowEmpty()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.db().execute(QStringLiteral("INSERT INTO Account (AccountID) VALUES (12)"));
        OpenFarmerLedger(f.db(), 12, From, To);
        QCOMPARE(m_farmerLedgers.size(), 1);
        QCOMPARE(m_farmerLedgers.at(0)->text("lblMobile"), QString());
        QCOMPARE(m_farmerLedgers.at(0)->listed.size(), 1);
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
        QCOMPARE(FakeFarmerLedger::prints(),
                 (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")}));
        QCOMPARE(m_lastArgs.value(QStringLiteral("Hidden")).toBool(), true);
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
        screens::clearForTests();
        testsupport::ScriptedDesktop desk;
        OpenFarmerLedger(f.db(), 10, From, To);
        PrintFarmerLedger(f.db(), 10, From, To);
        OpenItemLedger(f.db(), 1, From, To);
        QVERIFY(m_farmerLedgers.isEmpty());
        QVERIFY(!m_itemLedger);
        QVERIFY(desk.boxes().isEmpty());
    }

    void screenWithoutAControlStopsThere()
    {
        CompanyFixture f;
        f.account(10, 0.0);
        screens::registerOpener(QLatin1String(FarmerLedgerScreen), [this](const QVariantMap &) {
            auto *screen = new FakeFarmerLedger;
            delete screen->findChild<QWidget *>(QStringLiteral("lblMobile"));
            m_farmerLedgers << screen;
            return screen;
        });
        testsupport::ScriptedDesktop desk;
        desk.expectBox();
        PrintFarmerLedger(f.db(), 10, From, To);
        QCOMPARE(desk.boxes().size(), 1);
        QVERIFY(
            desk.boxes().first().text.startsWith(QLatin1String("Information Message No. : 438\n")));
        QVERIFY(m_farmerLedgers.at(0)->listed.isEmpty());
        QVERIFY(!m_farmerLedgers.at(0).isNull()); // left as it was
    }

    void itemLedgerSwitchesToTheItem_data()
    {
        QTest::addColumn<qint64>("itemId");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("known item") << qint64(2) << QStringLiteral("Feed");
        QTest::newRow("unknown item: first of the list") << qint64(77) << QStringLiteral("Bran");
    }
    void itemLedgerSwitchesToTheItem()
    {
        QFETCH(qint64, itemId);
        QFETCH(QString, chosen);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(1, QStringLiteral("Salt"), 0.0);
        f.item(2, QStringLiteral("Feed"), 0.0);
        f.item(3, QStringLiteral("Bran"), 0.0);
        f.db().execute(QStringLiteral("INSERT INTO Items (ItemID) VALUES (4)")); // no name
        OpenItemLedger(f.db(), itemId, From, To);
        QVERIFY(m_itemLedger);
        QCOMPARE(m_itemLedger->list->count(), 3);
        QCOMPARE(m_itemLedger->list->itemText(0), QStringLiteral("Bran"));
        QCOMPARE(m_itemLedger->list->itemText(2), QStringLiteral("Salt"));
        QVERIFY(m_itemLedger->ok->isEnabled());
        QVERIFY(m_itemLedger->isVisible());
        QCOMPARE(m_itemLedger->listed,
                 QStringList{chosen + QStringLiteral(" 2024-03-01 2024-03-10")});
    }

    void secondItemReusesTheOneScreen()
    {
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        f.item(1, QStringLiteral("Salt"), 0.0);
        f.item(2, QStringLiteral("Feed"), 0.0);
        OpenItemLedger(f.db(), 1, From, To);
        OpenItemLedger(f.db(), 2, From.addDays(1), To.addDays(1));
        QCOMPARE(m_itemLedgersMade, 1);
        QCOMPARE(m_itemLedger->listed.last(), QStringLiteral("Feed 2024-03-02 2024-03-11"));
    }
};

ORVANTA_TEST(TestLedgers)
#include "tst_ledgers.moc"
