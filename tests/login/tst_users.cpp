/*
 * Takes the users window through adding, finding, changing and deleting, and checks both the Users
 * table and what the window offers to the person signed in. The position given to open decides the
 * rights, so it is set in the session before the window is made. Init supplies one super user and
 * one position, Clerk, and tests add more rows before opening the window. Input and message boxes
 * are queued on the fixture's desktop ahead of each click. Refused actions are checked twice, by
 * the message shown and by the unchanged table.
 */
#include "loginfixture.h"

#include "data/passwordhash.h"
#include "data/rights.h"
#include "login/frmusers.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;

class TestUsers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> fx;
    QPointer<frmUsers> screen;

    template <class T> T *control(const char *name) { return findControl<T>(screen, name); }
    void click(const char *button) { control<QPushButton>(button)->click(); }
    // Signs in first, because the constructor already sets the buttons according to the session's
    // position.
    void open(const QString &position)
    {
        fx->session().signIn({1, QStringLiteral("admin"), position}, 1);
        screen = new frmUsers(fx->session());
    }
    // Takes the next free number. On an empty table MAX gives null, COALESCE turns that into 0,
    // and the first ID becomes 1.
    void addPosition(const QString &name)
    {
        fx->company().execute(
            QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES "
                           "((SELECT COALESCE(MAX(PositionID), 0) + 1 FROM Position), ?)"),
            {name});
    }
    // The button asks for a name and looks it up while its caption is Search. Once a user is found
    // it reads Update, and a further click saves instead.
    void search(const QString &name)
    {
        fx->desktop().answerInput(name);
        click("cmdUpdate");
    }
    // Lists the entries in the order shown. The box is filled when an entry starts, so callers
    // click Add first.
    QStringList positionsOffered()
    {
        QStringList items;
        auto *box = control<QComboBox>("cboPosition");
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

private slots:
    void init()
    {
        fx = std::make_unique<LoginFixture>();
        fx->addUser(1, QStringLiteral("Admin"), QStringLiteral("SUPER USER"),
                    passwordhash::hash(QStringLiteral("secret")));
        addPosition(QStringLiteral("Clerk"));
    }
    void cleanup()
    {
        delete screen;
        fx.reset();
    }

    void onlyASuperUserGetsTheSuperPosition_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("super");
        QTest::newRow("super user") << QStringLiteral("SUPER USER") << true;
        // Unlike other position names in these tests, this one must match in case: small letters
        // do not make a super user.
        QTest::newRow("super user in small letters") << QStringLiteral("super user") << false;
        QTest::newRow("clerk") << QStringLiteral("Clerk") << false;
    }
    void onlyASuperUserGetsTheSuperPosition()
    {
        QFETCH(QString, position);
        QFETCH(bool, super);
        open(position);
        // The window is never shown here, so isVisible would be false for any button. isVisibleTo
        // tells whether the button itself was hidden.
        QCOMPARE(control<QPushButton>("cmdPosition")->isVisibleTo(screen), super);
        click("cmdAdd");
        QCOMPARE(positionsOffered().contains(QStringLiteral("SUPER USER")), super);
    }

    // No position and no full name are entered: Clerk is preselected as the position, and the user
    // name is stored as the full name too.
    void newUserIsStoredWithAHash()
    {
        open(QStringLiteral("SUPER USER"));
        click("cmdAdd");
        control<QLineEdit>("txtUserName")->setText(QStringLiteral("ravi"));
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("p'#[]"));
        fx->desktop().expectBox();
        click("cmdAdd");
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("New user has been added."));
        const platform::RecordSet rs = fx->company().query(QStringLiteral(
            "SELECT UserID, UserFullName, UserPosition, Password FROM Users WHERE UserName = "
            "'ravi'"));
        QCOMPARE(rs.recordCount(), 1);
        // Admin has ID 1, so the next user gets 2.
        QCOMPARE(rs.value(0).toLongLong(), 2);
        QCOMPARE(rs.value(1).toString(), QStringLiteral("ravi"));
        QCOMPARE(rs.value(2).toString(), QStringLiteral("Clerk"));
        QVERIFY(passwordhash::isHashed(rs.value(3).toString()));
        // The quote and the brackets of the password must come through unchanged, or the check
        // against the hash fails.
        QVERIFY(passwordhash::verify(rs.value(3).toString(), QStringLiteral("p'#[]")));
    }

    // Escape while a new user is typed asks first; Yes puts the screen back
    // at its start with the keys on New, so Alt+N begins the next one.
    void escapeCancelsANewUserAndKeepsTheKeys()
    {
        open(QStringLiteral("SUPER USER"));
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        click("cmdAdd");
        auto *name = control<QLineEdit>("txtUserName");
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, QStringLiteral("ravi"));
        // The question takes the focus away from the name box, as a real one would. The window has
        // to place it again after the answer, which is checked below.
        fx->desktop().setBoxesTakeFocus(true);
        fx->desktop().answer(MsgAnswer::Yes);
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(fx->desktop().boxTexts(), QStringList{QStringLiteral("Cancel operation?")});
        // The typed name is gone, so nothing of the cancelled entry is left for the next one.
        QCOMPARE(name->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), control<QPushButton>("cmdAdd"));
        // Sent to the focused button, since Alt+N reaches the window only while one of its widgets
        // has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(control<QPushButton>("cmdAdd")->text(), QStringLiteral("&Save"));
        QTRY_COMPARE(QApplication::focusWidget(), name);
    }

    void nameOfAnotherCaseIsRefused()
    {
        open(QStringLiteral("SUPER USER"));
        click("cmdAdd");
        // Admin exists already; names that differ only in case count as the same user.
        control<QLineEdit>("txtUserName")->setText(QStringLiteral("ADMIN"));
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("x"));
        fx->desktop().expectBox();
        click("cmdAdd");
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("Username : ADMIN already exists"));
        // Still the one user from init, and the caption below shows that the entry stays open for
        // a correction.
        QCOMPARE(fx->company().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
        QCOMPARE(control<QPushButton>("cmdAdd")->text(), QStringLiteral("&Save"));
    }

    void userWithoutPositionIsRefused()
    {
        // Without any position in the table and without super rights, the list has nothing to
        // offer, not even the super position.
        fx->company().execute(QStringLiteral("DELETE FROM Position"));
        open(QStringLiteral("Clerk"));
        click("cmdAdd");
        QCOMPARE(positionsOffered(), QStringList());
        control<QLineEdit>("txtUserName")->setText(QStringLiteral("ravi"));
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("x"));
        fx->desktop().expectBox();
        click("cmdAdd");
        // Name and password are filled, so it is the missing position that is refused.
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("Fill up all the required fields."));
        QCOMPARE(fx->company().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
    }

    void storedPositionOfAnotherCaseIsKept()
    {
        // The user's position is stored as CLERK while the list offers Clerk. The two have to be
        // matched without regard to case.
        fx->addUser(2, QStringLiteral("ravi"), QStringLiteral("CLERK"), QStringLiteral("x"));
        // A second entry in the list, so Clerk has to be chosen by its match and not for being the
        // only one.
        addPosition(QStringLiteral("Auditor"));
        open(QStringLiteral("SUPER USER"));
        search(QStringLiteral("RAVI"));
        QCOMPARE(control<QPushButton>("cmdUpdate")->text(), QStringLiteral("&Update"));
        QCOMPARE(control<QComboBox>("cboPosition")->currentText(), QStringLiteral("Clerk"));
        // The stored password is never put in the box; a new one has to be typed.
        QCOMPARE(control<QLineEdit>("txtPassword")->text(), QString());
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("new"));
        fx->desktop().expectBox();
        click("cmdUpdate");
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("User updated"));
        const platform::RecordSet rs = fx->company().query(
            QStringLiteral("SELECT UserPosition, Password FROM Users WHERE UserID = 2"));
        // Either spelling of the position may be stored, as long as it is still the same one.
        QCOMPARE(rs.value(0).toString().toLower(), QStringLiteral("clerk"));
        QVERIFY(passwordhash::verify(rs.value(1).toString(), QStringLiteral("new")));
    }

    void renameToAnExistingNameIsRefused()
    {
        fx->addUser(2, QStringLiteral("ravi"), QStringLiteral("Clerk"), QStringLiteral("x"));
        open(QStringLiteral("SUPER USER"));
        search(QStringLiteral("ravi"));
        // The name belongs to user 1, while user 2 is the one being changed.
        control<QLineEdit>("txtUserName")->setText(QStringLiteral("admin"));
        control<QLineEdit>("txtPassword")->setText(QStringLiteral("y"));
        fx->desktop().expectBox();
        click("cmdUpdate");
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("User Name: admin already exists!"));
        // The row keeps its old name, so the refusal came before anything was written.
        QCOMPARE(fx->company()
                     .scalar(QStringLiteral("SELECT UserName FROM Users WHERE UserID = 2"))
                     .toString(),
                 QStringLiteral("ravi"));
    }

    void userOfAnotherPositionIsNotShown()
    {
        fx->addUser(2, QStringLiteral("ravi"), QStringLiteral("Clerk"), QStringLiteral("x"));
        open(QStringLiteral("Clerk"));
        fx->desktop().expectBox();
        // The admin exists but is a super user, and a clerk may not open that one.
        search(QStringLiteral("admin"));
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("No Rights"));
        // The caption shows that no user was loaded.
        QCOMPARE(control<QPushButton>("cmdUpdate")->text(), QStringLiteral("&Search"));
        fx->desktop().expectBox();
        // An empty name is looked up like any other and not found, which leaves two blanks in the
        // message where the name would be.
        search(QString());
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("User Name:  not found!"));
    }

    void deleteAsksWithTheStoredValues()
    {
        fx->addUser(2, QStringLiteral("ravi"), QStringLiteral("Clerk"), QStringLiteral("abcd"));
        open(QStringLiteral("SUPER USER"));
        search(QStringLiteral("ravi"));
        // Changes the box but not the row. The question must still name the user that will be
        // deleted, not the text typed over it.
        control<QLineEdit>("txtUserName")->setText(QStringLiteral("typed over"));
        // First the answer to the question, then the box that reports the deletion; the texts
        // below are read in that order from the end.
        fx->desktop().answer(MsgAnswer::Yes);
        fx->desktop().expectBox();
        click("cmdDelete");
        QCOMPARE(fx->desktop().boxTexts().at(fx->desktop().boxTexts().size() - 2),
                 QStringLiteral("User Name: ravi\nAre you sure you want to Delete this user?"));
        QCOMPARE(fx->desktop().boxTexts().last(), QStringLiteral("User Deleted."));
        // Only the admin is left.
        QCOMPARE(fx->company().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
    }

    void lastUserIsNotDeleted()
    {
        open(QStringLiteral("SUPER USER"));
        search(QStringLiteral("admin"));
        // Just one box is announced: the refusal comes at once, without asking whether to delete.
        fx->desktop().expectBox();
        click("cmdDelete");
        QCOMPARE(fx->desktop().boxTexts().last(),
                 QStringLiteral("One User must be available to operate the software"));
        QCOMPARE(fx->company().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
    }

    void refusedRightsHideTheButtons()
    {
        // Add and Delete are refused and Modify is allowed, so of the three buttons only cmdUpdate
        // may stay. The row has to be stored before open, as the buttons are set when the window
        // is made.
        fx->company().execute(QStringLiteral(
            "INSERT INTO UserProfile (Position, Entry, \"Add\", \"Modify\", \"Delete\", \"View\", "
            "\"Print\") VALUES ('Clerk', 'Users', 'N', 'Y', 'N', 'Y', 'Y')"));
        open(QStringLiteral("Clerk"));
        QVERIFY(!control<QPushButton>("cmdAdd")->isVisibleTo(screen));
        QVERIFY(control<QPushButton>("cmdUpdate")->isVisibleTo(screen));
        QVERIFY(!control<QPushButton>("cmdDelete")->isVisibleTo(screen));
    }
};

ORVANTA_TEST(TestUsers)
#include "tst_users.moc"
