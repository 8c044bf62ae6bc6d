/*
 * Signs in through the real login window and checks the four places a sign-in leaves its mark: the
 * session, the Login table, the stored password and the calls made to the main window. Those calls
 * are caught by callbacks installed in init, which write words into one list, so a test can
 * compare their order as well as their presence. Refused sign-ins must leave the session, the
 * Login table and the list untouched and the window open. Accepted ones must fill them and let the
 * window close itself. The password cases cover hashed rows, plain text rows that get replaced,
 * and rows that are too damaged to use.
 */
#include "loginfixture.h"

#include "data/dbmodule.h"
#include "data/passwordhash.h"
#include "data/rights.h"
#include "login/frmlogin.h"
#include "support/testmain.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestLogin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> fx;
    // Becomes null once the window has deleted itself, which tells an accepted or cancelled login
    // from a refused one.
    QPointer<frmLogin> screen;
    // What the main window and the screen opener were asked to do, in order of arrival. Empty
    // means that the login went no further than its own window.
    QStringList m_calls;

    template <class T> T *control(const char *name) { return findControl<T>(screen, name); }
    // Sets the texts directly, without focus or key events. The click comes back only when the
    // attempt is decided, so callers can check the results straight after it.
    void signIn(const QString &user, const QString &password)
    {
        control<QLineEdit>("txtUserName")->setText(user);
        control<QLineEdit>("txtPassword")->setText(password);
        control<QPushButton>("cmdLogin")->click();
    }
    // An accepted sign-in adds one row to Login, so this count shows whether one was recorded.
    qint64 logins()
    {
        return fx->company().scalar(QStringLiteral("SELECT COUNT(*) FROM Login")).toLongLong();
    }
    QString storedPassword(qint64 id)
    {
        return fx->company()
            .scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), {id})
            .toString();
    }

