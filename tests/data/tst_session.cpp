/*
 * Checks how a Session ties its company file and its signed-in user together. A company is chosen
 * by setting the folder and then calling openCompany, which swaps the file, keeps a connection
 * that is already right, or shows one box and leaves the session closed. Statements and rights
 * questions then go to whichever company that session has open. Two sessions share nothing, so one
 * can be closed while the other goes on working.
 */
#include "data/session.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::ProgramFolder;
using testsupport::ScriptedDesktop;

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void secondCompanyReplacesFirst()
    {
        ProgramFolder folder;
        ScriptedDesktop desktop;
        data::Session &session = folder.session();
        const QString second = folder.addCompany(QStringLiteral("Data 2"));
        // Setting the folder does not open anything by itself; openCompany acts on the folder set
        // last.
        session.setCompanyFolder(folder.companyFolder());
        QVERIFY(session.openCompany());
        // This row marks the first company. Finding no users after the switch shows that queries
        // really go to the second file, not just that the path has changed.
        session.execute(QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (1, 'first')"));
        session.setCompanyFolder(second);
        QVERIFY(session.openCompany());
        QVERIFY(
            session.company().isSameFile(QDir(second).filePath(QStringLiteral("Kalvex12.mdb"))));
        QCOMPARE(session.companyFilePath(), QDir(second).filePath(QStringLiteral("Kalvex12.mdb")));
        QCOMPARE(session.openRecordset(QStringLiteral("SELECT * FROM Users")).recordCount(), 0);
        QVERIFY(desktop.boxes().isEmpty());
    }

    // Opening the same folder again must be harmless. The connection name would differ if the file
    // had been closed and opened anew, which would cut off work still using the old connection.
    void sameCompanyKeepsTheConnection()
    {
        ProgramFolder folder;
        data::Session &session = folder.session();
        session.setCompanyFolder(folder.companyFolder());
        QVERIFY(session.openCompany());
        const QString before = session.company().handle().connectionName();
        QVERIFY(session.openCompany());
        QCOMPARE(session.company().handle().connectionName(), before);
    }

    // A failed open must not leave the previous company's file in use.
    void failedOpenClosesTheStaleCompany_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("boxStart");
        QTest::newRow("missing file") << "missing"
                                      << "Information Message No. : 3024\n";
        QTest::newRow("not a database") << "garbage"
                                        << "Information Message No. : 3343\n";
    }
    void failedOpenClosesTheStaleCompany()
    {
        QFETCH(QString, damage);
        QFETCH(QString, boxStart);
        ProgramFolder folder;
        ScriptedDesktop desktop;
        data::Session &session = folder.session();
        // A good company has to be open first, or there would be no stale file for the failed open
        // to leave behind.
        QVERIFY(folder.openCompany());
        const QString bad = folder.filePath(QStringLiteral("Data 9"));
        // The folder exists in both rows; in the "missing" row it simply holds no data file.
        QDir().mkpath(bad);
        if (damage == QLatin1String("garbage")) {
            QFile f(QDir(bad).filePath(QStringLiteral("Kalvex12.mdb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // These bytes are not the header SQLite looks for, so the file is there but is
            // rejected as a database.
            f.write(QByteArray(2048, 'z'));
        }
        session.setCompanyFolder(bad);
        desktop.expectBox();
        QVERIFY(!session.openCompany());
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text.startsWith(boxStart));
        QVERIFY(!session.isCompanyOpen());
        // Both calls must throw. If they reached the previous company instead, the DELETE would
        // empty the wrong company's users.
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 session.openRecordset(QStringLiteral("SELECT * FROM Users")));
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 session.execute(QStringLiteral("DELETE FROM Users")));
        // SQLite by default creates a file that is not there, so this makes sure the failed open
        // left no new one behind. In the "garbage" row the test wrote the file itself.
        QVERIFY(!QFile::exists(QDir(bad).filePath(QStringLiteral("Kalvex12.mdb"))) ||
                damage == QLatin1String("garbage"));
    }

    // What handing the state buys: two sessions over two company files work
    // side by side, each on its own rows, and closing one leaves the other.
    void twoSessionsKeepTheirCompaniesApart()
    {
        ProgramFolder folder;
        ScriptedDesktop desktop;
        data::Session &first = folder.session();
        QVERIFY(folder.openCompany());
        // Built without a ProgramFolder of its own: a Session needs just a company folder to work.
        data::Session second;
        second.setCompanyFolder(folder.addCompany(QStringLiteral("Data 2")));
        QVERIFY(second.openCompany());

        first.execute(QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (1, 'first')"));
        second.execute(QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (7, 'second')"));
        // Reads through the session it is given, so the same query run on both shows whose rows
        // each one sees.
        const auto names = [](const data::Session &session) {
            QStringList found;
            const auto rs = session.openRecordset(QStringLiteral("SELECT UserName FROM Users"));
            for (const QVariantList &row : rs.rows())
                found << row.at(0).toString();
            return found;
        };
        QCOMPARE(names(first), QStringList{QStringLiteral("first")});
        QCOMPARE(names(second), QStringList{QStringLiteral("second")});

        // Closing must end just this session's connection, so the first one is asked again
        // afterwards.
        second.closeCompany();
        QVERIFY(first.isCompanyOpen());
        QCOMPARE(names(first), QStringList{QStringLiteral("first")});
        QVERIFY(desktop.boxes().isEmpty());
    }

    // Rights are asked for the session's own user on the session's company.
    void mayIsTheSignedInPositionsOnItsCompany_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("denied position") << "Clerk" << false;
        QTest::newRow("position without rows") << "Manager" << true;
        QTest::newRow("nobody signed in") << "" << true;
    }
    void mayIsTheSignedInPositionsOnItsCompany()
    {
        QFETCH(QString, position);
        QFETCH(bool, allowed);
        ProgramFolder folder;
        data::Session &session = folder.session();
        QVERIFY(folder.openCompany());
        // The row gives no PositionID, so the match has to come from the position's name. It also
        // counts for "Bill", which is not one of the grid's entries.
        session.execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"View\") "
                                       "VALUES ('Clerk', 'Bill', 'N')"));
        // With an empty position nobody signs in, and the question is asked for the session's
        // initial user, who has no rows and is allowed. The 3 is the user's id and the 9 the login
        // number.
        if (!position.isEmpty())
            session.signIn({3, QStringLiteral("asha"), position}, 9);
        QCOMPARE(session.may(data::RightsEntry{"Bill"}, data::Action::View), allowed);
        QCOMPARE(session.user().position, position);
        session.signOut();
        // After signing out both numbers are back at 0, which is also what a session without a
        // sign-in shows.
        QCOMPARE(session.user().id, 0);
        QCOMPARE(session.loginNo(), 0);
    }
};

ORVANTA_TEST(TestSession)
#include "tst_session.moc"
