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

// The program set up to read, or the one beside this program; throws when
// it is not there.
XlsReader readerInUse()
{
    XlsReader reader = xlsReader();
    if (reader.program.isEmpty())
        reader.program = defaultProgram();
    if (!QFileInfo(reader.program).isExecutable())
        throw WorkbookError(QStringLiteral("The program %1 that reads .xls workbooks is missing. "
                                           "Install the program again, or save the workbook as "
                                           ".xlsx.")
                                .arg(QDir::toNativeSeparators(reader.program)));
    return reader;
}

void startReading(QProcess &process, const XlsReader &reader, const QString &path,
                  const ReadLimits &limits, const XlsScope &scope)
{
    // The file comes first: what follows only narrows the reading.
    QStringList arguments{QFileInfo(path).absoluteFilePath(), QStringLiteral("--max-cell-chars"),
                          QString::number(limits.maxCellChars)};
    if (scope.activeSheetOnly)
        arguments << QStringLiteral("--active-sheet") << QStringLiteral("--last-row")
                  << QString::number(scope.lastRow);
    process.setProgram(reader.program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(reader.timeoutMs))
        throw WorkbookError(
            QStringLiteral("The program %1 that reads .xls workbooks cannot be "
                           "started: %2")
                .arg(QDir::toNativeSeparators(reader.program), process.errorString()));
}

// What the program writes until it ends. Waits in short steps, so that a
// cancel is seen while the program reads; stops it at a cancel, past its
// time or past maxOutput bytes.
QByteArray readOutput(QProcess &process, const XlsReader &reader, const ReadLimits &limits,
                      qint64 maxOutput, const QElapsedTimer &clock)
{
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
            return output;
    }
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
    const XlsReader reader = readerInUse();
    const qint64 maxOutput = std::min(reader.maxOutputBytes, limits.maxTotalBytes);
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    startReading(process, reader, path, limits, scope);
    QByteArray output = readOutput(process, reader, limits, maxOutput, clock);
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
