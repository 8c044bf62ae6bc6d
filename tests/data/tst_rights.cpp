#include "data/dbmodule.h"
#include "data/rights.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QTest>

using modVoucherModify::UserRight;

class TestRights : public QObject
{
    Q_OBJECT

private slots:
    void userRight_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no rows: super user") << "SUPER USER"
                                             << "Milk Purchase"
                                             << "Add"
                                             << "Y";
        QTest::newRow("no rows: unknown word") << "Clerk"
                                               << "Sale"
                                               << "whatever"
                                               << "Y";
        QTest::newRow("empty position") << ""
                                        << "Milk Purchase"
                                        << "Delete"
                                        << "Y";
        QTest::newRow("exact N refuses") << "Clerk"
                                         << "Milk Purchase"
                                         << "Delete"
                                         << "N";
        QTest::newRow("Y allows") << "Clerk"
                                  << "Milk Purchase"
                                  << "Add"
                                  << "Y";
        QTest::newRow("empty text allows") << "Clerk"
                                           << "Milk Purchase"
                                           << "Modify"
                                           << "Y";
        QTest::newRow("Null allows") << "Clerk"
                                     << "Milk Purchase"
                                     << "View"
                                     << "Y";
        QTest::newRow("lower-case n allows") << "Clerk"
                                             << "Milk Purchase"
                                             << "Print"
                                             << "Y";
        QTest::newRow("action in other case") << "Clerk"
                                              << "Milk Purchase"
                                              << "add"
                                              << "";
        QTest::newRow("unknown action with a row") << "Clerk"
                                                   << "Milk Purchase"
                                                   << "Export"
                                                   << "";
        QTest::newRow("position and entry any case") << "CLERK"
                                                     << "milk purchase"
                                                     << "Delete"
                                                     << "N";
    }
    void userRight()
    {
        QFETCH(QString, position);
        QFETCH(QString, entry);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        testsupport::ProgramFolder folder;
        QVERIFY(folder.openCompany());
        folder.session().execute(QStringLiteral(
            "INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\", \"Modify\", "
            "\"Delete\", "
            "\"View\", \"Print\") VALUES (1, 'Clerk', 'Milk Purchase', 'Y', '', 'N', NULL, 'n')"));
        QCOMPARE(UserRight(folder.session().company(), position, entry, action), expected);
    }

    void failsWithoutACompany()
    {
        const platform::Database closed;
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 UserRight(closed, QStringLiteral("Clerk"), QStringLiteral("Sale"),
                                           QStringLiteral("View")));
    }
};

ORVANTA_TEST(TestRights)
#include "tst_rights.moc"
