#include "company/frmchangefinancialyear.h"
#include "company/yearchange.h"
#include "data/balances.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/session.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/requests.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using platform::Database;

class TestYearChange : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    Database old() const { return m_folder->session().company(); }
    QString newFolder() const { return m_folder->filePath(QStringLiteral("Data 2")); }
    const company::YearChange change() const
    {
        return {m_folder->companyFolder(), QStringLiteral("Ram Dairy"), QDate(2026, 4, 1),
                QDate(2027, 3, 31)};
    }
    qint64 registered() const
    {
        return dbModule::CompanyListDatabase()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Company"))
            .toLongLong();
    }
    void account(qint64 id, const QVariant &group, const QVariant &opBal,
                 const QVariant &share = {})
    {
        old().execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID,"
                                     " OPBal, DC, OpBal1, DC1, HalfYearlyDR) "
                                     "VALUES (?, ?, ?, ?, 'D', 5, 'C', ?)"),
                      {id, QStringLiteral("Account %1").arg(id), group, opBal, share});
    }
    void tran(qint64 id, const char *dc, double amount)
    {
        old().execute(QStringLiteral("INSERT INTO \"Tran\" (AccountID, DC, Amount, \"Date\") "
                                     "VALUES (?, ?, ?, '2025-06-01')"),
                      {id, QLatin1String(dc), amount});
    }
    // A year with partners (one without a share, so the shares do not make
    // 100 and the profit is split equally), profit accounts two levels under
    // the profit-and-loss group and farmers without a group.
    void fillOldYear()
    {
        Database db = old();
        db.execute(QStringLiteral("INSERT INTO Company (CompanyName, Address) VALUES "
                                  "('Ram Dairy', 'Rampur')"));
        db.execute(QStringLiteral("UPDATE Options SET ClosingStockValuation = 'Automatic', "
                                  "ON3 = 0.75"));
        db.execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) "
                                  "VALUES (1, 'ram', 'SUPER USER', 'x')"));
        db.execute(
            QStringLiteral("INSERT INTO Items (ItemID, ItemName, OT1) VALUES (1, 'Feed', '')"));
        for (const auto &[id, under] : {std::pair{30, 9}, {31, 30}, {40, 23}})
            db.execute(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, UnderGroupID) "
                                      "VALUES (?, ?)"),
                       {id, under});
        account(101, {}, -1000.0); // farmers
        tran(101, "C", 2500.456);
        tran(101, "D", 500);
        account(102, {}, 0.0);
        tran(102, "D", 750);
        account(103, {}, {});
        account(201, 1, -20000.0, 60.0); // partners
        account(202, 1, 0.0);
        account(301, 23, 0.0); // trading
        tran(301, "D", 6000);
        account(302, 22, 0.0);
        tran(302, "C", 20000);
        account(305, 40, 0.0);
        tran(305, "D", 1000);
        account(303, 31, 0.0); // other profit, two levels down
        tran(303, "D", 1500);
        account(304, 30, 0.0);
        tran(304, "C", 500);
        tran(3, "D", 200);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QDir(m_folder->path()).mkpath(QStringLiteral("DB"));
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"),
                            m_folder->filePath(QStringLiteral("DB/Kalvex12_Backup.bk"))));
        QVERIFY(m_folder->openCompany());
        dbModule::OpenCompanyListDb();
        dbModule::CompanyListDatabase().execute(QStringLiteral("UPDATE Path SET DefaultPath = ?"),
                                                {m_folder->path()});
        fillOldYear();
    }
    void cleanup()
    {
        company::SetCreationStepHook({});
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    // The new file's balances are the old closing balances, the profit
    // (13,000 gross less 1,500 + 500 = 12,000) moved to the partners in two
    // equal halves, the profit accounts at zero; worked by hand.
    void balancesCarryForward()
    {
        const std::optional<company::Created> created =
            company::ChangeFinancialYear(m_folder->session(), change());
        QVERIFY(created);
        QCOMPARE(created->folder, newFolder());
        Database db = Database::open(QDir(newFolder()).filePath(QStringLiteral("Kalvex12.mdb")));
        const struct
        {
            qint64 id;
            double opBal;
            const char *dc;
        } expected[] = {{101, -3000.46, "C"}, {102, 750, "D"}, {103, 0, "D"}, {201, -26000, "C"},
                        {202, -6000, "C"},    {3, 200, "D"},   {301, 0, "D"}, {302, 0, "D"},
                        {303, 0, "D"},        {304, 0, "D"},   {305, 0, "D"}};
        for (const auto &e : expected) {
            const platform::RecordSet rs = db.query(
                QStringLiteral("SELECT OPBal, DC, OpBal1 FROM Account WHERE AccountID = ?"),
                {e.id});
            QVERIFY2(!rs.isEmpty(), qPrintable(QString::number(e.id)));
            QCOMPARE(rs.value(0).toDouble(), e.opBal);
            QCOMPARE(rs.value(1).toString(), QLatin1String(e.dc));
            QCOMPARE(rs.value(2).toDouble(), 0.0);
            // In the new year the balance routines give the carried figure.
            QCOMPARE(modVoucherModify::AccountBalance(db, e.id).value(), e.opBal);
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Tran\"")).toInt(), 0);
        // Both years' kept sums of the postings are the postings' own, and
        // the new year keeps them from its first entry on.
        QVERIFY(!schema::lacksKeptSums(db, schema::DataFile::Company));
        QVERIFY(schema::checkKeptSums(db));
        QVERIFY(schema::checkKeptSums(old()));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ON1 FROM Company")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT OM1 FROM Company")).toString(),
                 QDir::toNativeSeparators(m_folder->companyFolder()));
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT StartDate || EndDate FROM FinancialYear")).toString(),
            QStringLiteral("2026-04-012027-03-31"));
        // The settings and users are the old year's; an item's empty text is Null.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ON3 FROM Options")).toDouble(), 0.75);
        QCOMPARE(db.scalar(QStringLiteral("SELECT UserName FROM Users")).toString(),
                 QStringLiteral("ram"));
        QVERIFY(db.scalar(QStringLiteral("SELECT OT1 FROM Items")).isNull());
        db.close();
        // Registered under the old name, the session still on the old file.
        QCOMPARE(registered(), 1);
        QCOMPARE(m_folder->session().companyFolder(), m_folder->companyFolder());
        QVERIFY(!m_folder->session().newYear().isOpen());
    }

    // A farmer's new opening is the figure of his exact balance: these
    // credits come to -2501.095, which added in doubles reads 2501.09.
    void openingIsTheExactBalanceRoundedOnce()
    {
        account(104, {}, 0.0);
        int day = 1;
        for (double amount : {756.115, 709.067, 168.711, 735.017, 132.185})
            old().execute(QStringLiteral("INSERT INTO \"Tran\" (AccountID, DC, Amount, \"Date\") "
                                         "VALUES (104, 'C', ?, ?)"),
                          {amount, QDate(2025, 6, day++).toString(Qt::ISODate)});
        QVERIFY(company::ChangeFinancialYear(m_folder->session(), change()));
        Database db = Database::open(QDir(newFolder()).filePath(QStringLiteral("Kalvex12.mdb")));
        const platform::RecordSet rs =
            db.query(QStringLiteral("SELECT OPBal, DC FROM Account WHERE AccountID = 104"));
        QCOMPARE(rs.value(0).toDouble(), -2501.10);
        QCOMPARE(rs.value(1).toString(), QStringLiteral("C"));
        db.close();
    }

    void sharesThatMakeAHundredSplitTheProfit()
    {
        old().execute(QStringLiteral("UPDATE Account SET HalfYearlyDR = 40 WHERE AccountID = 202"));
        QVERIFY(company::ChangeFinancialYear(m_folder->session(), change()));
        Database db = Database::open(QDir(newFolder()).filePath(QStringLiteral("Kalvex12.mdb")));
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 201")).toDouble(),
            -27200.0);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 202")).toDouble(),
            -4800.0);
        db.close();
    }

    // Without partners account 3 takes the profit on top of its own balance.
    void withoutPartnersAccountThreeTakesTheProfit()
    {
        old().execute(QStringLiteral("UPDATE Account SET AccountsGroupID = NULL "
                                     "WHERE AccountsGroupID = 1"));
        QVERIFY(company::ChangeFinancialYear(m_folder->session(), change()));
        Database db = Database::open(QDir(newFolder()).filePath(QStringLiteral("Kalvex12.mdb")));
        const platform::RecordSet rs =
            db.query(QStringLiteral("SELECT OPBal, DC FROM Account WHERE AccountID = 3"));
        QCOMPARE(rs.value(0).toDouble(), 200.0 - 12000.0);
        QCOMPARE(rs.value(1).toString(), QStringLiteral("C"));
        db.close();
    }

    // Stopped after any step, the change leaves no folder, file or register
    // row, and the old file as it was.
    void stoppedAtEachStepLeavesNothing_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : {"folder", "decoded", "upgraded", "filled", "registered"})
            QTest::newRow(step) << QString::fromLatin1(step);
    }
    void stoppedAtEachStepLeavesNothing()
    {
        QFETCH(QString, step);
        const QStringList before =
            QDir(m_folder->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        company::SetCreationStepHook([step](const QString &passed) {
            if (passed == step)
                throw platform::DbError(platform::dberr::Generic, QStringLiteral("stopped"));
        });
        QVERIFY_THROWS_EXCEPTION(company::CreationError,
                                 company::ChangeFinancialYear(m_folder->session(), change()));
        QCOMPARE(QDir(m_folder->path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        QCOMPARE(registered(), 0);
        QCOMPARE(old()
                     .scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 201"))
                     .toDouble(),
                 -20000.0);
        QVERIFY(!m_folder->session().newYear().isOpen());
    }

    // In a centre that posts milk by its bill, milk still waiting for its
    // bill stops the change before anything is made; billed milk does not.
    void unbilledMilkStopsTheChange_data()
    {
        QTest::addColumn<QString>("waiting"); // the posting flag of three pours
        QTest::addColumn<QString>("refusal"); // empty: the change goes ahead
        QTest::newRow("milk waits for its bill")
            << QStringLiteral("N")
            << QStringLiteral("3 milk entries of 2 farmers from 05-03-2026 wait for their farmer "
                              "bill, and the new year would not carry them. Make the farmer "
                              "bills first, then change the financial year.");
        QTest::newRow("every pour billed") << QStringLiteral("Y") << QString();
    }
    void unbilledMilkStopsTheChange()
    {
        QFETCH(QString, waiting);
        QFETCH(QString, refusal);
        old().execute(QStringLiteral("UPDATE Options SET OT16 = 'Y'"));
        const struct
        {
            qint64 voucher;
            qint64 account;
            const char *date;
            bool billed;
        } pours[] = {{1, 101, "2026-03-07", false},
                     {2, 102, "2026-03-06", false},
                     {3, 101, "2026-03-05", false},
                     {4, 102, "2026-02-01", true}};
        for (const auto &pour : pours)
            old().execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, \"Date\", "
                                         "TransactionType, AccountID, Qty, OT16) "
                                         "VALUES (?, ?, 'Milk Purchase', ?, 5, ?)"),
                          {pour.voucher, QLatin1String(pour.date), pour.account,
                           pour.billed ? QStringLiteral("Y") : waiting});
        const QStringList before =
            QDir(m_folder->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (refusal.isEmpty()) {
            QVERIFY(company::ChangeFinancialYear(m_folder->session(), change()));
            QCOMPARE(registered(), 1);
            return;
        }
        try {
            company::ChangeFinancialYear(m_folder->session(), change());
            QFAIL("the change went ahead");
        } catch (const company::CreationError &error) {
            QCOMPARE(error.number(), company::UnbilledMilkNumber);
            QCOMPARE(error.description(), refusal);
        }
        QCOMPARE(QDir(m_folder->path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        QCOMPARE(registered(), 0);
    }

    void screenIsFilledByTheCompanyListAndRefusesEmpty()
    {
        frmChangeFinancialYear screen(m_folder->session());
        auto *change = screen.findChild<QPushButton *>(QStringLiteral("cmdCreateCompany"));
        QVERIFY(!change->isEnabled());
        screen.fill({m_folder->companyFolder(), QStringLiteral("Ram Dairy"),
                     QStringLiteral("From :  01-04-2025 To 31-03-2026"), QDate(2026, 4, 1),
                     QDate(2027, 3, 31)});
        QVERIFY(change->isEnabled());
        auto *start = screen.findChild<QDateEdit *>(QStringLiteral("dtpStartDate"));
        auto *end = screen.findChild<QDateEdit *>(QStringLiteral("dtpEndDate"));
        start->setDate(QDate(2027, 4, 1));
        QCOMPARE(end->date(), QDate(2028, 3, 31));
        start->setDate(QDate(2026, 4, 1));
        m_desktop->expectBox();
        QTest::mouseClick(change, Qt::LeftButton);
        QCOMPARE(m_desktop->boxTexts(),
                 QStringList{QStringLiteral("Financial Year Changed Successfully")});
        QVERIFY(QFileInfo::exists(QDir(newFolder()).filePath(QStringLiteral("Kalvex12.mdb"))));
    }

    void nothingPassedInIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(company::CreationError,
                                 company::ChangeFinancialYear(m_folder->session(), {}));
        QCOMPARE(registered(), 0);
    }
};

ORVANTA_TEST(TestYearChange)
#include "tst_yearchange.moc"
