// Times the HE3 coder file to file on a company data file next to zstd -1,
// zstd -d and gzip -1 (when they are on the PATH), best of a few runs, and
// prints one table: seconds, MB/s, output size, the HE3/zstd time ratio and
// the peak memory of the HE3 steps.
//
//   bench_he3 [--runs N] [--size MB] [--keep PATH | FILE]
//
// Without a file it builds a company file of about 200 MB (a season of milk
// lines and their postings) in a temporary folder; --keep PATH builds it
// there once and reuses it. Each HE3 step runs in a child process of its
// own (bench_he3 --child encode|decode SOURCE DEST), which times the call
// and reports its peak memory, so the figures are those of the coder alone.
#include "data/schema.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/he3/clshuffman.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>

namespace {

void fillCompany(const QString &path, qint64 targetBytes)
{
    std::printf("building a company file of %.0f MB at %s ...\n", targetBytes / 1e6,
                qPrintable(path));
    std::fflush(stdout);
    schema::createFile(path, schema::DataFile::Company);
    platform::Database db = platform::Database::open(path);
    // The seed is fixed, so the same draws come in the same order on each build. Adding, dropping
    // or reordering a draw in the loop changes the data from there on, and with it the sizes and
    // times to compare against.
    QRandomGenerator random(2024);
    const QDate start(2025, 4, 1);
    qint64 id = 0;
    // The size is looked at only between batches of 20,000 vouchers, so the file ends at or
    // somewhat above the target. The id runs on across the batches, which keeps the voucher
    // numbers unique and the days moving forward.
    while (QFileInfo(path).size() < targetBytes) {
        platform::WriteTransaction tx(db);
        platform::Statement line = db.prepare(QStringLiteral(
            "INSERT INTO Transaction1 (VoucherID, Date, VchNo, TransactionType, AccountID,"
            " PartyCode, AccountName, Shift, milktype, Qty, FatPercentage, SNFPercentage,"
            " FatKG, SNFKg, MilkRate, Subtotal) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        platform::Statement post = db.prepare(QStringLiteral(
            "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, PartyCode, DC,"
            " Amount, ShortNarration) VALUES (?,?,?,?,?,?,?,?,?)"));
        for (int i = 0; i < 20000; ++i, ++id) {
            const int farmer = 1 + int(random.bounded(400));
            const QString name = QStringLiteral("Farmer %1 Kumar").arg(farmer);
            // Each day has 800 vouchers, 400 to a shift, numbered from 1 in each shift. Id 500
            // falls on 1 April 2025 in the evening as number 101; id 1000 falls on 2 April in the
            // morning as number 201.
            const QString day = start.addDays(id / 800).toString(Qt::ISODate);
            // The quantity runs from 2.0 to 16.9 and the fat from 3.0 to 7.9, in steps of a tenth.
            // A quantity of 10 with fat 6 is Buffalo milk at a rate of 54: 0.6 of fat, 0.85 of SNF
            // and a subtotal of 540.
            const double qty = 2 + random.bounded(150) / 10.0;
            const double fat = 3 + random.bounded(50) / 10.0;
            const double rate = 30 + fat * 4;
            const QString shift =
                (id / 400) % 2 ? QStringLiteral("Evening") : QStringLiteral("Morning");
            line.execute({id, day, id % 400 + 1, QStringLiteral("Milk Purchase"), farmer, farmer,
                          name, shift, fat > 5 ? QStringLiteral("Buffalo") : QStringLiteral("Cow"),
                          qty, fat, 8.5, qty * fat / 100, qty * 8.5 / 100, rate, qty * rate});
            // The posting carries the id, day, farmer and amount of the milk line, so the two
            // tables repeat much of each other's data.
            post.execute({id, day, QStringLiteral("Milk Purchase"), farmer, name, farmer,
                          QStringLiteral("C"), qty * rate, QStringLiteral("Milk")});
        }
        tx.commit();
    }
    db.close();
}

// The child: one HE3 step; prints its seconds and peak memory (KB).
int runChild(const QString &step, const QString &source, const QString &dest)
{
    QElapsedTimer timer;
    timer.start();
    if (step == QLatin1String("encode"))
        he3::encodeFile(source, dest);
    else if (step == QLatin1String("decode"))
        he3::decodeFile(source, dest);
    else if (step != QLatin1String("idle"))
        throw std::invalid_argument("unknown step");
    const double seconds = timer.nsecsElapsed() / 1e9;
    long peakKb = 0;
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakKb = usage.ru_maxrss;
#endif
    // runHe3 reads this line back and expects exactly two fields with one space between them, so
    // the child must print nothing else to standard output. Where there is no getrusage the peak
    // stays 0.
    std::printf("%.6f %ld\n", seconds, peakKb);
    return 0;
}

// A peak of 0 means that it was not measured, as for the outside tools; printRow goes by that when
// it fills the last two columns.
struct Timing
{
    double seconds = 1e9;
    long peakKb = 0;
};

// One run of a program; its seconds, measured around the process.
std::optional<double> runTool(const QString &program, const QStringList &args,
                              const QString &stdoutFile = QString())
{
    QProcess process;
    // Sends the output straight to the file, for a tool that writes its result to standard output.
    // It does not pass through this process, so it adds neither copying time nor memory here.
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    // -1 waits without limit, where the default would give up after 30 seconds on a large file. A
    // program that cannot be started also ends up in this branch.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        return std::nullopt;
    }
    return timer.nsecsElapsed() / 1e9;
}

