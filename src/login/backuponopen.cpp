#include "backuponopen.h"

#include "dailybackup.h"
#include "loginbackups.h"

#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/session.h"
#include "platform/db/filecopy.h"
#include "platform/desktop/desktop.h"
#include "platform/he3/clshuffman.h"
#include "ui/background.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace login {

namespace {

const QString kExtension = QStringLiteral(".bk");

void reportError(qint64 number, const QString &description)
{
    platform::desktop::message(QStringLiteral("Error No. : ") + QString::number(number) +
                               QLatin1Char('\r') + description);
}

dailybackup::SkippedToday pastTheLimit(qint64 size)
{
    const QLocale locale;
    return dailybackup::SkippedToday(
        int(he3::OverflowNumber),
        QStringLiteral("The company file is %1 bytes, and a compressed backup holds at most %2 "
                       "bytes: no compressed backup is made today. The plain copies of the day "
                       "are still made.")
            .arg(locale.toString(size), locale.toString(he3::CompressedLimit())));
}

// The compressed copy of the snapshot, kept only when it decodes back to it.
void encodeChecked(const QString &snapshot, const QString &path, const platform::Progress &progress)
{
    platform::Progress coding = platform::part(progress, 0, 50);
    he3::encodeFile(snapshot, path, &he3::callProgress, &coding);
    platform::Progress checking = platform::part(progress, 50, 100);
    if (!he3::streamMatchesFile(path, snapshot, &he3::callProgress, &checking))
        throw He3Error(he3::ErrorNumber, QStringLiteral("clsHuffman.EncodeFile()"),
                       QStringLiteral("The coded stream does not decode to the company file"));
}

// The work behind the clerk's, on a thread of its own: the copy of the
// snapshot, its check and the day's copies made from it.
struct Running
{
    QString companyName;
    QString folderName;
    QDate today;
    // The program folder's Backup folder, and the snapshot's copy in it.
    QString root;
    QString snapshot;
    // The company file itself, which the clerk writes to meanwhile.
    QString companyFile;
    bool compressedDue = false;
    QStringList plainRoots;
    std::unique_ptr<platform::ReadSnapshot> pinned;
    std::thread worker;
    std::atomic<int> percent{0};
    std::atomic<bool> finished{false};
    // The opening stopped after all: nothing of the work is told or kept.
    std::atomic<bool> dropped{false};
    // Set while the program waits for the work: the outcome is told then.
    bool waitedFor = false;
    std::exception_ptr failure;
    std::optional<platform::DbError> plainFailure;
    QTimer *poll = nullptr;

