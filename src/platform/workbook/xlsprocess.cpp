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

#include <algorithm>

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

Workbook readXlsInHelper(const QString &path, const ReadLimits &limits, const XlsScope &scope)
{
    XlsReader reader = xlsReader();
    if (reader.program.isEmpty())
        reader.program = defaultProgram();
    if (!QFileInfo(reader.program).isExecutable())
        throw WorkbookError(QStringLiteral("The program %1 that reads .xls workbooks is missing. "
                                           "Install the program again, or save the workbook as "
                                           ".xlsx.")
                                .arg(QDir::toNativeSeparators(reader.program)));
    const qint64 maxOutput = std::min(reader.maxOutputBytes, limits.maxTotalBytes);

    // The file comes first: what follows only narrows the reading.
    QStringList arguments{QFileInfo(path).absoluteFilePath(), QStringLiteral("--max-cell-chars"),
                          QString::number(limits.maxCellChars)};
    if (scope.activeSheetOnly)
        arguments << QStringLiteral("--active-sheet") << QStringLiteral("--last-row")
                  << QString::number(scope.lastRow);
    QProcess process;
    process.setProgram(reader.program);
    process.setArguments(arguments);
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

    // Waits in short steps, so that a cancel is seen while the program reads.
    constexpr int StepMs = 100;
    QByteArray output;
    for (;;) {
        if (limits.cancelled && limits.cancelled()) {
            stop(process);
            throw WorkbookCancelled();
        }
        const qint64 left = reader.timeoutMs - clock.elapsed();
        if (left <= 0) {
            stop(process);
            throw damaged();
        }
        const bool more = process.waitForReadyRead(int(std::min<qint64>(left, StepMs)));
        output += process.readAllStandardOutput();
        if (output.size() > maxOutput) {
            stop(process);
            throw WorkbookError(QStringLiteral("The workbook is too large to read."));
        }
        if (!more && process.state() == QProcess::NotRunning)
            break;
    }
    output += process.readAllStandardOutput();
    if (output.size() > maxOutput)
        throw WorkbookError(QStringLiteral("The workbook is too large to read."));
    // Exit code 0 carries a workbook and 1 the reader's own error text;
    // anything else, a crash above all, is the file's doing.
    if (process.exitStatus() != QProcess::NormalExit ||
        (process.exitCode() != 0 && process.exitCode() != 1))
        throw damaged();
    return xlswire::decode(output);
}

} // namespace platform::workbook
