/*
 * Works the positions window as a user would and checks the two tables behind it: Position with
 * one row per name, and UserProfile with nine rows of rights for each position. The window is
 * built over a fresh company for each test. Most tests first add a position through addPosition,
 * open it from the list with openListed, then change or delete it and count the rows. The Add and
 * Close buttons change their captions with the state of the window, and the tests read the state
 * from there.
 */
#include "loginfixture.h"

#include "data/rights.h"
#include "login/frmposition.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using platform::MsgAnswer;

class TestPositions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> fx;
    QPointer<frmPosition> screen;

    template <class T> T *control(const char *name) { return findControl<T>(screen, name); }
    void click(const char *button) { control<QPushButton>(button)->click(); }
    // The same button does both steps: the first click starts a new entry and turns its caption to
    // Save, the second saves. The box is announced between the two, since only the save shows one.
    void addPosition(const QString &name)
    {
        click("cmdAdd");
        control<QLineEdit>("txtPositionName")->setText(name);
        fx->desktop().expectBox();
        click("cmdAdd");
    }
    // Sends the double-click signal directly, so the window does not have to be visible. The row
    // must exist: item 0 is the first position listed.
    void openListed(int row)
    {
        auto *list = control<QTreeWidget>("LV1");
        list->setCurrentItem(list->topLevelItem(row));
        emit list->itemDoubleClicked(list->currentItem(), 0);
    }
    // Returns the flags in the order Add, Modify, Delete, View, Print, or an empty list if there
    // is no such row. The column names are quoted because some of them are SQL keywords.
    QStringList rightsOf(const QString &position, const QString &entry)
    {
        const platform::RecordSet rs = fx->company().query(
            QStringLiteral("SELECT \"Add\", \"Modify\", \"Delete\", \"View\", \"Print\" FROM "
                           "UserProfile WHERE Position = ? AND Entry = ?"),
            {position, entry});
        QStringList values;
        for (const QVariant &v : rs.rows().value(0))
            values << v.toString();
        return values;
    }
    qint64 count(const QString &sql) { return fx->company().scalar(sql).toLongLong(); }

