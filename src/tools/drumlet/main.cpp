// drumlet: the program's bulk SMS sender. The screens queue their messages in
// the SMS file of the program folder and start it without arguments; it
// sends what is queued and ends.
#include "sender.h"

#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QTextStream>

namespace {

constexpr int StandardTimeoutSeconds = 30;
// A screen may start the sender again while an earlier start still sends;
// the later one waits its turn, then sends what the first left. It does not
// leave at once: the earlier run may have read the queue for the last time
// just before the later start's rows came in.
constexpr int WaitForEarlierRunMs = 10 * 60 * 1000;

int timeoutMs(const QDir &programFolder)
{
    const QSettings settings(programFolder.filePath(QStringLiteral("Orvanta.ini")),
                             QSettings::IniFormat);
    bool ok = false;
    const int seconds = settings.value(QStringLiteral("Network/TimeoutSeconds")).toInt(&ok);
    return (ok && seconds > 0 ? seconds : StandardTimeoutSeconds) * 1000;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString smsFile = programFolder.filePath(QStringLiteral("SMS.mdb"));
    if (!QFileInfo::exists(smsFile)) {
        err << "drumlet: there is no SMS file in " << programFolder.path() << '\n';
        return 1;
    }
    QLockFile lock(drumlet::lockFilePath(smsFile));
    // A run may send for longer than Qt's default stale time; its lock is
    // taken over only once its process is gone.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(WaitForEarlierRunMs)) {
        err << "drumlet: another run is still sending\n";
        return 1;
    }
    try {
        const drumlet::Outcome outcome = drumlet::sendQueue(smsFile, timeoutMs(programFolder));
        if (!outcome.stoppedBecause.isEmpty()) {
            err << "drumlet: stopped: " << outcome.stoppedBecause << "; " << outcome.left
                << " message(s) stay queued\n";
            return 1;
        }
        return 0;
    } catch (const platform::DbError &error) {
        err << "drumlet: " << error.description() << '\n';
        return 1;
    }
}