    ~Running()
    {
        if (worker.joinable())
            worker.join();
        delete poll;
    }
};

std::unique_ptr<Running> &running()
{
    static std::unique_ptr<Running> job;
    return job;
}

std::function<void(const QString &)> &statusReport()
{
    static std::function<void(const QString &)> report;
    return report;
}

void showStatus(const QString &text)
{
    if (statusReport())
        statusReport()(text);
}

// The whole of the day's work: one snapshot of the company file gives the
// compressed copy and the plain copies still due. The engine checks the
// snapshot while they are written; none is named as the day's copy before
// the check has passed. A plain copy that fails is left in plainFailure.
void backUp(Running &job, const platform::Progress &progress)
{
    const QString &companyName = job.companyName;
    const QString &snapshot = job.snapshot;
    const QString &root = job.root;
    const QString &folderName = job.folderName;
    const QDate &today = job.today;
    const bool compressedDue = job.compressedDue;
    std::exception_ptr compressedFailure;
    // The clerk's saves meanwhile must not wait for the disk the copies keep busy.
    const platform::CheckpointsBehind folding(job.companyFile);
    try {
        if (job.pinned) {
            job.pinned->writeTo(snapshot, platform::part(progress, 0, 30));
            job.pinned.reset();
        }
        const std::shared_future<bool> sound = std::async(std::launch::async, [&snapshot] {
                                                   return dailybackup::DatabaseSound(snapshot);
                                               }).share();
        const auto confirmSound = [&] {
            if (!sound.get())
                throw data::DamagedCompany();
            if (job.dropped)
                throw platform::DbError(platform::dberr::NotOpen,
                                        QStringLiteral("The company was not opened."));
        };
        // The plain copies on other drives are written beside the compressed
        // one, on a thread of their own; the snapshot itself becomes the
        // program folder's copy once nothing reads it any more. Each is named
        // only once the check has passed.
        QStringList others = job.plainRoots;
        const bool programCopyDue = others.removeAll(root) > 0;
        const auto copyTo = [&](const QString &plainRoot, bool move) {
            try {
                CopySnapshot(snapshot, plainRoot, companyName, folderName, today, move,
                             confirmSound);
            } catch (const platform::DbError &error) {
                if (data::IsDamagedFile(error))
                    throw;
                if (!job.plainFailure)
                    job.plainFailure = error;
            }
        };
        std::future<void> plain = std::async(std::launch::async, [&] {
            for (const QString &plainRoot : others)
                copyTo(plainRoot, false);
        });
        if (compressedDue) {
            try {
                dailybackup::MakeDailyCopy(
                    root, companyName, folderName, today, kExtension,
                    [&](const QString &path, const platform::Progress &p) {
                        const qint64 size = QFileInfo(snapshot).size();
                        if (size > he3::CompressedLimit())
                            throw pastTheLimit(size);
                        encodeChecked(snapshot, path, p);
                        confirmSound();
                    },
                    platform::part(progress, 30, 100));
            } catch (const platform::DbError &error) {
                if (data::IsDamagedFile(error))
                    throw;
                // Told after the plain copies, which do not depend on it.
                compressedFailure = std::current_exception();
            } catch (const He3Error &) {
                compressedFailure = std::current_exception();
            }
        }
        plain.get();
        // The check reads the snapshot by its name: it is moved only after.
        confirmSound();
        // Nothing reads the snapshot again soon: its pages leave the memory
        // to the clerk's work.
        platform::letGoOfCachedPages(snapshot);
        if (programCopyDue)
            copyTo(root, true);
    } catch (...) {
        platform::removeWithSideFiles(snapshot);
        throw;
    }
    platform::removeWithSideFiles(snapshot);
    if (compressedFailure)
        std::rethrow_exception(compressedFailure);
}

// Tells the clerk, on the window's thread, how the finished work went.
void tellOutcome(const Running &job)
{
    if (job.dropped)
        return;
    const QString name = job.companyName;
    bool made = !job.plainFailure;
    if (job.failure) {
        made = false;
        try {
            std::rethrow_exception(job.failure);
        } catch (const platform::DbError &error) {
            if (data::IsDamagedFile(error)) {
                showStatus(QStringLiteral("The data file of %1 is damaged: no backup was made "
                                          "today")
                               .arg(name));
                platform::desktop::message(data::DamagedCompanyText(),
                                           platform::desktop::programTitle(),
                                           platform::MsgIcon::Critical);
                return;
            }
            reportError(error.number(), error.description());
        } catch (const He3Error &error) {
            reportError(error.number(), error.description());
        } catch (const std::exception &error) {
            reportError(75, QString::fromLocal8Bit(error.what()));
        }
    }
    // The box the login gives for a plain copy it cannot make.
    if (job.plainFailure)
        platform::desktop::showInfoError(job.plainFailure->number(),
                                         job.plainFailure->description());
    showStatus(made ? QStringLiteral("Today's backup of %1 is made").arg(name)
                    : QStringLiteral("Today's backup of %1 is not complete").arg(name));
}

// Ends the work that has finished and tells its outcome; the next backup
// may start from then on.
void endFinished()
{
    std::unique_ptr<Running> job = std::move(running());
    job->worker.join();
    // The timer may be the caller.
    job->poll->stop();
    job->poll->deleteLater();
    job->poll = nullptr;
    tellOutcome(*job);
}

// Starts the worker, once.
void launch(Running &work)
{
    if (work.worker.joinable() || work.finished)
        return;
    work.worker = std::thread([&work] {
        try {
            backUp(work, [&work](int percent) { work.percent = percent; });
        } catch (...) {
            work.failure = std::current_exception();
        }
        work.finished = true;
    });
}

void start(std::unique_ptr<Running> job)
{
    Running &work = *job;
    running() = std::move(job);
    work.poll = new QTimer;
    work.poll->setInterval(250);
    QObject::connect(work.poll, &QTimer::timeout, [&work] {
        if (work.waitedFor)
            return;
        if (work.finished)
            endFinished();
        else
            showStatus(QStringLiteral("Backing up %1 ... %2 %")
                           .arg(work.companyName)
                           .arg(work.percent.load()));
    });
    showStatus(QStringLiteral("Backing up %1 ...").arg(work.companyName));
    // The copy reads and writes the whole file: it starts once the opening
    // has done its own reads and the login is there, not to slow them.
    QTimer::singleShot(0, work.poll, [&work] { launch(work); });
    work.poll->start();
}

} // namespace