private slots:
    void init()
    {
        fx = std::make_unique<LoginFixture>();
        // Starts without a user, so an empty userPosition after a refused attempt shows that
        // nobody was signed in.
        fx->session().signOut();
        LoginFixture::setCompany(fx->folder().companyFile(), QStringLiteral("Green Valley"),
                                 QStringLiteral("Anand"), QDate(2024, 4, 1), QDate(2025, 3, 31));
        // One helpline field is filled and the other null, to cover both in loadShowsTheHelpline.
        fx->company().execute(QStringLiteral("UPDATE Company SET InstalledBy = 'Mohan', "
                                             "InstalledByMobile = NULL"));
        fx->addUser(1, QStringLiteral("Admin"), QStringLiteral("SUPER USER"),
                    passwordhash::hash(QStringLiteral("secret")));
        // This user has a plain text password, unlike Admin's hash, and the quote in it would
        // break an SQL text that was put together by hand.
        fx->addUser(2, QStringLiteral("Ravi"), QStringLiteral("Clerk"), QStringLiteral("old'pass"));
        SubMain::ReleaseId() = QStringLiteral("191128");
        m_calls.clear();
        // The callbacks are given by position: closed, open, menu, caption. The last one is left
        // empty.
        mainwindow::install(
            {[this] { m_calls << QStringLiteral("closed"); },
             [this] { m_calls << QStringLiteral("open"); },
             [this] { m_calls << QStringLiteral("menu"); },
             [this](const QString &caption) { m_calls << QStringLiteral("caption ") + caption; },
             {}});
        screens::clearForTests();
        screens::registerOpener(QStringLiteral("frmCompanyMaster"),
                                [this](const screens::Request &) {
                                    m_calls << QStringLiteral("company list");
                                    // Records the request and makes no window, so a null result is
                                    // all the caller gets.
                                    return nullptr;
                                });
        // Made last, because the constructor reads the company row for the helpline, and by then
        // the callbacks must be in place.
        screen = new frmLogin(fx->session());
    }
    void cleanup()
    {
        delete screen;
        // The callbacks and the opener hold a pointer to this test object, so they are taken out
        // once the window that could call them is gone.
        mainwindow::uninstall();
        screens::clearForTests();
        fx.reset();
    }

    // The operator types over the prompts: a box selects its text when it
    // gets the focus, so the first key replaces "Enter User Name".
    void typingOverThePromptsSignsIn()
    {
        screen->show();
        QApplication::setActiveWindow(screen);
        // Key focus only works in an active window; without this wait the focus checks below could
        // fail by chance.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        control<QLineEdit>("txtUserName")->setFocus(Qt::OtherFocusReason);
        // The selection may come after the focus itself, so typing waits until the whole prompt is
        // selected. Typed too early, the letters would be added to the prompt.
        QTRY_COMPARE(control<QLineEdit>("txtUserName")->selectedText(),
                     control<QLineEdit>("txtUserName")->text());
        // Keys go to whichever widget has the focus, not to a named box, so a Return that fails to
        // move on is noticed.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Admin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), control<QLineEdit>("txtPassword"));
        QTRY_VERIFY(control<QLineEdit>("txtPassword")->hasSelectedText());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
        QCOMPARE(control<QLineEdit>("txtUserName")->text(), QStringLiteral("Admin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return leads from name to password to the button, and one more Return on the button
        // signs in.
        QTRY_COMPARE(QApplication::focusWidget(), control<QPushButton>("cmdLogin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(m_calls.contains(QStringLiteral("open")));
    }

    void loadShowsTheHelpline()
    {
        QCOMPARE(control<QLabel>("lblH1")->text(), QStringLiteral("Mohan"));
        QCOMPARE(control<QLabel>("lblH2")->text(), QString());
        QCOMPARE(control<QLineEdit>("txtUserName")->text(), QStringLiteral("Enter User Name"));
    }

    void refusedSignInsChangeNothing_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // The name matches the stored "Admin" without regard to case, so it is the capital S of
        // the password that causes the refusal.
        QTest::newRow("wrong password") << "admin"
                                        << "Secret"
                                        << "Access Denied!";
        QTest::newRow("unknown user") << "nobody"
                                      << "secret"
                                      << "Access Denied!";
        // The prompts are not taken as empty boxes. They are looked up like typed text and refused
        // as an unknown user.
        QTest::newRow("untouched boxes") << "Enter User Name"
                                         << "Enter Password"
                                         << "Access Denied!";
        QTest::newRow("empty name") << ""
                                    << "secret"
                                    << "Invalid User Name";
        QTest::newRow("empty password") << "admin"
                                        << ""
                                        << "Invalid Password";
    }
    void refusedSignInsChangeNothing()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        fx->desktop().expectBox();
        signIn(user, password);
        QCOMPARE(fx->desktop().boxTexts().last(), message);
        QCOMPARE(logins(), 0);
        QCOMPARE(fx->session().userPosition(), QString());
        QVERIFY(m_calls.isEmpty());
        // The window has to stay for another try.
        QVERIFY(screen);
    }

    void hashedPasswordSignsInWithCaption()
    {
        signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(fx->desktop().boxes().isEmpty());
        QCOMPARE(fx->session().userPosition(), QStringLiteral("SUPER USER"));
        QCOMPARE(fx->session().user().id, 1);
        // The session keeps the name as it was typed, not "Admin" as it is stored. The caption
        // below shows the same form.
        QCOMPARE(fx->session().user().name, QStringLiteral("admin"));
        // The Login table was empty, so numbering starts at 1.
        QCOMPARE(fx->session().loginNo(), 1);
        // The dates of init appear as day, month and two-digit year: 1 April 2024 becomes
        // 01-04-24.
        const QString caption =
            mainwindow::ExecutableName() +
            QStringLiteral(" #191128    [Green Valley, Anand] [FY = 01-04-24 to "
                           "31-03-25] User=admin [SUPER USER]  @") +
            fx->folder().companyFolder();
        // Comparing the whole list fixes the order, caption before open before menu, and rules out
        // a second call.
        QCOMPARE(m_calls, QStringList({QStringLiteral("caption ") + caption, QStringLiteral("open"),
                                       QStringLiteral("menu")}));
        const platform::RecordSet row =
            fx->company().query(QStringLiteral("SELECT LoginNo, UserID, LoginTime FROM Login"));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.value(0).toLongLong(), 1);
        QCOMPARE(row.value(1).toLongLong(), 1);
        // Parsing gives an invalid date for text in another format, so this checks the layout
        // without knowing the time.
        QVERIFY(
            QDateTime::fromString(row.value(2).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                .isValid());
        QTRY_VERIFY(!screen);
    }

    // The password is worked out away from the window's thread: its timers
    // (and so its painting) go on while the Login click is busy, and for a
    // legacy password the hash that replaces it is made there too.
    void passwordWorkLeavesTheWindowAnswering_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("hashed") << "admin"
                                << "secret";
        QTest::newRow("legacy plain") << "Ravi"
                                      << "old'pass";
    }
    void passwordWorkLeavesTheWindowAnswering()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        bool clickDone = false;
        int ticksDuringTheClick = 0;
        QTimer tick;
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, this, [&] {
            // Ticks count only until the click returns. Later ones would prove nothing about the
            // time the password was being worked out.
            if (!clickDone)
                ++ticksDuringTheClick;
        });
        tick.start();
        signIn(user, password);
        clickDone = true;
        // A timer of this thread can fire inside signIn only if the event loop runs there. With
        // the work done on this thread the count would stay 0.
        QVERIFY(ticksDuringTheClick > 0);
        QVERIFY(fx->desktop().boxes().isEmpty());
        QVERIFY(m_calls.contains(QStringLiteral("open")));
        QCOMPARE(logins(), 1);
    }

    void legacyPlainPasswordIsReplacedByItsHash()
    {
        // The next number is one above the highest stored: 41 leads to 42.
        fx->company().execute(QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (41, 1)"));
        signIn(QStringLiteral("RAVI"), QStringLiteral("old'pass"));
        QCOMPARE(fx->session().userPosition(), QStringLiteral("Clerk"));
        QCOMPARE(fx->session().loginNo(), 42);
        QVERIFY(passwordhash::isHashed(storedPassword(2)));
        // The new hash must fit the old password, so the user can sign in with it again.
        QVERIFY(passwordhash::verify(storedPassword(2), QStringLiteral("old'pass")));
    }

    // A stored hash states its own iteration count; only the band this
    // program writes is worked out, so a damaged row cannot hold the login.
    void passwordRowsOutsideTheBandAreRefused_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("signsIn");
        // Splitting at the dollar sign gives four parts: 0 the scheme, 1 the count, 2 the salt, 3
        // the key. The helpers below change one part of a copy, so each row differs from a good
        // hash in one place.
        const QStringList good =
            passwordhash::hash(QStringLiteral("secret")).split(QLatin1Char('$'));
        auto withCount = [&good](const QString &count) {
            QStringList parts = good;
            parts[1] = count;
            return parts.join(QLatin1Char('$'));
        };
        auto withPart = [&good](int index, const QString &text) {
            QStringList parts = good;
            parts[index] = text;
            return parts.join(QLatin1Char('$'));
        };
        const QByteArray salt("0123456789abcdef");
        // Derived with Qt's own function instead of passwordhash::hash, so this row shows that the
        // stored format is plain PBKDF2 and that the lower limit itself is accepted.
        const QByteArray lowest = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, "secret", salt, passwordhash::MinIterations, 32);
        QTest::newRow("as written") << good.join(QLatin1Char('$')) << true;
        QTest::newRow("lowest count of the band, made elsewhere")
            << QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                   .arg(QString::number(passwordhash::MinIterations),
                        QString::fromLatin1(salt.toBase64()),
                        QString::fromLatin1(lowest.toBase64()))
            << true;
        QTest::newRow("count 0") << withCount(QStringLiteral("0")) << false;
        QTest::newRow("negative count") << withCount(QStringLiteral("-120000")) << false;
        QTest::newRow("count 2.4 M") << withCount(QStringLiteral("2400000")) << false;
        // 99999999999 is more than a 32-bit int can hold (2147483647), so the conversion itself
        // has to fail instead of wrapping to some other count.
        QTest::newRow("count past int") << withCount(QStringLiteral("99999999999")) << false;
        QTest::newRow("one above the band")
            << withCount(QString::number(passwordhash::MaxIterations + 1)) << false;
        // The third character is the letter O, not a zero.
        QTest::newRow("count not a number") << withCount(QStringLiteral("12O000")) << false;
        QTest::newRow("salt not base64") << withPart(2, QStringLiteral("**")) << false;
        // Eight base64 characters hold 6 bytes, where a full key has 32.
        QTest::newRow("key cut short") << withPart(3, good.at(3).left(8)) << false;
        // The salt is left out, which gives three parts instead of four.
        QTest::newRow("a part missing")
            << QStringLiteral("pbkdf2-sha256$120000$") + good.at(3) << false;
    }
    void passwordRowsOutsideTheBandAreRefused()
    {
        QFETCH(QString, stored);
        QFETCH(bool, signsIn);
        fx->company().execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserID = 1"),
                              {stored});
        // Only refused rows may show a box; an accepted one is checked below for showing none.
        if (!signsIn)
            fx->desktop().expectBox();
        signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        if (signsIn) {
            QVERIFY(fx->desktop().boxes().isEmpty());
            QCOMPARE(logins(), 1);
            // A hash within the band is left as it is, even at the lowest count. Only plain text
            // gets rewritten.
            QCOMPARE(storedPassword(1), stored);
            return;
        }
        QCOMPARE(fx->desktop().boxTexts().size(), 1);
        QVERIFY2(
            fx->desktop().boxTexts().first().contains(QLatin1String(passwordhash::DamagedText)),
            qPrintable(fx->desktop().boxTexts().first()));
        QCOMPARE(logins(), 0);
        QCOMPARE(fx->session().userPosition(), QString());
        // A damaged row is not taken for a plain password and overwritten with a new hash.
        QCOMPARE(storedPassword(1), stored);
        QVERIFY(screen);
    }

    void cancelReturnsToTheCompanyList()
    {
        QTest::keyClick(control<QLineEdit>("txtUserName"), Qt::Key_Escape);
        QCOMPARE(m_calls, QStringList({QStringLiteral("closed"), QStringLiteral("company list")}));
        // Going back to the list leaves the company file open.
        QVERIFY(fx->session().company().isOpen());
        QTRY_VERIFY(!screen);
    }

    void loginOnAFileThatCannotOpenIsRefused()
    {
        // With the file closed and the folder pointing to a place that does not exist, the login
        // has to open the company itself and cannot.
        fx->session().closeCompany();
        fx->session().setCompanyFolder(fx->folder().filePath(QStringLiteral("gone")));
        fx->desktop().expectBox();
        signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QCOMPARE(fx->session().userPosition(), QString());
        QVERIFY(m_calls.isEmpty());
    }
};

ORVANTA_TEST(TestLogin)
#include "tst_login.moc"
