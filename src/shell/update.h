#pragma once

#include <QDateTime>
#include <QString>

namespace shell {

// The software update: the download is left to our own downloader program,
// which fetches only over HTTPS and keeps the file only when it has exactly
// the size the release names; the setup starts only after the operator has
// confirmed it.

inline constexpr auto DownloaderProgram = "wexolin";

// Only an https link of a release with a known size can be downloaded.
bool CanDownload(const QString &downloadLink, double setupSize);
// Updates/<yyMMddhhmm><the link's last four characters> in the program
// folder; characters a file name cannot hold are dropped.
QString UpdateTargetPath(const QString &downloadLink, const QDateTime &now);
// Creates the Updates folder, hands link and target to the Path row and
// starts the downloader. False (with the box shown) when it cannot start.
bool StartDownload(const QString &downloadLink, const QString &targetPath, qint64 setupSize);

} // namespace shell
