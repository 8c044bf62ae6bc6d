/*
 * Drives frmSplash from loading to the hand-over to the main window. Form_Load picks the picture
 * and starts the release check; without a release to show, timer1 runs and its handler goes on to
 * the main window, while a release opens the panel and leaves the next step to the user. Most
 * tests go through loadSplash, which answers the check from a string, and the later ones send the
 * real request to a local HTTP server. The fixture in m_f supplies the main window, the company
 * settings and a scripted desktop that records boxes, opened links and started programs. It is
 * built anew for each test, and the splash has to be gone before it.
 */
#include "companyfixture.h"
#include "recordingscreens.h"

#include "data/dbmodule.h"
#include "data/sms.h"
#include "shell/mdimain.h"
#include "shell/shellsettings.h"
#include "shell/splash.h"
#include "support/httptestserver.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The showto of C makes this release visible without any group, and both links are https. The
// setupsize of 1000 is the byte count that the download test builds up in two halves of 500.
const QString Release = QStringLiteral(
    "[{\"title\":\"Orvanta 2020\",\"whatsnew\":\"Faster bills\",\"releasedate\":\"01-02-2020\","
    "\"version\":\"200201\",\"httplink\":\"https://vendor.example/new\",\"downloadlink\":"
    "\"https://vendor.example/"
    "setup.exe\",\"showto\":\"C\",\"setupsize\":1000,\"jpgfilename\":\"new.jpg\"}]");

