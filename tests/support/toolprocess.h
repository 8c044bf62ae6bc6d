#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace testsupport {

// The bytes of a file, empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies one of the small programs built beside Orvanta into folder, starts
// it there offscreen and tells whether it is still running after its
// opening, waiting for the clerk; it is ended then.
inline bool StaysUpInFolder(const QString &program, const QString &folder)
{
    const QString exe = QDir(folder).filePath(QFileInfo(program).fileName());
    if (!QFile::copy(program, exe))
        return false;
    QFile::setPermissions(exe, QFile::permissions(program));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(exe, {});
    if (!process.waitForStarted(5000))
        return false;
    const bool up = !process.waitForFinished(1500) && process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    return up;
}

} // namespace testsupport
