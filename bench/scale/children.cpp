// The runs that need the program's own windows, each in a process of its
// own so that its peak memory is its own: the start up to the company list,
// and opening the company up to the login taking a password and on until the
// day's backup behind it is done.

#include "scale.h"

#include "app/screenregistry.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "data/sms.h"
#include "entry.h"
#include "login/backuponopen.h"
#include "platform/desktop/desktop.h"
#include "shell/mdimain.h"
#include "shell/splash.h"
#include "startup/submain.h"
#include "ui/screens.h"
#include "ui/trap.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace scale {

namespace {

// One stream for the whole process, so all output shares a buffer and keeps its order. Lines wait
// in that buffer until a flush.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Answers every box with its first button and tells the parent what it said.
class AnsweringDesktop : public platform::DesktopBackend
{
public:
    // The object is the desktop for as long as it lives. Both runs declare it before the session
    // and the main window, so it is destroyed after them and still answers a box raised while they
    // close.
    AnsweringDesktop() { platform::desktop::setBackend(this); }
    ~AnsweringDesktop() override { platform::desktop::setBackend(nullptr); }

    platform::MsgAnswer messageBox(const platform::MessageBoxRequest &request) override
    {
        // Line breaks become spaces so that a box stays one line of output, in keeping with the
        // one-line results around it.
        out() << "box "
              << QString(request.text)
                     .replace(QLatin1Char('\r'), QLatin1Char(' '))
                     .replace(QLatin1Char('\n'), QLatin1Char(' '))
              << '\n'
              << Qt::flush;
        // The answers keep an unattended run moving: Yes to go on, and Cancel or Ignore where a
        // retry might bring the same box back without end.
        switch (request.buttons) {
        case platform::MsgButtons::YesNo:
        case platform::MsgButtons::YesNoCancel:
            return platform::MsgAnswer::Yes;
        case platform::MsgButtons::RetryCancel:
            return platform::MsgAnswer::Cancel;
        case platform::MsgButtons::AbortRetryIgnore:
            return platform::MsgAnswer::Ignore;
        default:
            return platform::MsgAnswer::Ok;
        }
    }
    std::optional<QString> inputBox(const platform::InputBoxRequest &request) override
    {
        out() << "box input: " << request.prompt << '\n';
        return std::nullopt;
    }
    QString fileDialog(const platform::FileDialogRequest &request) override
    {
        out() << "box file dialog: " << request.title << '\n';
        return {};
    }
    // Links and programs are refused, so a run starts nothing outside itself.
    bool openUrl(const QUrl &) override { return false; }
    bool startProgram(const QString &, const QStringList &, const QString &, bool) override
    {
        return false;
    }
};

// A screen may exist before it is shown, so being visible is part of the test. Null means not on
// screen yet, and the polling timers simply try again.
QWidget *visibleScreen(const char *name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Peak resident memory of this process, in kB.
qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel's line reads like "VmHWM:   51200 kB". Cutting six characters and trimming leaves
    // the number first, here 51200. Without such a line the result is -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The longest time the window's thread went without running its timers.
class Heartbeat
{
public:
    // The timer fires every 10 ms, so a thread that is never held up still shows a gap of about 10
    // ms. Read the results against that floor.
    Heartbeat()
    {
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    }
    // Clears the earlier result, so one object can measure the opening first and the backup
    // afterwards.
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    // Also called by hand when a phase ends: a gap still running is not in the longest time until
    // a beat closes it.
    void beat()
    {
        const double now = ms(m_clock);
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
    }
    double longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

} // namespace

// Times count from the moment passed in, in milliseconds since the epoch, so they include what
// went by before this function was entered.
int runStartChild(const Settings &settings, qint64 startedAtMs)
{
    // QApplication keeps references to argc and argv, so both must live as long as it does. The
    // name is an array because argv needs writable characters.
    int argc = 1;
    char name[] = "orvanta";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    dbModule::SetProgramFolder(settings.dir);
    AnsweringDesktop desktop;

    // As main() starts the program.
    data::Session session;
    ui::InstallErrorBoxes();
    RegisterAllScreens(session);
    MdiMain main(session);
    std::unique_ptr<frmSplash> splash;
    qint64 splashAt = -1;
    // The splash is made inside the start routine, before the event loop runs. repaint() draws it
    // at once where update() would wait for the loop, so the time is taken after it has been
    // painted.
    const bool started = SubMain::Main([&] {
        splash =
            std::make_unique<frmSplash>(&main, SubMain::SoftwareId(), &modVoucherModify::HttpPost);
        splash->Form_Load();
        splash->show();
        splash->repaint();
        splashAt = QDateTime::currentMSecsSinceEpoch() - startedAtMs;
    });
    if (!started) {
        out() << "error the start routine ended\n";
        return 1;
    }
    // The list is watched for from outside every 2 ms, so list_ms can be late by about that much.
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!visibleScreen("frmCompanyMaster"))
            return;
        poll.stop();
        out() << "splash_ms " << splashAt << '\n'
              << "list_ms " << QDateTime::currentMSecsSinceEpoch() - startedAtMs << '\n'
              << Qt::flush;
        QApplication::exit(0);
    });
    poll.start();
    // Ends a start that never reaches the list, with exit code 1.
    QTimer::singleShot(120000, [] {
        out() << "error no company list within 120 s\n";
        QApplication::exit(1);
    });
    const int result = QApplication::exec();
    // The splash was given a pointer to the main window and goes first, then the session, then the
    // remaining databases.
    splash.reset();
    session.close();
    dbModule::CloseAll();
    return result;
}

