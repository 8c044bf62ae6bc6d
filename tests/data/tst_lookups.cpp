/*
 * Tests the lookups that fetch single values from the company database: a field of an account,
 * voucher or company row, the next number for a table, and the average FAT of recent milk
 * purchases. The tests insert rows through the session and hand that same session's company to the
 * lookup. A program folder is made and its company opened before each test and dropped after it,
 * so tests do not build on each other's rows.
 */
#include "data/dbmodule.h"
#include "data/lookups.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QTest>

using namespace modVoucherModify;

class TestLookups : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init and cleanup around each test function, so this is set while a test runs
    // and empty in between.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // Adds one Transaction1 row for the average. The date is passed as ISO text such as
    // "2026-04-30", a form in which text order is also date order.
    void milk(qint64 voucherId, const char *date, qint64 account, const char *type,
              const char *milkType, double fat)
    {
        m_folder->session().execute(
            QStringLiteral("INSERT INTO Transaction1 (VoucherID, Date, AccountID, "
                           "TransactionType, milktype, FatPercentage) VALUES (?,?,?,?,?,?)"),
            {voucherId, QString::fromLatin1(date), account, QString::fromLatin1(type),
             QString::fromLatin1(milkType), fat});
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->openCompany());
    }
    void cleanup() { m_folder.reset(); }

    void fields()
    {
        // A negative number and a Null mobile give the lookups an unusual key and an empty field
        // to read.
        m_folder->session().execute(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile) "
                           "VALUES (-7, 'Minus', NULL)"));
        m_folder->session().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, Date) VALUES (5, '2026-04-02')"));
        // The test does not insert account 2, so it must come with the opened company.
        QCOMPARE(AccountField(m_folder->session().company(), 2, QStringLiteral("AccountName"))
                     .toString(),
                 QStringLiteral("Closing Stock"));
        // The column name is given in small letters: its case must not matter.
        QCOMPARE(AccountField(m_folder->session().company(), -7, QStringLiteral("accountname"))
                     .toString(),
                 QStringLiteral("Minus"));
        // A Null field and, in the next check, a missing account give the same answer: a QVariant
        // holding an empty QString, not an invalid one. A caller cannot tell the two apart.
        QCOMPARE(AccountField(m_folder->session().company(), -7, QStringLiteral("Mobile")),
                 QVariant(QString()));
        QCOMPARE(AccountField(m_folder->session().company(), 999, QStringLiteral("AccountName")),
                 QVariant(QString()));
        QCOMPARE(VoucherField(m_folder->session().company(), 5, QStringLiteral("Date")).toDate(),
                 QDate(2026, 4, 2));
        QCOMPARE(CompanyField(m_folder->session().company(), QStringLiteral("CompanyName")),
                 QVariant(QString()));
        // A name that is no column of the table ends in a DbError, unlike a missing row, which
        // quietly gives an empty text.
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 AccountField(m_folder->session().company(), 2,
                                              QStringLiteral("Nope; DROP TABLE Account")));
    }

    void nextId()
    {
        // An empty table starts at 1.
        QCOMPARE(
            NextId(m_folder->session().company(), QStringLiteral("Users"), QStringLiteral("UserID"))
                .toLongLong(),
            1);
        // The gap from 3 to 6 is not filled: the next number is the highest plus one, 7 + 1 = 8.
        for (int id : {1, 2, 7})
            m_folder->session().execute(QStringLiteral("INSERT INTO Users (UserID) VALUES (?)"),
                                        {id});
        QCOMPARE(
            NextId(m_folder->session().company(), QStringLiteral("Users"), QStringLiteral("UserID"))
                .toLongLong(),
            8);
        // A row whose number is Null gives an invalid QVariant, not the 1 of an empty table, so
        // callers must check for it.
        m_folder->session().execute(
            QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (NULL, 'x')"));
        QVERIFY(!NextId(m_folder->session().company(), QStringLiteral("Position"),
                        QStringLiteral("PositionID"))
                     .isValid());
    }

    void averageFat()
    {
        // Account 0 has no average at all and gives an invalid QVariant, while account 10, which
        // has no purchases yet, gives 0.0.
        QVERIFY(
            !AverageFat(m_folder->session().company(), 0, QDate(2026, 5, 1), QStringLiteral("Cow"))
                 .isValid());
        QCOMPARE(
            AverageFat(m_folder->session().company(), 10, QDate(2026, 5, 1), QStringLiteral("Cow"))
                .toDouble(),
            0.0);
        // 25 cow purchases with FAT 1..25: only the 20 newest (6..25) count.
        for (int i = 1; i <= 25; ++i)
            milk(i, qPrintable(QDate(2026, 4, 1).addDays(i).toString(Qt::ISODate)), 10,
                 "Milk Purchase", "Cow", i);
        milk(100, "2026-04-30", 10, "Milk Purchase", "Cow", 0);      // zero FAT
        milk(101, "2026-04-30", 10, "Milk Sale", "Cow", 99);         // a sale
        milk(102, "2026-04-30", 10, "Milk Purchase", "Buffalo", 99); // other type
        milk(103, "2026-06-01", 10, "Milk Purchase", "Cow", 99);     // after the day
        // Purchase i is dated i days after 1 April, so FAT 1 to 25 falls on 2 to 26 April. The 20
        // newest up to the 26th have FAT 6 to 25, and their mean is (6 + 25) / 2 = 15.5.
        QCOMPARE(
            AverageFat(m_folder->session().company(), 10, QDate(2026, 4, 26), QStringLiteral("Cow"))
                .toDouble(),
            15.5);
        // A row dated the day itself counts.
        QCOMPARE(
            AverageFat(m_folder->session().company(), 10, QDate(2026, 4, 2), QStringLiteral("Cow"))
                .toDouble(),
            1.0);
    }
};

ORVANTA_TEST(TestLookups)
#include "tst_lookups.moc"