private slots:
    void init()
    {
        fx = std::make_unique<LoginFixture>();
        screen = new frmPosition(fx->session());
    }
    void cleanup()
    {
        delete screen;
        fx.reset();
    }

    void newPositionStoresNineRowsAllowed()
    {
        addPosition(QStringLiteral("Clerk"));
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("New Position has been Added."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Position")), 1);
        // Counts only rows with all five rights granted, so 9 means that nothing is refused to a
        // new position.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UserProfile WHERE Position = 'Clerk' "
                                      "AND \"Add\" = 'Y' AND \"Modify\" = 'Y' AND \"Delete\" = 'Y' "
                                      "AND \"View\" = 'Y' AND \"Print\" = 'Y'")),
                 9);
        // Back to Add: the window is ready for the next entry.
        QCOMPARE(control<QPushButton>("cmdAdd")->text(), QStringLiteral("&Add"));
        QCOMPARE(control<QTreeWidget>("LV1")->topLevelItemCount(), 1);
    }

    // Saved with the focus still in the name box (Alt+S): the "Added" box
    // takes the focus, and the name just saved is no duplicate of itself.
    void savedNameIsNotItsOwnDuplicate()
    {
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // Makes the message box take the focus as a real one does. The name box then loses it,
        // which can set off its own duplicate check just after the row was stored.
        fx->desktop().setBoxesTakeFocus(true);
        click("cmdAdd");
        auto *name = control<QLineEdit>("txtPositionName");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Clerk"));
        fx->desktop().expectBox();
        click("cmdAdd");
        // The full list is compared, so a second box with a duplicate warning would fail here.
        QCOMPARE(fx->desktop().boxTexts(),
                 QStringList{QStringLiteral("New Position has been Added.")});
        QVERIFY(fx->desktop().unexpected().isEmpty());
    }

    void oneRightRefusedIsSeenByTheRightsCheck()
    {
        addPosition(QStringLiteral("Clerk"));
        openListed(0);
        // An existing position keeps its name; only its rights can be changed.
        QVERIFY(control<QLineEdit>("txtPositionName")->isReadOnly());
        auto *grid = control<QTableWidget>("Grid");
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Milk Purchase"));
        // Column 0 holds the entry name and columns 1 to 5 the five rights, so column 3 is Delete.
        grid->item(0, 3)->setCheckState(Qt::Unchecked); // Milk Purchase / Delete
        fx->desktop().expectBox();
        click("cmdUpdate");
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("Position Updated"));
        // Just the third flag turns to N; the other four keep their Y.
        QCOMPARE(rightsOf(QStringLiteral("Clerk"), QStringLiteral("Milk Purchase")),
                 QStringList({"Y", "Y", "N", "Y", "Y"}));
        // Asked with a small c, as the rights check ignores the case of the position name.
        QVERIFY(!data::may(fx->company(), QStringLiteral("clerk"), data::rights::MilkPurchase,
                           data::Action::Delete));
        QVERIFY(data::may(fx->company(), QStringLiteral("Clerk"), data::rights::MilkPurchase,
                          data::Action::Add));
        // Still nine rows: the update replaces the old ones and does not add to them.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UserProfile")), 9);

        // Shown again, the refused box stays unticked.
        openListed(0);
        QCOMPARE(grid->item(0, 3)->checkState(), Qt::Unchecked);
        QCOMPARE(grid->item(0, 1)->checkState(), Qt::Checked);
    }

    void duplicateNameRefusedAtSave()
    {
        addPosition(QStringLiteral("Manager"));
        click("cmdAdd");
        // Differs from the stored name only in case, which is enough to be a duplicate.
        control<QLineEdit>("txtPositionName")->setText(QStringLiteral("MANAGER"));
        fx->desktop().expectBox();
        click("cmdAdd");
        QCOMPARE(fx->desktop().boxes().last().text, QStringLiteral("Master Already Exists"));
        QCOMPARE(fx->desktop().boxes().last().title, QStringLiteral("Can Not Create Position"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Position")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UserProfile")), 9);
        // The entry stays open after the refusal, so the name can be corrected and saved again.
        QCOMPARE(control<QPushButton>("cmdAdd")->text(), QStringLiteral("&Save"));
    }

    void emptyNameRefused()
    {
        click("cmdAdd");
        fx->desktop().expectBox();
        click("cmdAdd");
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("Fill up Position Name"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Position")), 0);
    }

    void failedUpdateKeepsTheStoredRights()
    {
        addPosition(QStringLiteral("Clerk"));
        // The rewrite fails on its last rights row.
        fx->company().execute(QStringLiteral(
            "CREATE TRIGGER failing BEFORE INSERT ON UserProfile WHEN NEW.Entry = 'Settings' "
            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        openListed(0);
        // Column 1 is Add, so a stored change would leave eight rows with a Y there.
        control<QTableWidget>("Grid")->item(0, 1)->setCheckState(Qt::Unchecked);
        fx->desktop().expectBox();
        click("cmdUpdate");
        QVERIFY(fx->desktop().boxTexts().last().startsWith(QStringLiteral("Error No. : ")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Position")), 1);
        // Nine again means the whole update was undone, including the rows written before the
        // failing one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UserProfile WHERE \"Add\" = 'Y'")), 9);
    }

    void deleteRefusedWhileAUserHoldsIt()
    {
        addPosition(QStringLiteral("Clerk"));
        // The user's position is written in capitals, so the check for holders must ignore case as
        // well.
        fx->addUser(1, QStringLiteral("ravi"), QStringLiteral("CLERK"), QStringLiteral("x"));
        openListed(0);
        fx->desktop().expectBox();
        click("cmdDelete");
        QCOMPARE(fx->desktop().boxes().last().title, QStringLiteral("Can Not Delete"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Position")), 1);

        // With no user left in it, the same position can now be deleted without being opened
        // again.
        fx->company().execute(QStringLiteral("DELETE FROM Users"));
        // Two boxes follow: the question, answered with Yes, and then the report. The question is
        // therefore the last text but one.
        fx->desktop().answer(MsgAnswer::Yes);
        fx->desktop().expectBox();
        click("cmdDelete");
        QCOMPARE(fx->desktop().boxTexts().at(fx->desktop().boxTexts().size() - 2),
                 QStringLiteral("Position Name: Clerk\nAre you sure you want to Delete this "
                                "Position?"));
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("Position Deleted"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Position")), 0);
        // The rights go together with the position; no rows are left behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM UserProfile")), 0);
    }

    void searchMatchesTheBeginningInAnyCase()
    {
        addPosition(QStringLiteral("Clerk"));
        addPosition(QStringLiteral("Cashier"));
        addPosition(QStringLiteral("Manager"));
        auto *search = control<QLineEdit>("txtSearch");
        auto *list = control<QTreeWidget>("LV1");
        search->setText(QStringLiteral("c"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // The percent sign is searched for as a plain character. Taken as an SQL wildcard it would
        // match all three.
        search->setText(QStringLiteral("%"));
        QCOMPARE(list->topLevelItemCount(), 0);
        search->clear();
        QCOMPARE(list->topLevelItemCount(), 3);
    }

    void cancelAsksAndReturnsToIdle()
    {
        click("cmdAdd");
        // No keeps the entry open, with Save still on the button; Yes drops it and brings both
        // captions back.
        fx->desktop().answer(MsgAnswer::No);
        click("cmdClose");
        QCOMPARE(control<QPushButton>("cmdAdd")->text(), QStringLiteral("&Save"));
        fx->desktop().answer(MsgAnswer::Yes);
        click("cmdClose");
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("Do you want to Cancel Transaction?"));
        QCOMPARE(control<QPushButton>("cmdAdd")->text(), QStringLiteral("&Add"));
        QCOMPARE(control<QPushButton>("cmdClose")->text(), QStringLiteral("&Close"));
    }
};

ORVANTA_TEST(TestPositions)
#include "tst_positions.moc"