// Runs as a chain of timers: after 300 ms the first company is chosen and Enter sent, poll waits
// for a usable login, and behind then saves entries until the backup is over. Their lambdas hold
// this function's locals by reference, which works because the event loop runs inside it.
int runOpenChild(const Settings &settings)
{
    int argc = 1;
    char name[] = "orvanta";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    dbModule::SetProgramFolder(settings.dir);
    AnsweringDesktop desktop;

    data::Session session;
    ui::InstallErrorBoxes();
    RegisterAllScreens(session);
    MdiMain main(session);
    main.Show();
    screens::open(QLatin1String(screens::frmCompanyMaster));

    Heartbeat heartbeat;
    QElapsedTimer clock;
    double pressedAt = 0;
    QTimer behind;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *login = visibleScreen("frmLogin");
        // A visible login is not enough: it must be enabled, with no modal window in front and a
        // password box that takes input. Until then the next tick looks again.
        if (!login || !login->isEnabled() || QApplication::activeModalWidget())
            return;
        auto *password = login->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        if (!password || !password->isEnabled() || !password->isVisible())
            return;
        const double readyAt = ms(clock);
        // Closes the gap still open, since opening the company may have held the thread until just
        // now.
        heartbeat.beat();
        poll.stop();
        out() << "open_ms " << QString::number(readyAt - pressedAt, 'f', 1) << '\n'
              << "longest_gap_ms " << QString::number(heartbeat.longest(), 'f', 1) << '\n'
              << Qt::flush;
        behind.start();
    });

    // Once the login takes the password the day's backup goes on behind:
    // the clerk saves milk entries one after the other meanwhile, each in a
    // turn of the window's thread, until the last copy is written.
    platform::Database clerk;
    std::unique_ptr<EntryRun> entries;
    QList<Farmer> farmers;
    QList<double> entryTimes;
    qsizetype nextFarmer = 0;
    // A zero interval fires whenever the loop has no events waiting, so other work of the window
    // gets its turn between two entries.
    behind.setInterval(0);
    QObject::connect(&behind, &QTimer::timeout, [&] {
        // The first turn opens a connection of its own for the entries. The heartbeat restarts
        // last, so neither this preparation nor the opening of the company counts in the backup's
        // gap.
        if (!entries) {
            clerk = platform::Database::open(companyFile(settings));
            farmers = scale::farmers(clerk);
            entries = std::make_unique<EntryRun>(clerk);
            heartbeat.start();
        }
        if (login::BackupOnOpenRunning() && !farmers.isEmpty()) {
            // Turns the list so that another farmer leads each time, and begins again after the
            // last. With three farmers the orders are 1 2 3, then 2 3 1, then 3 1 2.
            const qsizetype k = nextFarmer++ % farmers.size();
            entryTimes << entries
                              ->run(farmers.mid(k) + farmers.mid(0, k), 1, false,
                                    QDate::currentDate())
                              .total;
            return;
        }
        behind.stop();
        // The last entry's turn counts too, though no beat came after it.
        heartbeat.beat();
        // The time counts from the Enter key, not from the login. If the backup was over before
        // the first turn there are no entries, and both entry times are printed as 0.
        out() << "last_copy_ms " << QString::number(ms(clock) - pressedAt, 'f', 1) << '\n'
              << "backup_gap_ms " << QString::number(heartbeat.longest(), 'f', 1) << '\n'
              << "backup_entries " << entryTimes.size() << '\n'
              << "backup_entry_max_ms "
              << QString::number(entryTimes.isEmpty() ? 0 : percentile(entryTimes, 100), 'f', 1)
              << '\n'
              << "backup_entry_p95_ms "
              << QString::number(entryTimes.isEmpty() ? 0 : percentile(entryTimes, 95), 'f', 2)
              << '\n'
              << "peak_kb " << peakMemoryKb() << '\n'
              << Qt::flush;
        // The entry run was built on the clerk's connection, so it goes before that connection is
        // closed.
        entries.reset();
        clerk.close();
        login::FinishBackupOnOpen();
        QApplication::exit(0);
    });

    // The list settles first; then the company is chosen and Enter pressed.
    QTimer::singleShot(300, [&] {
        QWidget *list = visibleScreen("frmCompanyMaster");
        auto *lv1 = list ? list->findChild<QTreeWidget *>(QStringLiteral("LV1")) : nullptr;
        if (!lv1 || lv1->topLevelItemCount() == 0) {
            out() << "error no company in the list\n";
            QApplication::exit(1);
            return;
        }
        lv1->setCurrentItem(lv1->topLevelItem(0));
        lv1->setFocus();
        // Clock, heartbeat and poll all start before the key is sent, so the opening is covered
        // from its first moment.
        clock.start();
        heartbeat.start();
        poll.start();
        // Enter goes out in a later turn of the loop, and its time is noted just before. sendEvent
        // handles the key before it returns, so work done in the key handler holds the thread and
        // shows up as a gap.
        QTimer::singleShot(0, lv1, [lv1, &clock, &pressedAt] {
            pressedAt = ms(clock);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(lv1, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(lv1, &release);
        });
    });
    // The limit covers the whole run, from the list through the login to the end of the backup.
    QTimer::singleShot(900000, [] {
        out() << "error no login within 15 minutes\n";
        QApplication::exit(1);
    });
    const int result = QApplication::exec();
    session.close();
    dbModule::CloseAll();
    return result;
}

} // namespace scale