bool BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today)
{
    // One day's backup at a time: an earlier opening's is finished first.
    FinishBackupOnOpen();
    if (companyName.isEmpty())
        return true;
    try {
        auto job = std::make_unique<Running>();
        job->companyName = companyName;
        job->folderName = folderName;
        job->today = today;
        job->companyFile = session.companyFilePath();
        job->root = dbModule::ProgramPath(QStringLiteral("Backup"));
        job->compressedDue =
            !dailybackup::MadeToday(job->root, companyName, folderName, today, kExtension);
        job->plainRoots = PlainCopiesDue(companyName, folderName, today);
        if (!job->compressedDue && job->plainRoots.isEmpty())
            return true;
        job->snapshot = QDir(dailybackup::PrepareCompanyFolder(job->root, companyName, folderName))
                            .filePath(QStringLiteral("~snapshot.db"));
        platform::removeWithSideFiles(job->snapshot);
        // The moment the copies stand for is now, before the opening writes
        // to the file; a damaged file's first pages are read here already.
        job->pinned = std::make_unique<platform::ReadSnapshot>(session.companyFilePath());
        if (job->pinned->holdsWriters()) {
            // A file not yet in write-ahead-log mode: the opening could not
            // write to it while the snapshot is held, so the copy is taken
            // first (the opening switches the file to that mode).
            Running &work = *job;
            ui::RunInBackground(QStringLiteral("Backing up %1 ...").arg(companyName),
                                [&work](const platform::Progress &progress) {
                                    work.pinned->writeTo(work.snapshot, progress);
                                });
            job->pinned.reset();
        }
        start(std::move(job));
    } catch (const platform::DbError &error) {
        if (data::IsDamagedFile(error)) {
            platform::desktop::message(data::DamagedCompanyText(),
                                       platform::desktop::programTitle(),
                                       platform::MsgIcon::Critical);
            return false;
        }
        reportError(error.number(), error.description());
    }
    return true;
}

bool BackupOnOpenRunning()
{
    return running() && !running()->finished;
}

bool BackupOnOpenWrites(const QString &root)
{
    return running() && running()->plainRoots.contains(root);
}

void DropBackupOnOpen()
{
    if (!running())
        return;
    showStatus(QString());
    if (running()->worker.joinable())
        running()->dropped = true;
    else
        running().reset();
}

void FinishBackupOnOpen()
{
    Running *work = running().get();
    if (!work)
        return;
    if (!work->finished) {
        work->waitedFor = true;
        launch(*work);
        ui::RunInBackground(QStringLiteral("Finishing the backup of %1 ...").arg(work->companyName),
                            [work](const platform::Progress &progress) {
                                while (!work->finished) {
                                    progress(work->percent);
                                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                }
                            });
    }
    endFinished();
}

void SetBackupStatusReport(std::function<void(const QString &)> show)
{
    statusReport() = std::move(show);
}

} // namespace login