// A failing QVERIFY returns from this helper alone: the failure is recorded, but the calling test
// runs on.
void savePicture(const QString &path, Qt::GlobalColor colour)
{
    QPixmap picture(20, 10);
    picture.fill(colour);
    QVERIFY(picture.save(path, "JPG"));
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private:
    // The splash keeps a pointer to this fixture's main window. Each test holds its splash in a
    // local variable, so it is destroyed before cleanup() resets the fixture.
    std::unique_ptr<ShellFixture> m_f;
    // The URLs the splash asked for through loadSplash. Tests that use the HTTP server look at
    // server.requests() instead, as this list stays empty there.
    QStringList m_requests;

    // The answer is captured by value because the splash holds on to the function after this
    // call's arguments may be gone. On a time-out qFail records the failure without leaving the
    // function, so the caller still gets a splash it can use.
    std::unique_ptr<frmSplash> loadSplash(const QString &answer)
    {
        auto splash = std::make_unique<frmSplash>(&m_f->main, QStringLiteral("tarvo"),
                                                  [this, answer](const QString &url) {
                                                      m_requests << url;
                                                      return answer;
                                                  });
        splash->Form_Load();
        // The answer comes back through the event loop.
        if (!QTest::qWaitFor([&] { return !splash->isChecking(); }, 5000))
            QTest::qFail("the release check did not end", __FILE__, __LINE__);
        return splash;
    }

    QFrame *panel(const frmSplash &splash) const
    {
        return splash.findChild<QFrame *>(QStringLiteral("fraNewVersion"));
    }

    // The pointer is not checked, so the name has to be the object name of a label that exists in
    // the splash.
    QString text(const frmSplash &splash, const char *label) const
    {
        return splash.findChild<QLabel *>(QLatin1String(label))->text();
    }

private slots:
    void init()
    {
        m_f = std::make_unique<ShellFixture>();
        // The fetch function of loadSplash never connects to this address; it is there to turn up
        // in the requested URL. Tests with a server overwrite the setting before Form_Load.
        m_f->company.setSetting(QLatin1String(shell::ReleaseServiceKey),
                                QStringLiteral("http://127.0.0.1:9"));
        m_requests.clear();
    }

    // Whatever the desktop lists as unexpected fails the test here, even if the test itself looked
    // at no boxes. A test that provokes a box therefore announces or answers it beforehand.
    void cleanup()
    {
        QVERIFY2(m_f->desktop.unexpected().isEmpty(),
                 qPrintable(m_f->desktop.unexpected().join('\n')));
        m_f.reset();
    }

    void noReleaseGoesOnWhenTheTimerFires_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no answer") << "";
        QTest::newRow("ten characters") << "0123456789";
        QTest::newRow("garbage") << "<html>Service Unavailable</html>";
        // This row is a well-formed release, but its showto matches nobody, so the splash has to
        // treat it like no release at all.
        QTest::newRow("show to x") << "[{\"title\":\"T\",\"showto\":\"x\"}]";
    }

    void noReleaseGoesOnWhenTheTimerFires()
    {
        QFETCH(QString, answer);
        auto splash = loadSplash(answer);
        QCOMPARE(m_requests,
                 QStringList{QStringLiteral("http://127.0.0.1:9/testapi/json.php?fetch="
                                            "releasedetails&software=tarvo&version=191128")});
        QCOMPARE(SubMain::ReleaseId(), QStringLiteral("191128"));
        QVERIFY(splash->timer1()->isActive());
        QCOMPARE(splash->timer1()->interval(), 1000);
        // isHidden() tells the panel's own state. isVisible() would be no use before show(), since
        // a child of a window that is not shown is never visible.
        QVERIFY(panel(*splash)->isHidden());
        QVERIFY(!m_f->main.isVisible());
        splash->show();

        // The handler is called directly, which spares the test the real second of waiting.
        splash->Timer1_Timer();
        QVERIFY(!splash->timer1()->isActive());
        QVERIFY(!splash->isVisible());
        QVERIFY(m_f->main.isVisible());
        QVERIFY(m_f->main.windowState() & Qt::WindowMaximized);
        // One hand-over leaves two entries in the list. Other tests rely on this: a size of 2
        // means the hand-over ran once.
        QCOMPARE(m_f->screens.names(), (QStringList{"frmCompanyMaster", "frmCompanyMaster"}));
        QVERIFY(m_f->desktop.boxes().isEmpty());
    }

    void aClickGoesOnAtOnceAndOnlyOnce()
    {
        auto splash = loadSplash({});
        splash->show();
        QTest::mouseClick(splash.get(), Qt::LeftButton);
        QVERIFY(splash->hasGoneOn());
        QVERIFY(!splash->timer1()->isActive());
        // A late timer call after the click must do nothing. A second hand-over would add to the
        // two screens already recorded.
        splash->Timer1_Timer();
        QCOMPARE(m_f->screens.names().size(), 2);
    }

    void releaseShowsThePanel()
    {
        auto splash = loadSplash(Release);
        // With the panel open the timer must stand still, or the splash would go on before the
        // user had read about the release.
        QVERIFY(!splash->timer1()->isActive());
        QVERIFY(!panel(*splash)->isHidden());
        QCOMPARE(text(*splash, "lblProduct"), mainwindow::ExecutableName() + "  # 191128");
        QCOMPARE(text(*splash, "lblTitle"), QStringLiteral("Orvanta 2020"));
        QCOMPARE(text(*splash, "lblWhatsNew"), QStringLiteral("Faster bills"));
        QCOMPARE(text(*splash, "lblReleaseDate"), QStringLiteral("Release Date:      01-02-2020"));
        QCOMPARE(text(*splash, "lblCurrentVersion"), QStringLiteral("Current Version:     191128"));
        QCOMPARE(text(*splash, "lblNewVersion"), QStringLiteral("200201"));
        QVERIFY(!splash->findChild<QPushButton *>("cmdMoreInfo")->isHidden());
        QVERIFY(!splash->findChild<QPushButton *>("cmdUpdateSoftware")->isHidden());
        QVERIFY(splash->findChild<QWidget *>("ProgressBar1")->isHidden());

        // A click on the panel does not go on; the X does.
        splash->show();
        // Qt hands a mouse event that a widget leaves unhandled to its parent. The panel has to
        // keep its clicks to itself, or they would count as clicks on the splash.
        QTest::mouseClick(panel(*splash), Qt::LeftButton);
        QVERIFY(!splash->hasGoneOn());
        QTest::mouseClick(splash->findChild<QLabel *>("lblClose"), Qt::LeftButton);
        QVERIFY(splash->hasGoneOn());
        QVERIFY(m_f->main.isVisible());
    }

    void releaseWithoutLinksHidesTheirButtons()
    {
        auto splash = loadSplash(QStringLiteral("[{\"title\":\"T\",\"showto\":\"c\"}]"));
        QVERIFY(!panel(*splash)->isHidden());
        QVERIFY(splash->findChild<QPushButton *>("cmdMoreInfo")->isHidden());
        QVERIFY(splash->findChild<QPushButton *>("cmdUpdateSoftware")->isHidden());
        // Without a link the picture's click ends quietly, with no box. That differs from a link
        // that is present but refused, which brings up a message in moreInfoOpensOnlyWebLinks.
        splash->Image1_Click();
        QVERIFY(m_f->desktop.openedUrls().isEmpty());
        QVERIFY(m_f->desktop.boxes().isEmpty());
    }

    void moreInfoOpensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://vendor.example/new" << true;
        QTest::newRow("http") << "http://vendor.example/new" << true;
        QTest::newRow("local program") << "file:///usr/bin/xterm" << false;
        // Four backslashes in the source are two in the string, and the JSON parser reads those as
        // one.
        QTest::newRow("bare path") << "C:\\\\Windows\\\\calc.exe" << false;
    }

    void moreInfoOpensOnlyWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        auto splash =
            loadSplash(QStringLiteral("[{\"title\":\"T\",\"httplink\":\"%1\"}]").arg(link));
        // The box has to be announced before the click that raises it, since cleanup() fails on
        // unexpected ones.
        if (!opened)
            m_f->desktop.expectBox();
        splash->findChild<QPushButton *>("cmdMoreInfo")->click();
        QCOMPARE(m_f->desktop.openedUrls().size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(m_f->desktop.openedUrls().first(), QUrl(link));
        else
            QCOMPARE(
                m_f->desktop.boxTexts(),
                QStringList{QStringLiteral("Please consult your software vendor for more info")});
    }

    // Each row breaks one condition and meets the other: a good size with plain http, then https
    // with a size of 0.
    void updateNeedsAnHttpsLinkAndASize_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("size");
        QTest::newRow("plain http") << "http://vendor.example/setup.exe" << 1000;
        QTest::newRow("no size") << "https://vendor.example/setup.exe" << 0;
    }

    void updateNeedsAnHttpsLinkAndASize()
    {
        QFETCH(QString, link);
        QFETCH(int, size);
        auto splash = loadSplash(
            QStringLiteral("[{\"title\":\"T\",\"downloadlink\":\"%1\",\"setupsize\":%2}]")
                .arg(link)
                .arg(size));
        QVERIFY(splash->findChild<QPushButton *>("cmdUpdateSoftware")->isHidden());
        // Hiding the button is not enough: the handler is called past it and has to refuse by
        // itself.
        splash->cmdUpdateSoftware_Click();
        QVERIFY(m_f->desktop.startedPrograms().isEmpty());
    }

    // Follows one update from the click to the question about the setup. The two timer calls stand
    // for two looks at the download, first at 500 of 1000 bytes and then at the full size.
    void updateStartsTheDownloaderAndAsksBeforeTheSetup()
    {
        QFile downloader(dbModule::ProgramPath(QStringLiteral("wexolin")));
        QVERIFY(downloader.open(QIODevice::WriteOnly));
        downloader.close();
        downloader.setPermissions(downloader.permissions() | QFileDevice::ExeOwner);
        platform::Database list = platform::Database::open(
            dbModule::ProgramPath(QLatin1String(dbModule::CompanyListFileName)),
            platform::Database::Mode::Create);
        list.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Path (OM1 TEXT, OM2 TEXT)"));
        // The row starts out with Nulls, so the link and the target read back further down can
        // only have been written by the click.
        list.execute(QStringLiteral("INSERT INTO Path (OM1, OM2) VALUES (NULL, NULL)"));
        list.close();

        auto splash = loadSplash(Release);
        splash->findChild<QPushButton *>("cmdUpdateSoftware")->click();
        QCOMPARE(m_f->desktop.startedPrograms().size(), 1);
        const auto started = m_f->desktop.startedPrograms().first();
        QVERIFY(started.program.endsWith(QStringLiteral("/wexolin")));
        const QString target = splash->updateTarget();
        QVERIFY(target.startsWith(dbModule::ProgramPath(QStringLiteral("Updates/"))));
        QVERIFY(target.endsWith(QStringLiteral(".exe")));
        // The downloader gets the link, the target file and the expected size as plain text, in
        // this order. The size is a floating-point number in the release but must come out as
        // "1000", without decimals.
        QCOMPARE(started.arguments,
                 (QStringList{"https://vendor.example/setup.exe", target, "1000"}));
        const platform::RecordSet path =
            dbModule::OpenCompanyListRecordset("SELECT OM1, OM2 FROM Path");
        QCOMPARE(path.value(u"OM1").toString(), QStringLiteral("https://vendor.example/setup.exe"));
        QCOMPARE(path.value(u"OM2").toString(), target);
        QVERIFY(splash->timer2()->isActive());

        // Half the file: nothing asked yet.
        QFile part(target + ".part");
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write(QByteArray(500, 'x'));
        part.close();
        splash->Timer2_Timer();
        QVERIFY(m_f->desktop.boxes().isEmpty());
        // Complete: the operator is asked; No starts nothing.
        QVERIFY(part.rename(target));
        QVERIFY(part.open(QIODevice::Append));
        part.write(QByteArray(500, 'x'));
        part.close();
        // The answer is laid ready first, because the question is asked and answered inside the
        // Timer2_Timer call.
        m_f->desktop.answer(platform::MsgAnswer::No);
        splash->Timer2_Timer();
        QCOMPARE(m_f->desktop.boxes().size(), 1);
        QVERIFY(m_f->desktop.boxes().first().text.startsWith(
            "Software Updates File has been Downloaded Successfully\n"));
        // The one program is still the downloader: after No the setup has not been started. The
        // timer has stopped as well, so the question does not come back.
        QCOMPARE(m_f->desktop.startedPrograms().size(), 1);
        QVERIFY(!splash->timer2()->isActive());
    }

    // Runs the whole way with the real HttpPost: the address from the settings, the request, the
    // parsing and the panel. The server is declared before the splash and so outlives it.
    void releaseFromTheServiceShowsThePanel()
    {
        testsupport::HttpTestServer server;
        QVERIFY(server.isListening());
        server.setReply(QStringLiteral("/testapi/json.php"), {200, Release.toUtf8()});
        m_f->company.setSetting(QLatin1String(shell::ReleaseServiceKey), server.urlText(QString()));
        frmSplash splash(&m_f->main, QStringLiteral("tarvo"), &modVoucherModify::HttpPost);
        splash.Form_Load();
        QTRY_VERIFY(!splash.isChecking());
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(
            server.requests().first().target,
            QByteArray("/testapi/json.php?fetch=releasedetails&software=tarvo&version=191128"));
        QVERIFY(!panel(splash)->isHidden());
        QVERIFY(!splash.timer1()->isActive());
        QCOMPARE(text(splash, "lblTitle"), QStringLiteral("Orvanta 2020"));
    }

    void silentServiceLeavesTheSplashAnsweringUntilTheTimeOut()
    {
        testsupport::HttpTestServer server;
        server.setDefaultReply({200, "", 0, true, false});
        m_f->company.setSetting(QLatin1String(shell::ReleaseServiceKey), server.urlText(QString()));
        // One second keeps the test short; the setting has to be in place before Form_Load starts
        // the request.
        m_f->company.setSetting(QStringLiteral("Network/TimeoutSeconds"), QStringLiteral("1"));
        frmSplash splash(&m_f->main, QStringLiteral("tarvo"), &modVoucherModify::HttpPost);
        // Starts as true so that the test fails if wentOn is never emitted. The state is taken
        // inside the signal, because a look after the wait could not tell whether the check had
        // ended before the hand-over or after it.
        bool checkingWhenWentOn = true;
        connect(&splash, &frmSplash::wentOn, this,
                [&] { checkingWhenWentOn = splash.isChecking(); });
        splash.Form_Load();
        splash.show();

        // The window's thread is free while the check waits: it paints the
        // splash and runs its timers.
        bool turned = false;
        // Holds what isChecking() said at the moment the timer fired. If the check blocked the
        // thread, the timer would fire only after its end and this would stay false.
        bool checkingThen = false;
        QTimer::singleShot(20, &splash, [&] {
            turned = true;
            checkingThen = splash.isChecking();
        });
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QTRY_VERIFY(turned);
        QVERIFY(checkingThen);
        QVERIFY(!m_f->main.isVisible());

        // The time-out is no release: the hand-over follows it.
        QTRY_VERIFY_WITH_TIMEOUT(splash.hasGoneOn(), 10000);
        QVERIFY(!checkingWhenWentOn);
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(m_f->main.isVisible());
        QVERIFY(panel(splash)->isHidden());
    }

    void aClickDuringTheCheckGoesOnAtOnce()
    {
        testsupport::HttpTestServer server;
        server.setDefaultReply({200, "", 0, true, false});
        m_f->company.setSetting(QLatin1String(shell::ReleaseServiceKey), server.urlText(QString()));
        frmSplash splash(&m_f->main, QStringLiteral("tarvo"), &modVoucherModify::HttpPost);
        splash.Form_Load();
        splash.show();
        // The click must meet a request that is really under way, so the test first waits until
        // the server has received it.
        QTRY_COMPARE(server.requests().size(), 1);
        QVERIFY(splash.isChecking());

        // The 30 s time-out of the settings is far off: the click cuts the
        // request short rather than waiting for it.
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(&splash, Qt::LeftButton);
        // The click is handled before mouseClick returns, so the clock covers the cancelling too.
        // The limit of 10 s leaves room for a slow machine and still lies well below the 30 s
        // time-out.
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(splash.hasGoneOn());
        // No event loop runs between the click and this line, so the check has to be over by the
        // time the click handler returns.
        QVERIFY(!splash.isChecking());
        QVERIFY(m_f->main.isVisible());
        QVERIFY(panel(splash)->isHidden());
        QCOMPARE(m_f->screens.names().size(), 2);
    }

    // Fixes which picture wins. A picture in the package comes first, and without a row there
    // 2.jpg is used if it exists. A row with a Null picture leads to the built-in one, even with
    // 2.jpg present.
    void branding_data()
    {
        QTest::addColumn<bool>("secondJpg");
        QTest::addColumn<int>("package"); // 0 none, 1 no rows, 2 Null picture, 3 picture
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("nothing: built-in") << false << 0 << true;
        QTest::newRow("2.jpg") << true << 0 << false;
        QTest::newRow("Develop without rows: 2.jpg") << true << 1 << false;
        QTest::newRow("Null picture keeps the built-in one") << true << 2 << true;
        QTest::newRow("dealer picture") << false << 3 << false;
    }

    void branding()
    {
        QFETCH(bool, secondJpg);
        QFETCH(int, package);
        QFETCH(bool, builtIn);
        // All files have to be in place before loadSplash, as the picture is chosen during
        // Form_Load.
        if (secondJpg)
            savePicture(dbModule::ProgramPath(QStringLiteral("2.jpg")), Qt::red);
        if (package > 0) {
            platform::Database db = platform::Database::open(
                dbModule::ProgramPath(QLatin1String(dbModule::PackageFileName)),
                platform::Database::Mode::Create);
            db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Develop (SplashPicture BLOB)"));
            if (package >= 2) {
                // The column takes the bytes of an encoded JPG file, so the picture is saved to
                // disk and read back. For package 2 an empty QVariant is bound, which stores Null.
                QByteArray bytes;
                if (package == 3) {
                    const QString file = dbModule::ProgramPath(QStringLiteral("dealer.jpg"));
                    savePicture(file, Qt::green);
                    QFile read(file);
                    QVERIFY(read.open(QIODevice::ReadOnly));
                    bytes = read.readAll();
                }
                db.execute(QStringLiteral("INSERT INTO Develop (SplashPicture) VALUES (?)"),
                           {package == 3 ? QVariant(bytes) : QVariant()});
            }
            db.close();
        }
        auto splash = loadSplash({});
        QCOMPARE(splash->usesBuiltInPicture(), builtIn);
        // The choice of picture does not change the course: with no release the timer runs in
        // every row.
        QVERIFY(splash->timer1()->isActive());
    }

    // A 2.jpg that cannot be read ends the loading before the check. Although a release lies
    // ready, nothing is requested, no timer runs and the panel stays shut. No check is running, so
    // the wait in loadSplash ends at once.
    void brokenPictureStopsTheLoading()
    {
        QFile bad(dbModule::ProgramPath(QStringLiteral("2.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        // The box comes up during Form_Load, so it has to be announced before loadSplash.
        m_f->desktop.expectBox();
        auto splash = loadSplash(Release);
        QVERIFY(m_f->desktop.boxes().first().text.startsWith("Information Message No. : 481\n"));
        QVERIFY(m_requests.isEmpty());
        QVERIFY(!splash->timer1()->isActive());
        QVERIFY(panel(*splash)->isHidden());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// below the class it refers to.
ORVANTA_TEST(TestSplash)
#include "tst_splash.moc"