// One run of an HE3 step in a child process.
std::optional<Timing> runHe3(const QString &step, const QString &source, const QString &dest)
{
    QProcess process;
    // The bench starts its own executable again, because peak memory is counted per process and
    // never falls: in one process, a later step would show the peak of an earlier one.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), step, source, dest});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "HE3 %s failed: %s\n", qPrintable(step),
                     qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        return std::nullopt;
    }
    const QStringList fields = QString::fromLatin1(process.readAllStandardOutput()).split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    // The second field still ends in the line break, so it is trimmed before it is read as a
    // number.
    return Timing{fields.at(0).toDouble(), fields.at(1).trimmed().toLong()};
}

// Compares sizes first, then contents 1 MiB at a time, so that large files are never held whole in
// memory.
bool sameFiles(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

// `timing` is empty when the tool is not installed or none of its runs succeeded; the row then
// prints as a dash.
struct Row
{
    QString name;
    std::optional<Timing> timing;
    qint64 outputBytes = 0;
};

void printRow(const Row &row, qint64 inputBytes, const std::optional<Timing> &zstd)
{
    if (!row.timing) {
        std::printf("%-12s %9s\n", qPrintable(row.name), "-");
        return;
    }
    const Timing &t = *row.timing;
    // The speed is taken on the uncompressed size for coding and decoding alike, so the two can be
    // compared: 200 MB in 0.5 seconds is 400 MB/s either way.
    std::printf("%-12s %9.3f %9.0f %11.1f", qPrintable(row.name), t.seconds,
                inputBytes / 1e6 / t.seconds, row.outputBytes / 1e6);
    // A ratio above 1 means HE3 took longer: 0.75 seconds against 0.5 for zstd prints 1.50x.
    // Without a zstd time the ratio column is left blank but keeps its width, so the peak stays
    // under its heading.
    if (zstd && row.timing->peakKb > 0)
        std::printf(" %10.2fx %9.1f", t.seconds / zstd->seconds, t.peakKb / 1024.0);
    else if (row.timing->peakKb > 0)
        std::printf(" %11s %9.1f", "", t.peakKb / 1024.0);
    std::printf("\n");
}

int runBench(const QStringList &args)
{
    int runs = 3;
    qint64 sizeMb = 200;
    QString keep;
    QString file;
    // An option given last without its value matches none of the first branches and ends in the
    // usage text. A value that is not a number reads as 0 and is raised to 1. Of several plain
    // arguments the last one counts.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args.at(++i).toInt());
        else if (a == QLatin1String("--size") && i + 1 < args.size())
            sizeMb = std::max<qint64>(1, args.at(++i).toLongLong());
        else if (a == QLatin1String("--keep") && i + 1 < args.size())
            keep = args.at(++i);
        else if (!a.startsWith(QLatin1String("--")))
            file = a;
        else {
            std::fprintf(stderr, "usage: bench_he3 [--runs N] [--size MB] [--keep PATH | FILE]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    QString sample = file;
    // A file named on the command line wins over --keep. A kept file is built only when it does
    // not exist yet, so --size has no effect on one that is already there.
    if (sample.isEmpty()) {
        sample = keep.isEmpty() ? dir.filePath(QStringLiteral("Kalvex12.mdb")) : keep;
        if (!QFileInfo::exists(sample))
            fillCompany(sample, sizeMb * 1000 * 1000);
    }
    const qint64 inputBytes = QFileInfo(sample).size();
    // Also turns away a folder, which would pass a test for mere existence.
    if (!QFileInfo(sample).isFile()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(sample));
        return 1;
    }
    // All results go to the temporary folder, which is removed with its contents when this
    // function returns. Each run writes over the files of the run before.
    const QString he3File = dir.filePath(QStringLiteral("sample.he3"));
    const QString he3Back = dir.filePath(QStringLiteral("sample.he3.out"));
    const QString zstdFile = dir.filePath(QStringLiteral("sample.zst"));
    const QString zstdBack = dir.filePath(QStringLiteral("sample.zst.out"));
    const QString gzipFile = dir.filePath(QStringLiteral("sample.gz"));
    // An empty path means that the tool is not on the PATH; its steps are then skipped.
    const QString zstd = QStandardPaths::findExecutable(QStringLiteral("zstd"));
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));

    Row he3Encode{QStringLiteral("HE3 encode"), std::nullopt, 0};
    Row he3Decode{QStringLiteral("HE3 decode"), std::nullopt, 0};
    Row zstdEncode{QStringLiteral("zstd -1"), std::nullopt, 0};
    Row zstdDecode{QStringLiteral("zstd -d"), std::nullopt, 0};
    Row gzipEncode{QStringLiteral("gzip -1"), std::nullopt, 0};
    // Keeps the shortest time and the highest peak, which may come from different runs: 0.52 s
    // with 40,000 KB followed by 0.50 s with 38,000 KB leaves 0.50 s and 40,000 KB. Returns false
    // for a failed run and leaves the row as it was.
    const auto keepBest = [](Row &row, std::optional<Timing> t) {
        if (!t)
            return false;
        if (!row.timing || t->seconds < row.timing->seconds)
            row.timing =
                Timing{t->seconds, std::max(t->peakKb, row.timing ? row.timing->peakKb : 0)};
        else
            row.timing->peakKb = std::max(row.timing->peakKb, t->peakKb);
        return true;
    };
    const auto tool = [](std::optional<double> s) -> std::optional<Timing> {
        if (!s)
            return std::nullopt;
        return Timing{*s, 0};
    };
    // The steps take turns, so that a change in the machine's load falls on
    // all of them alike.
    for (int run = 0; run < runs; ++run) {
        // A failed HE3 step ends the bench, while a failed run of zstd or gzip is only reported
        // and passed over.
        if (!keepBest(he3Encode, runHe3(QStringLiteral("encode"), sample, he3File)))
            return 1;
        // -f lets zstd write over the output of the run before, which it would otherwise refuse or
        // ask about.
        if (!zstd.isEmpty())
            keepBest(zstdEncode, tool(runTool(zstd, {QStringLiteral("-1"), QStringLiteral("-q"),
                                                     QStringLiteral("-f"), sample,
                                                     QStringLiteral("-o"), zstdFile})));
        // -c matters here: without it gzip replaces its input with the packed file, and the sample
        // would be gone for the next step.
        if (!gzip.isEmpty())
            keepBest(gzipEncode,
                     tool(runTool(gzip, {QStringLiteral("-1"), QStringLiteral("-c"), sample},
                                  gzipFile)));
        if (!keepBest(he3Decode, runHe3(QStringLiteral("decode"), he3File, he3Back)))
            return 1;
        // Decoding needs a packed file, so it waits until at least one zstd encode has succeeded.
        if (!zstd.isEmpty() && zstdEncode.timing)
            keepBest(zstdDecode, tool(runTool(zstd, {QStringLiteral("-d"), QStringLiteral("-q"),
                                                     QStringLiteral("-f"), zstdFile,
                                                     QStringLiteral("-o"), zstdBack})));
    }
    // The idle child opens neither path, so the decoded file from the last run is still there for
    // the comparison that follows.
    const std::optional<Timing> idle = runHe3(QStringLiteral("idle"), sample, he3Back);
    // Checked before anything is printed, so a coder that loses data gets no table of figures. It
    // covers the output of the last run.
    if (!sameFiles(sample, he3Back)) {
        std::fprintf(stderr, "HE3 round trip failed: the decoded file differs\n");
        return 1;
    }
    he3Encode.outputBytes = QFileInfo(he3File).size();
    he3Decode.outputBytes = QFileInfo(he3Back).size();
    zstdEncode.outputBytes = QFileInfo(zstdFile).size();
    zstdDecode.outputBytes = QFileInfo(zstdBack).size();
    gzipEncode.outputBytes = QFileInfo(gzipFile).size();

    std::printf("file %s: %.1f MB; best of %d runs, file to file\n", qPrintable(sample),
                inputBytes / 1e6, runs);
    std::printf("%-12s %9s %9s %11s %11s %9s\n", "step", "seconds", "MB/s", "output MB", "HE3/zstd",
                "peak MB");
    // Each HE3 step is set against the zstd step in the same direction. The other rows get no
    // reference, and so no ratio.
    printRow(he3Encode, inputBytes, zstdEncode.timing);
    printRow(zstdEncode, inputBytes, std::nullopt);
    printRow(gzipEncode, inputBytes, std::nullopt);
    printRow(he3Decode, inputBytes, zstdDecode.timing);
    printRow(zstdDecode, inputBytes, std::nullopt);
    std::printf("(MB/s of the uncompressed size; HE3 steps timed inside their process, the "
                "tools around theirs; a child that codes nothing peaks at %.1f MB)\n",
                idle ? idle->peakKb / 1024.0 : 0.0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        // Only exactly four arguments starting with --child select the child role, the form in
        // which runHe3 starts it. What a failing child writes to standard error below is shown by
        // the parent in its own message.
        if (args.size() == 4 && args.first() == QLatin1String("--child"))
            return runChild(args.at(1), args.at(2), args.at(3));
        return runBench(args);
    } catch (const He3Error &error) {
        std::fprintf(stderr, "HE3 error %lld: %s\n", static_cast<long long>(error.number()),
                     qPrintable(error.description()));
    } catch (const platform::DbError &error) {
        std::fprintf(stderr, "data file error %lld: %s\n", static_cast<long long>(error.number()),
                     qPrintable(error.description()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    return 1;
}
