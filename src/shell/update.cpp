/*
 * Takes an offered release from its link to a running downloader. CanDownload screens the link and
 * the size, UpdateTargetPath picks the file to write, and StartDownload records link and target in
 * the company list database before it launches a separate program with them. No download happens
 * here.
 */
#include "update.h"

#include "data/dbmodule.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace desktop = platform::desktop;

namespace shell {

namespace {

// Drops control characters (codes below 32) and the nine characters Windows refuses in file names:
// "/a.b" becomes "a.b", and a text of refused characters alone becomes empty.
QString fileNameSafe(QString text)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString kept;
    for (const QChar c : text) {
        if (c.unicode() >= 32 && !refused.contains(c))
            kept += c;
    }
    return kept;
}

void reportOldDownloader()
{
    desktop::message(
        QStringLiteral("Wexolin.exe File is out of date\nDownload and install complete "
                       "setup from our website to update this file"),
        QStringLiteral("Update Wexolin.exe File Also"), platform::MsgIcon::Information);
}

} // namespace

bool CanDownload(const QString &downloadLink, double setupSize)
{
    // Strict mode makes a malformed link invalid, where the default mode would try to repair it.
    const QUrl url(downloadLink, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           setupSize >= 1;
}

QString UpdateTargetPath(const QString &downloadLink, const QDateTime &now)
{
    const QString name =
        now.toString(QStringLiteral("yyMMddhhmm")) + fileNameSafe(downloadLink.right(4));
    return QDir(dbModule::ProgramPath(QStringLiteral("Updates"))).filePath(name);
}

bool StartDownload(const QString &downloadLink, const QString &targetPath, qint64 setupSize)
{
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    const QString downloader = dbModule::ProgramPath(QLatin1String(DownloaderProgram));
    // Checked before the database is touched, so without a runnable downloader the Path row keeps
    // its old values.
    if (!QFileInfo(downloader).isExecutable()) {
        reportOldDownloader();
        return false;
    }
    try {
        if (!dbModule::OpenCompanyListDb())
            return false;
        dbModule::CompanyListConnection().execute(
            QStringLiteral("UPDATE Path SET OM1 = ?, OM2 = ?"), {downloadLink, targetPath});
    } catch (const platform::DbError &error) {
        desktop::showInformationError(error.number(), error.description());
        return false;
    }
    return desktop::startProgram(downloader, {downloadLink, targetPath, QString::number(setupSize)},
                                 dbModule::ProgramFolder(), true);
}

} // namespace shell
