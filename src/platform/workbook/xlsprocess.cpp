// Reading an `.xls` through the xlsread program: whatever the file does to
// the reading library (a crash, an endless loop, a flood of output) ends or
// stops that process, and the operator sees the damaged-workbook text.

#include "platform/workbook/builder_p.h"
#include "platform/workbook/xlswire_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

namespace platform::workbook {

namespace {

QMutex readerMutex;
XlsReader readerSettings;

QString defaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("xlsread"));
}

WorkbookError damaged()
{
    return WorkbookError(QStringLiteral("The workbook is damaged: it cannot be read."));
}

void stop(QProcess &process)
{
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

void setXlsReader(const XlsReader &reader)
{
    const QMutexLocker lock(&readerMutex);
    readerSettings = reader;
}

XlsReader xlsReader()
{
    const QMutexLocker lock(&readerMutex);
    return readerSettings;
}

Workbook readXlsInHelper(const QString &path)
{
    XlsReader reader = xlsReader();
    if (reader.program.isEmpty())
        reader.program = defaultProgram();
    if (!QFileInfo(reader.program).isExecutable())
        throw WorkbookError(QStringLiteral("The program %1 that reads .xls workbooks is missing. "
                                           "Install the program again, or save the workbook as "
                                           ".xlsx.")
                                .arg(QDir::toNativeSeparators(reader.program)));

    QProcess process;
    process.setProgram(reader.program);
    process.setArguments({QFileInfo(path).absoluteFilePath()});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(reader.timeoutMs))
        throw WorkbookError(
            QStringLiteral("The program %1 that reads .xls workbooks cannot be "
                           "started: %2")
                .arg(QDir::toNativeSeparators(reader.program), process.errorString()));

    QByteArray output;
    for (;;) {
        const qint64 left = reader.timeoutMs - clock.elapsed();
        if (left <= 0) {
            stop(process);
            throw damaged();
        }
        const bool more = process.waitForReadyRead(int(left));
        output += process.readAllStandardOutput();
        if (output.size() > reader.maxOutputBytes) {
            stop(process);
            throw WorkbookError(QStringLiteral("The workbook is too large to read."));
        }
        if (!more && process.state() == QProcess::NotRunning)
            break;
    }
    output += process.readAllStandardOutput();
    if (output.size() > reader.maxOutputBytes)
        throw WorkbookError(QStringLiteral("The workbook is too large to read."));
    // Exit code 0 carries a workbook and 1 the reader's own error text;
    // anything else, a crash above all, is the file's doing.
    if (process.exitStatus() != QProcess::NormalExit ||
        (process.exitCode() != 0 && process.exitCode() != 1))
        throw damaged();
    return xlswire::decode(output);
}

} // namespace platform::workbook
