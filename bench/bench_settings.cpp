// Backup, restore and the change of year on the kept one-year company,
// offscreen through the real screens: how long each takes and the longest
// time the window's thread went unanswered (a 10 ms heartbeat), then the
// compaction of the company list and Didaved beside a plain copy of the
// same file. Run it on a copy of the kept folder: it writes there.
#include "company/yearchange.h"
#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "keptcompany.h"
#include "platform/db/filecopy.h"
#include "settings/frmbackup.h"
#include "settings/frmrestore.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The longest gap between two beats of a 10 ms timer while `step` runs.
struct Watch
{
    // Both values are in milliseconds, ms for the whole step and longestGap for its longest
    // stretch without a beat.
    double ms = 0;
    double longestGap = 0;
};

// The timer beats only when this thread handles events, so a gap shows how long a window would not
// have reacted. A step that handles no events at all gets a gap equal to its full duration.
template <class F> Watch watch(F &&step)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start();
    step();
    // The stretch after the last beat counts too. With beats at 10 and 20 ms and a block until 320
    // ms, the loop of beats saw 10 ms at most, and this line raises the gap to 300.
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return {double(clock.nsecsElapsed()) / 1e6, double(longest) / 1e6};
}

void print(const char *what, const Watch &w)
{
    std::printf("  %-40s %9.0f ms, window unanswered at most %6.0f ms\n", what, w.ms, w.longestGap);
}

// The name is the object name of a push button that must exist in the screen, as the result is
// used unchecked. click() runs the connected slots before it returns, so watch can time them.
void click(QWidget &screen, const char *name)
{
    screen.findChild<QPushButton *>(QLatin1String(name))->click();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString dir = bench::argumentValue(args, "--dir", QStringLiteral("/var/tmp/settings-1y"));
    data::Session session;
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    testsupport::ScriptedDesktop desktop;
    // Made inside the kept folder, so backup and copies stay on the same storage. The folder and
    // its contents are removed when main returns.
    QTemporaryDir target(QDir(dir).filePath(QStringLiteral("bench-XXXXXX")));
    const qint64 size = QFileInfo(session.companyFilePath()).size();
    std::printf("company file %s: %.0f MB\n", qPrintable(session.companyFilePath()),
                double(size) / 1e6);

    QString backup;
    {
        frmBackup screen(session);
        screen.show();
        // Answers are set up before the click, because the file dialog opens and wants its answer
        // while the click is still running.
        desktop.answerFile(target.path());
        click(screen, "cmdBrowse");
        desktop.expectBox();
        print("backup through the screen", watch([&] { click(screen, "cmdCreateBackup"); }));
        // Success is judged by a backup file being there. Without one, the texts of the boxes are
        // printed as the likely reason.
        const QStringList made = QDir(target.path()).entryList({QStringLiteral("*.bk")});
        if (made.isEmpty()) {
            std::printf("no backup: %s\n", qPrintable(desktop.boxTexts().join(QLatin1Char('|'))));
            return 1;
        }
        backup = QDir(target.path()).filePath(made.first());
        std::printf("  backup file %.0f MB\n", double(QFileInfo(backup).size()) / 1e6);
    }
    {
        frmRestore screen(session);
        screen.show();
        desktop.answerFile(backup);
        click(screen, "cmdBrowse");
        // The restore asks for confirmation before it starts and reports in a further box, so both
        // have to be arranged before the click.
        desktop.answer(platform::MsgAnswer::Yes);
        desktop.expectBox();
        print("restore through the screen", watch([&] { click(screen, "cmdRestore"); }));
        std::printf("  %s\n", qPrintable(desktop.boxTexts().last()));
    }

    // The year ends one day before its anniversary: from 1 April 2027 to 31 March 2028.
    const QDate start(2027, 4, 1);
    // Stays empty when the change fails. The time is printed even then, but the count and the
    // clean-up are skipped.
    std::optional<company::Created> created;
    const Watch change = watch([&] {
        try {
            created = company::ChangeFinancialYear(session, {session.companyFolder(),
                                                             QStringLiteral("Scale Dairy"), start,
                                                             start.addYears(1).addDays(-1)});
        } catch (const company::CreationError &error) {
            std::printf("year change failed: %d %s\n", error.number(),
                        qPrintable(error.description()));
        }
    });
    print("change of year (1,000 farmers, a year)", change);
    if (created) {
        platform::Database made = platform::Database::open(
            QDir(created->folder).filePath(QLatin1String(dbModule::CompanyFileName)),
            platform::Database::Mode::ReadOnly);
        std::printf("  new year: %lld accounts carried\n",
                    made.scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toLongLong());
        // The database is closed before its folder is deleted, as an open file can block the
        // removal. Removing the new year lets the next run create it again.
        made.close();
        QDir(created->folder).removeRecursively();
    }

    // The compaction works on a closed file: a copy of the company file.
    const QString copy = QDir(target.path()).filePath(QStringLiteral("Kalvex12.mdb"));
    // The snapshot is taken while the session still has the company open; the session is closed
    // before the timings that follow.
    platform::snapshotDatabase(session.companyFilePath(), copy);
    session.close();
    const QString plain = QDir(target.path()).filePath(QStringLiteral("plain.mdb"));
    // The plain copy comes first, while the file is not yet compacted, so both steps start from
    // the same bytes and the copy time serves as the yardstick.
    print("plain copy of the file", watch([&] { platform::copyFileContents(copy, plain); }));
    print("compaction (company list, Didaved)",
          watch([&] { companyscan::CompactRepairAccessDB(copy, QString()); }));
    dbModule::CloseAll();
    return 0;
}
