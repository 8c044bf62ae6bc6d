/*
 * Checks the rule that decides whether a position may carry out an action on an entry, and the
 * names that rule depends on. A right is refused just when a UserProfile row matches the position
 * and entry and holds an exact "N" in the action's column; a missing row or another value allows.
 * The catalogue test pins the entry and action names, because the lookup finds stored rows and
 * columns by them. Without an open company the question raises an error instead of falling back on
 * the permissive default.
 */
#include "data/dbmodule.h"
#include "data/rights.h"
#include "data/session.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QTest>

using data::Action;

// Lets QTest carry an Action in a data column, which goes through Qt's meta-type system. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(data::Action)

class TestRights : public QObject
{
    Q_OBJECT

private slots:
    // A small table of positions: a clerk with one row of every kind of
    // stored word, a position stored as "SUPER USER" that refuses one
    // right, and positions without rows.
    void may_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("super user without rows") << "SUPER USER"
                                                 << "Milk Purchase" << Action::Add << true;
        // Being super user grants nothing by itself: this position is allowed elsewhere because it
        // has no row there, and its stored "N" counts like a clerk's.
        QTest::newRow("rows stored for super user apply") << "SUPER USER"
                                                          << "Settings" << Action::Modify << false;
        QTest::newRow("super user, another action") << "SUPER USER"
                                                    << "Settings" << Action::View << true;
        QTest::newRow("super user in small letters has no rows")
            << "super user"
            << "Milk Sale" << Action::Delete << true;
        // The clerk has a row for another entry, which must not spill over to this one.
        QTest::newRow("entry the grid never stores") << "Clerk"
                                                     << "Sale" << Action::View << true;
        QTest::newRow("empty position") << ""
                                        << "Milk Purchase" << Action::Delete << true;
        QTest::newRow("exact N refuses") << "Clerk"
                                         << "Milk Purchase" << Action::Delete << false;
        QTest::newRow("Y allows") << "Clerk"
                                  << "Milk Purchase" << Action::Add << true;
        QTest::newRow("empty text allows") << "Clerk"
                                           << "Milk Purchase" << Action::Modify << true;
        QTest::newRow("Null allows") << "Clerk"
                                     << "Milk Purchase" << Action::View << true;
        // Names are matched in any letter case but the stored value is not, so a comparison
        // ignoring case would wrongly refuse here.
        QTest::newRow("lower-case n allows") << "Clerk"
                                             << "Milk Purchase" << Action::Print << true;
        QTest::newRow("position and entry any case") << "CLERK"
                                                     << "milk purchase" << Action::Delete << false;
    }
    void may()
    {
        QFETCH(QString, position);
        QFETCH(QString, entry);
        QFETCH(Action, action);
        QFETCH(bool, allowed);
        testsupport::ProgramFolder folder;
        QVERIFY(folder.openCompany());
        // Clerk's row gives each action a different value: Y, empty, N, Null and n. One row thus
        // covers the whole range of stored words.
        folder.session().execute(QStringLiteral(
            "INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\", \"Modify\", "
            "\"Delete\", \"View\", \"Print\") VALUES (1, 'Clerk', 'Milk Purchase', 'Y', '', 'N', "
            "NULL, 'n'), (2, 'SUPER USER', 'Settings', 'Y', 'N', 'Y', 'Y', 'Y')"));
        // RightsEntry is built from a plain char pointer, so the bytes are kept in a named local
        // that outlives the call.
        const QByteArray name = entry.toUtf8();
        QCOMPARE(data::may(folder.session().company(), position,
                           data::RightsEntry{name.constData()}, action),
                 allowed);
    }

    // The grid's entries and the actions are the stored names, in order.
    void catalogueIsTheStoredNames()
    {
        QStringList entries;
        for (const data::RightsEntry &entry : data::gridEntries())
            entries << entry.text();
        // A changed spelling would no longer match the rows already stored, and since a missing
        // row allows, rights refused earlier would be granted without notice.
        QCOMPARE(entries, QStringList({"Milk Purchase", "Milk Sale", "Stock Purchase", "Stock Sale",
                                       "Farmer Masters", "Item Masters", "Payment / Receipts",
                                       "Users", "Settings"}));
        QCOMPARE(data::actionName(Action::Print), QStringLiteral("Print"));
        // These are also the column names of UserProfile that hold the answers.
        QCOMPARE(data::actionNames(), QStringList({"Add", "Modify", "Delete", "View", "Print"}));
    }

    // A default-constructed Database has no file behind it. That must throw, because treating it
    // as "no row found" would allow the action.
    void failsWithoutACompany()
    {
        const platform::Database closed;
        QVERIFY_THROWS_EXCEPTION(platform::DbError, data::may(closed, QStringLiteral("Clerk"),
                                                              data::rights::Sale, Action::View));
    }
};

ORVANTA_TEST(TestRights)
#include "tst_rights.moc"
