// The scale benchmark: a big centre (1,000 farmers, two shifts, years of
// milk lines) in a kept folder, and one table of the figures that decide
// whether the program stays quick on it. See bench/README.md.

#include "scale/cashtopup.h"
#include "scale/entry.h"
#include "scale/itemtopup.h"
#include "scale/milksaletopup.h"
#include "scale/scale.h"

#include "data/balances.h"
#include "data/dbmodule.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/he3/clshuffman.h"
#include "support/queryplans.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

using platform::Database;
using scale::Figure;

namespace {

// A single stream serves all report lines. It is built on first use and buffers its text, so a
// line can reach the terminal later than text written to stderr, unless the stream is flushed.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The 'f' format keeps large and small figures out of exponent notation, so fixed(12.34) gives
// "12.3" and fixed(0.5, 2) gives "0.50".
QString fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

QString met(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

// Counts in units of 1024 * 1024 bytes, so 5,242,880 bytes print as "5.0 MB".
QString megabytes(qint64 bytes)
{
    return fixed(double(bytes) / (1024.0 * 1024.0), 1) + QStringLiteral(" MB");
}

// The text goes to stderr to keep stdout for the report. The result 2 becomes the exit code and
// tells a wrong command line from a failed run, which ends with 1.
int usage()
{
    QTextStream(stderr)
        << "usage: bench_scale --dir PATH [--farmers N] [--days D] [--entries N]\n"
           "                   [--no-he3] [--no-screens] [--backup-only]\n"
           "  --dir      kept folder of the filled company (filled once, reused after)\n"
           "  --farmers  farmers of the centre (1000)\n"
           "  --days     days of milk entries: 365 for one year, 1826 for five (365)\n"
           "  --entries  milk entries timed per case (200)\n"
           "  --backup-only  only the open with both backups due, beside the floor\n";
    return 2;
}

// ---- the child processes -------------------------------------------------

struct ChildAnswer
{
    // Values are kept as text under the first word of their line, and the caller converts them.
    // Message texts go to boxes in the order they arrived. An empty error is what callers take as
    // success.
    QMap<QString, QString> values;
    QStringList boxes;
    QString error;
};

// Starts this same executable again with the given arguments, waits for it and turns its stdout
// into an answer. Each output line is a key, a space and a value: "open_ms 1200" is stored as
// values["open_ms"] = "1200". It needs the application object of main, since applicationFilePath
// depends on it.
ChildAnswer runChild(const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a platform chosen by the caller the child's windows are drawn offscreen, so the run
    // needs no display. A value already in the environment wins, which allows watching the
    // screens.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The child's stderr goes straight to ours. Its stdout stays separate because it is read below
    // as key and value lines.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args = arguments;
    // The launch time is taken just before the process starts, so it comes ahead of process
    // creation and library loading. It is wall-clock time since the epoch because the reading has
    // to mean the same in another process, which a QElapsedTimer does not offer.
    if (args.contains(QStringLiteral("start")))
        args << QStringLiteral("--started-at")
             << QString::number(QDateTime::currentMSecsSinceEpoch());
    child.start(QCoreApplication::applicationFilePath(), args);
    ChildAnswer answer;
    // The wait has no time limit, as filling and opening a big company may take long. A child that
    // could not start or that crashed gets a general error text; the output is still read
    // afterwards, so an "error" line of its own replaces that text.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        answer.error = QStringLiteral("the child process failed");
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Only the first space divides the line, so a value may contain spaces: "box Backup done"
        // gives the text "Backup done". Boxes add up, while a repeated key keeps its last value.
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1);
        if (key == QLatin1String("box"))
            answer.boxes << value;
        else if (key == QLatin1String("error"))
            answer.error = value;
        else
            answer.values.insert(key, value);
    }
    return answer;
}

// Removes today's daily copies (at opening and at login, in the program
// folder's Backup and in the backup folder's AutoBKP), so they are due.
int removeTodaysCopies(const QString &dir)
{
    // Day and month with two digits each, so 5 March gives "05-03". The file name must contain it
    // with an underscore in front, as in "_05-03".
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM"));
    int removed = 0;
    for (const QString &root : {QDir(dir).filePath(QStringLiteral("Backup")),
                                QDir(dir).filePath(QStringLiteral("backup-path/AutoBKP"))}) {
        // The search goes down through subfolders and takes plain files only. A root that does not
        // exist yields no files, so a company without copies gives 0.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The removal is part of the condition, so a matching file that cannot be deleted is
            // not counted.
            if (QFileInfo(file).fileName().contains(QLatin1Char('_') + today) &&
                QFile::remove(file))
                ++removed;
        }
    }
    return removed;
}

// Runs the start child and adds two rows, or one row with the error text and "no" when the child
// failed. Only the splash time is judged against a limit; the company list has dashes for target
// and result.
void startFigures(const scale::Settings &s, QList<Figure> &figures)
{
    const ChildAnswer a = runChild(
        {QStringLiteral("--child"), QStringLiteral("start"), QStringLiteral("--dir"), s.dir});
    if (!a.error.isEmpty()) {
        figures << Figure{QStringLiteral("start: splash shown"), a.error,
                          QStringLiteral("< 200 ms"), QStringLiteral("no")};
        return;
    }
    const double splash = a.values.value(QStringLiteral("splash_ms")).toDouble();
    figures << Figure{QStringLiteral("start: splash shown (release service silent)"),
                      fixed(splash, 0) + QStringLiteral(" ms"), QStringLiteral("< 200 ms"),
                      met(splash < 200)};
    figures << Figure{QStringLiteral("start: company list shown"),
                      a.values.value(QStringLiteral("list_ms")) + QStringLiteral(" ms"),
                      QStringLiteral("-"), QStringLiteral("-")};
    // Message boxes go to the running text, not the table, because their number varies and they
    // have no target.
    for (const QString &box : a.boxes)
        out() << "  box at start: " << box << '\n';
}

// The least the day's copies can take: one consistent copy of the company
// file by the engine (VACUUM INTO) and the engine's full check of it, one
// after the other on one connection each. 0 when either failed.
double backupFloorMs(const scale::Settings &s)
{
    // The folder lies inside the kept folder, so the copy is written on the same storage as the
    // company normally is. It is emptied first because VACUUM INTO refuses a target file that
    // already holds data, such as one left by an interrupted run.
    const QString work = QDir(s.dir).filePath(QStringLiteral("floor-work"));
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const QString copy = QDir(work).filePath(QStringLiteral("floor.db"));
    double took = 0;
    try {
        QElapsedTimer timer;
        timer.start();
        // Read-only is enough for VACUUM INTO, which writes the new file and leaves the source as
        // it is.
        Database source = Database::open(scale::companyFile(s), Database::Mode::ReadOnly);
        source.execute(QStringLiteral("VACUUM INTO ?"), {copy});
        source.close();
        // The timer runs on after this reading, so the check is found by subtraction. With 3000 ms
        // here and 4200 ms at the end, the line shows 3.00 s for the copy and 1.20 s for the
        // check. Opening and closing the connections is included in both parts.
        const double vacuum = scale::ms(timer);
        Database check = Database::open(copy, Database::Mode::ReadOnly);
        const bool sound = check.integrityOk();
        check.close();
        took = scale::ms(timer);
        out() << "  floor of the day's copies: VACUUM INTO " << fixed(vacuum / 1000, 2)
              << " s, integrity_check " << fixed((took - vacuum) / 1000, 2) << " s"
              << (sound ? "" : " (the copy failed its check)") << '\n';
    } catch (const platform::DbError &error) {
        out() << "  floor of the day's copies failed: " << error.description() << '\n';
        // A result of 0 tells openFigures that there is no floor to compare with, so it leaves out
        // the ratio and its target.
        took = 0;
    }
    QDir(work).removeRecursively();
    return took;
}

// Measures one opening of the company in a child process. With due set, today's copies are deleted
// first, so the opening has to make them; without it, the copies must already exist, which is why
// main makes the due run first. The floor is used only for a due run and must be above 0 to count.
void openFigures(const scale::Settings &s, bool due, QList<Figure> &figures, double floorMs = 0)
{
    const QString label =
        due ? QStringLiteral("both backups due") : QStringLiteral("today's backups made");
    if (due)
        out() << "  removed " << removeTodaysCopies(s.dir) << " copies of today\n";
    const ChildAnswer a = runChild(
        {QStringLiteral("--child"), QStringLiteral("open"), QStringLiteral("--dir"), s.dir});
    // Boxes are printed before the error is looked at, since they may explain why the opening
    // failed.
    for (const QString &box : a.boxes)
        out() << "  box while opening (" << label << "): " << box << '\n';
    if (!a.error.isEmpty()) {
        figures << Figure{QStringLiteral("open to login, ") + label, a.error, QStringLiteral("-"),
                          QStringLiteral("no")};
        return;
    }
    const double open = a.values.value(QStringLiteral("open_ms")).toDouble();
    const double gap = a.values.value(QStringLiteral("longest_gap_ms")).toDouble();
    // The child reports kilobytes, so 204,800 becomes 200 MB and just meets the limit below.
    const double peakMb = a.values.value(QStringLiteral("peak_kb")).toDouble() / 1024;
    // The limit is in milliseconds, while the row shows seconds. It has to agree with the target
    // texts: 2000 with "<= 2 s" and 500 with "<= 0.5 s".
    const double limit = due ? 2000 : 500;
    figures << Figure{QStringLiteral("open to login, ") + label, fixed(open / 1000, 2) + " s",
                      due ? QStringLiteral("<= 2 s") : QStringLiteral("<= 0.5 s"),
                      met(open <= limit)};
    figures << Figure{QStringLiteral("  window unanswered, longest (") + label + ")",
                      fixed(gap, 0) + QStringLiteral(" ms"), QStringLiteral("<= 100 ms"),
                      met(gap <= 100)};
    // The copies are written behind the login while the clerk saves entries.
    const double lastCopy = a.values.value(QStringLiteral("last_copy_ms")).toDouble();
    const double backupGap = a.values.value(QStringLiteral("backup_gap_ms")).toDouble();
    const double entryP95 = a.values.value(QStringLiteral("backup_entry_p95_ms")).toDouble();
    // The last copy is judged relative to the floor, so the target follows the speed of the
    // machine and the size of the file. A last copy at 4500 ms over a floor of 3000 ms reads "4.50
    // s = 1.50x the floor" and still passes. Without a floor the time is shown with no target.
    if (due && floorMs > 0)
        figures << Figure{QStringLiteral("  open to the last copy (") + label + ")",
                          fixed(lastCopy / 1000, 2) + " s = " + fixed(lastCopy / floorMs, 2) +
                              QStringLiteral("x the floor"),
                          QStringLiteral("<= 1.5x the floor of ") + fixed(floorMs / 1000, 2) + " s",
                          met(lastCopy <= 1.5 * floorMs)};
    else
        figures << Figure{QStringLiteral("  open to the last copy (") + label + ")",
                          fixed(lastCopy / 1000, 2) + " s", QStringLiteral("-"),
                          QStringLiteral("-")};
    // These rows describe the window and the saves during the backup, so they are added only for
    // the run that has copies to make.
    if (due) {
        figures << Figure{QStringLiteral("  window unanswered while the backup runs, longest"),
                          fixed(backupGap, 0) + QStringLiteral(" ms"), QStringLiteral("<= 100 ms"),
                          met(backupGap <= 100)};
        figures << Figure{
            QStringLiteral("  milk entry p95 while the backup runs (") +
                a.values.value(QStringLiteral("backup_entries")) +
                QStringLiteral(" entries, slowest ") +
                a.values.value(QStringLiteral("backup_entry_max_ms")) + QStringLiteral(" ms)"),
            fixed(entryP95, 2) + " ms", QStringLiteral("<= 10 ms"), met(entryP95 <= 10)};
    }
    // Both runs are held to the same memory limit, so making the copies gets no extra allowance.
    figures << Figure{QStringLiteral("  peak memory during open (") + label + ")",
                      fixed(peakMb, 0) + QStringLiteral(" MB"), QStringLiteral("<= 200 MB"),
                      met(peakMb <= 200)};
}

// ---- milk entries, balances, plans ---------------------------------------

void entryFigures(const Database &db, const scale::Settings &s, const QString &stats,
                  QList<Figure> &figures)
{
    const QList<scale::Farmer> farmers = scale::farmers(db);
    // Both passes below use this one run object on the same connection, so anything it prepares
    // when built is not timed as part of an entry.
    scale::EntryRun run(db);
    const QDate today = QDate::currentDate();
    // Regular entries come first, then first pours. Both take s.entries entries of today and are
    // judged apart, so a slow first pour cannot hide in the overall figure.
    for (const bool first : {false, true}) {
        const scale::EntryTimes t = run.run(farmers, s.entries, first, today);
        const QString kind = first ? QStringLiteral("first pour") : QStringLiteral("regular");
        // The p95 is what the 10 ms limit applies to: about one entry in twenty may take longer.
        // The median is listed without a target.
        const double p95 = scale::percentile(t.total, 95);
        figures << Figure{QStringLiteral("milk entry, ") + kind + ", " + stats +
                              QStringLiteral(": median"),
                          fixed(scale::percentile(t.total, 50), 2) + " ms", QStringLiteral("-"),
                          QStringLiteral("-")};
        figures << Figure{QStringLiteral("milk entry, ") + kind + ", " + stats +
                              QStringLiteral(": p95"),
                          fixed(p95, 2) + " ms", QStringLiteral("<= 10 ms"), met(p95 <= 10)};
        // The single steps show where the time of an entry goes and are not judged. Medians and
        // p95 values of steps do not add up to those of the total, since different entries can be
        // the slow ones in different steps. The amount at the end is a price, not a time.
        out() << "  steps, " << kind << ", " << stats << " (median / p95 ms): last rates "
              << fixed(scale::percentile(t.lastRates, 50), 3) << " / "
              << fixed(scale::percentile(t.lastRates, 95), 3) << ", rate "
              << fixed(scale::percentile(t.rate, 50), 3) << " / "
              << fixed(scale::percentile(t.rate, 95), 3) << ", number "
              << fixed(scale::percentile(t.number, 50), 3) << " / "
              << fixed(scale::percentile(t.number, 95), 3) << ", save "
              << fixed(scale::percentile(t.save, 50), 3) << " / "
              << fixed(scale::percentile(t.save, 95), 3) << ", day list "
              << fixed(scale::percentile(t.dayList, 50), 3) << " / "
              << fixed(scale::percentile(t.dayList, 95), 3) << ", slip balance "
              << fixed(scale::percentile(t.balance, 50), 3) << " / "
              << fixed(scale::percentile(t.balance, 95), 3) << "; amount priced "
              << fixed(scale::percentile(t.amounts, 50), 2) << '\n';
    }
}

// Asks for the balances one farmer at a time, so the cost grows with the number of farmers. With
// 1,000 farmers the limit of 500 ms leaves 0.5 ms for each. Loading the farmer list happens before
// the timer starts.
void balanceFigures(const Database &db, const QString &stats, QList<Figure> &figures)
{
    const QList<scale::Farmer> farmers = scale::farmers(db);
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    for (const scale::Farmer &f : farmers)
        sum += modVoucherModify::AccountBalance(db, f.accountId).value_or(0);
    const double took = scale::ms(timer);
    figures << Figure{QStringLiteral("balances of ") + QString::number(farmers.size()) +
                          QStringLiteral(" farmers, ") + stats,
                      fixed(took / 1000, 3) + QStringLiteral(" s"), QStringLiteral("<= 0.5 s"),
                      met(took <= 500)};
    // The sum gives a check on the results: runs over the same data with and without statistics
    // should print the same total, as statistics change the plan and not the answer. A farmer
    // without a balance counts as 0.
    out() << "  sum of the balances " << fixed(sum, 2) << '\n';
}

// The plans of the statements one entry and one balance run, once.
void printPlans(const Database &db)
{
    const QList<scale::Farmer> farmers = scale::farmers(db);
    QStringList statements;
    {
        // The log is open around one regular entry, one first pour and one balance. Its list is
        // taken before any plan is asked for, so the statements of queryPlan do not show up in it.
        // The balance takes the first farmer, so the list must not be empty.
        testsupport::StatementLog log(db);
        scale::EntryRun run(db);
        run.run(farmers, 1, false, QDate::currentDate());
        run.run(farmers, 1, true, QDate::currentDate());
        modVoucherModify::AccountBalance(db, farmers.first().accountId);
        statements = log.statements();
    }
    out() << "\nQuery plans of one milk entry and one balance:\n";
    for (const QString &sql : statements) {
        // Only statements whose text begins with SELECT get a plan; the inserts and savepoints of
        // a save are passed over.
        if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            continue;
        out() << "  " << sql << '\n';
        for (const QString &line : testsupport::queryPlan(db, sql))
            out() << "      " << line << '\n';
    }
}

// The table is looked for first, because counting rows in a missing table would raise an error.
// Its existence is not enough: main empties it with DELETE, which leaves the table in place
// without rows.
bool hasStatistics(const Database &db)
{
    return db.tableExists(QStringLiteral("sqlite_stat1")) &&
           db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_stat1")).toInt() > 0;
}

// What an index costs: its pages in the file, and its share of one save
// (saves timed with and without it, all rolled back).
void indexCosts(const Database &db, const scale::Settings &s)
{
    // All of these indexes must exist in the company file, since the DROP INDEX below has no IF
    // EXISTS and fails on an unknown name.
    const QStringList names = {QStringLiteral("ix_Tran_AccountID_Date_DC_Amount_VoucherID"),
                               QStringLiteral("ix_Transaction1_AccountID_TransactionType_Shift_"
                                              "milktype_Date_VoucherID"),
                               QStringLiteral("ix_Transaction1_AccountID_Date"),
                               QStringLiteral("ix_Tran_VoucherID")};
    const QList<scale::Farmer> farmers = scale::farmers(db);
    out() << "\nIndex costs (file " << megabytes(QFileInfo(scale::companyFile(s)).size()) << "):\n";
    // Times s.entries saves and returns their median in milliseconds. It must be called inside an
    // open transaction: the RELEASE of an outermost savepoint would commit, and the test entries
    // would stay in the file.
    const auto timeSaves = [&] {
        scale::EntryWriter writer(db);
        // The highest number is read anew for each call. As the previous round was rolled back,
        // the rounds with and without the index start from the same id. An empty table gives NULL,
        // which becomes 0, so the first id is 1.
        qint64 id = db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
        QList<double> took;
        QElapsedTimer timer;
        for (int i = 0; i < s.entries; ++i) {
            // Steps of 37 spread the saves over the farmers instead of taking neighbours. With
            // 1,000 farmers the positions are 0, 37, 74 up to 999, then 36; as 37 and 1,000 share
            // no factor, no farmer comes twice within 1,000 saves.
            const scale::Farmer &f = farmers.at((i * 37) % farmers.size());
            scale::MilkEntry e;
            e.voucherId = ++id;
            e.accountId = f.accountId;
            e.partyCode = f.partyCode;
            e.name = f.name;
            e.milkType = f.milkType;
            e.shift = QStringLiteral("Morning");
            e.date = QDate::currentDate().toString(Qt::ISODate);
            e.qty = 5;
            e.subtotal = 200;
            // The clock starts after the entry is built, so a reading covers the savepoint, the
            // writes and the release. The cost of a commit to disk is not in it.
            timer.start();
            db.execute(QStringLiteral("SAVEPOINT entry"));
            writer.write(e);
            db.execute(QStringLiteral("RELEASE entry"));
            took << scale::ms(timer);
        }
        return scale::percentile(took, 50);
    };
    for (const QString &name : names) {
        // The dbstat table exists only when the engine was built with it. A failed query gives a
        // null value here, which prints as "size unknown" and lets the timing go on.
        const QVariant pages = [&]() -> QVariant {
            try {
                return db.scalar(QStringLiteral("SELECT sum(pgsize) FROM dbstat WHERE name = ?"),
                                 {name});
            } catch (const platform::DbError &) {
                return {};
            }
        }();
        // The baseline round keeps the index in place, and its rows are rolled back before the
        // second round, so both write into the same state of the tables.
        db.execute(QStringLiteral("BEGIN"));
        const double with = timeSaves();
        db.execute(QStringLiteral("ROLLBACK"));
        db.execute(QStringLiteral("BEGIN"));
        // Dropping an index is transactional in SQLite, so the ROLLBACK after the timing brings it
        // back together with the old rows. Each index is therefore measured with the other three
        // present.
        db.execute(QStringLiteral("DROP INDEX ") + Database::quoted(name));
        const double without = timeSaves();
        db.execute(QStringLiteral("ROLLBACK"));
        // Medians are in milliseconds and are shown in microseconds: 0.42 becomes 420 us. The
        // difference of the two figures is what the index adds to one save.
        out() << "  " << name << ": "
              << (pages.isNull() ? QStringLiteral("size unknown") : megabytes(pages.toLongLong()))
              << ", save median " << fixed(with * 1000, 0) << " us with it, "
              << fixed(without * 1000, 0) << " us without (uncommitted)\n";
    }
}

// ---- HE3 beside zstd and gzip --------------------------------------------

double timeProcess(const QString &program, const QStringList &args, const QString &output = {})
{
    // Returns the run time in milliseconds, or -1 when the program is missing or ends with an exit
    // code other than 0. The time includes starting the process.
    QProcess p;
    // For programs that write their result to stdout, as gzip does with -c. The process writes
    // straight into the file, so the data does not pass through this program.
    if (!output.isEmpty())
        p.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    return scale::ms(timer);
}

void he3Figures(const scale::Settings &s, QList<Figure> &figures)
{
    const QString source = scale::companyFile(s);
    const QString work = QDir(s.dir).filePath(QStringLiteral("he3-work"));
    QDir().mkpath(work);
    const QString he3File = QDir(work).filePath(QStringLiteral("company.he3"));
    const QString he3Out = QDir(work).filePath(QStringLiteral("company.he3.mdb"));
    const QString zstdFile = QDir(work).filePath(QStringLiteral("company.zst"));
    const QString zstdOut = QDir(work).filePath(QStringLiteral("company.zst.mdb"));
    const QString gzFile = QDir(work).filePath(QStringLiteral("company.gz"));
    // Files left by an interrupted run are removed first. Otherwise a tool that is not installed
    // would still show the size of an old file in the line of sizes below.
    for (const QString &f : {he3File, he3Out, zstdFile, zstdOut, gzFile})
        QFile::remove(f);

    QElapsedTimer timer;
    timer.start();
    // As in timeProcess, -1 stands for a failed step, which keeps it apart from a very short time.
    double encode = -1;
    try {
        clsHuffman().EncodeFileOrThrow(source, he3File);
        encode = scale::ms(timer);
    } catch (const He3Error &error) {
        out() << "  HE3 encode failed: " << error.description() << '\n';
    }
    double decode = -1;
    // Decoding needs the file made above, so it is skipped after a failed encode and stays -1. The
    // timer covers reading the stream, decoding it in memory and writing the result, to match zstd
    // working from file to file.
    if (encode >= 0) {
        timer.start();
        QFile in(he3File);
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray stream = in.readAll();
            in.close();
            try {
                const QByteArray data = he3::decode(stream.constData(), stream.size());
                QFile outFile(he3Out);
                // The time counts only when all bytes were accepted for writing; a short write
                // leaves the decode marked as failed.
                if (outFile.open(QIODevice::WriteOnly) && outFile.write(data) == data.size())
                    decode = scale::ms(timer);
            } catch (const He3Error &error) {
                out() << "  HE3 decode failed: " << error.description() << '\n';
            }
        }
    }
    // Both tools run as separate processes at level 1, while HE3 works inside this one, so their
    // times also carry a process start. The -f lets zstd overwrite its target and -q keeps its
    // messages out of the report.
    const double zstdEncode = timeProcess(
        QStringLiteral("zstd"), {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-f"),
                                 source, QStringLiteral("-o"), zstdFile});
    const double zstdDecode = timeProcess(
        QStringLiteral("zstd"), {QStringLiteral("-d"), QStringLiteral("-q"), QStringLiteral("-f"),
                                 zstdFile, QStringLiteral("-o"), zstdOut});
    const double gzipEncode = timeProcess(
        QStringLiteral("gzip"), {QStringLiteral("-1"), QStringLiteral("-c"), source}, gzFile);

    // A file that was not made has size 0 and is listed as "0.0 MB".
    const qint64 size = QFileInfo(source).size();
    out() << "  company file " << megabytes(size) << "; HE3 "
          << megabytes(QFileInfo(he3File).size()) << ", zstd -1 "
          << megabytes(QFileInfo(zstdFile).size()) << ", gzip -1 "
          << megabytes(QFileInfo(gzFile).size()) << '\n';
    const auto secs = [](double v) {
        return v < 0 ? QStringLiteral("failed") : fixed(v / 1000, 2) + QStringLiteral(" s");
    };
    // A missing zstd gives -1 and therefore "no", because there is nothing to compare with. With
    // zstd at 1000 ms an encode of 900 ms passes and one of 1100 ms does not.
    figures << Figure{QStringLiteral("HE3 encode, file to file"), secs(encode),
                      QStringLiteral("<= 1.0x zstd -1 (") + secs(zstdEncode) + ")",
                      met(encode >= 0 && zstdEncode > 0 && encode <= zstdEncode)};
    // Decoding is allowed half as much again as zstd: against 1000 ms, up to 1500 ms passes.
    figures << Figure{QStringLiteral("HE3 decode, file to file"), secs(decode),
                      QStringLiteral("<= 1.5x zstd -d (") + secs(zstdDecode) + ")",
                      met(decode >= 0 && zstdDecode > 0 && decode <= 1.5 * zstdDecode)};
    figures << Figure{QStringLiteral("  gzip -1, for comparison"), secs(gzipEncode),
                      QStringLiteral("-"), QStringLiteral("-")};
    // A ratio is printed only when both times are real, since dividing by the -1 of a failed run
    // would give a meaningless number.
    if (encode >= 0 && zstdEncode > 0)
        out() << "  HE3 encode / zstd -1 = " << fixed(encode / zstdEncode, 1) << "x\n";
    if (decode >= 0 && zstdDecode > 0)
        out() << "  HE3 decode / zstd -d = " << fixed(decode / zstdDecode, 1) << "x\n";
    QDir(work).removeRecursively();
}

void printTable(const QList<Figure> &figures)
{
    // The starting widths are the lengths of the headings "figure", "value" and "target", so the
    // headings fit even when all entries are shorter.
    qsizetype wName = 6, wValue = 5, wTarget = 6;
    for (const Figure &f : figures) {
        wName = qMax(wName, f.name.size());
        wValue = qMax(wValue, f.value.size());
        wTarget = qMax(wTarget, f.target.size());
    }
    // The ruled line adds 14 to the three widths: 9 for the three separators, 4 for "met?" and one
    // dash beyond.
    out() << '\n'
          << QStringLiteral("figure").leftJustified(wName) << " | "
          << QStringLiteral("value").leftJustified(wValue) << " | "
          << QStringLiteral("target").leftJustified(wTarget) << " | met?\n"
          << QString(wName + wValue + wTarget + 14, QLatin1Char('-')) << '\n';
    for (const Figure &f : figures)
        out() << f.name.leftJustified(wName) << " | " << f.value.leftJustified(wValue) << " | "
              << f.target.leftJustified(wTarget) << " | " << f.met << '\n';
}

} // namespace

// Serves both as the benchmark and as its own child process. The benchmark fills or reuses the
// company, measures it without statistics, opens it in children, measures it again and prints the
// table last. Connections are closed before each step in which a child or HE3 works on the file.
int main(int argc, char *argv[])
{
    scale::Settings s;
    QString child;
    qint64 startedAt = 0;
    bool backupOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Moves i on to the value, so the loop does not take it for an option. After the last
        // argument it gives an empty text, which a number option reads as 0 and the check after
        // the loop turns into the usage text.
        const auto next = [&]() -> QString {
            return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString();
        };
        if (arg == QLatin1String("--dir"))
            s.dir = QDir(next()).absolutePath();
        else if (arg == QLatin1String("--farmers"))
            s.farmers = next().toInt();
        else if (arg == QLatin1String("--days"))
            s.days = next().toInt();
        else if (arg == QLatin1String("--entries"))
            s.entries = next().toInt();
        else if (arg == QLatin1String("--no-he3"))
            s.he3 = false;
        else if (arg == QLatin1String("--no-screens"))
            s.screens = false;
        else if (arg == QLatin1String("--backup-only"))
            backupOnly = true;
        else if (arg == QLatin1String("--child"))
            child = next();
        else if (arg == QLatin1String("--started-at"))
            startedAt = next().toLongLong();
        else
            return usage();
    }
    // The counts are checked only for the benchmark itself, because a child receives just the
    // folder and keeps the defaults for the rest.
    if (s.dir.isEmpty() || (child.isEmpty() && (s.farmers < 1 || s.days < 1 || s.entries < 1)))
        return usage();
    // Children leave before the application object below is made: a process may hold only one, and
    // screens need a QApplication, which a QCoreApplication cannot stand in for.
    if (child == QLatin1String("start"))
        return scale::runStartChild(s, startedAt);
    if (child == QLatin1String("open"))
        return scale::runOpenChild(s);

    QCoreApplication app(argc, argv);
    try {
        if (!scale::ensureFilled(s))
            return 1;
        Database db = Database::open(scale::companyFile(s));
        // The top-ups run in this order, and the first one to fail ends the run before the later
        // ones are tried.
        if (!scale::ensureCashToppedUp(s.dir, db) || !scale::ensureMilkSalesToppedUp(s.dir, db) ||
            !scale::ensureItemsToppedUp(s.dir, db))
            return 1;
        if (backupOnly) {
            db.close();
            QList<Figure> figures;
            // The floor is an argument, so it is measured before openFigures deletes today's
            // copies and starts the child. The two do not compete for the disk.
            openFigures(s, true, figures, backupFloorMs(s));
            printTable(figures);
            dbModule::CloseAll();
            return 0;
        }
        const qint64 lines =
            db.scalar(QStringLiteral("SELECT count(*) FROM Transaction1")).toLongLong();
        out() << "Company file " << scale::companyFile(s) << ": "
              << megabytes(QFileInfo(scale::companyFile(s)).size()) << ", " << lines
              << " milk entries, " << s.farmers << " farmers, " << s.days << " days\n";

        // First without statistics, as a file is before anything analysed it.
        if (db.tableExists(QStringLiteral("sqlite_stat1")))
            db.execute(QStringLiteral("DELETE FROM sqlite_stat1"));
        // SQLite reads the statistics when a connection loads the schema, so this connection could
        // go on planning with the deleted rows. A new one plans without them.
        db.close();
        db = Database::open(scale::companyFile(s));
        printPlans(db);

        QList<Figure> figures;
        out() << "\nMilk entries and balances, no statistics:\n";
        entryFigures(db, s, QStringLiteral("no statistics"), figures);
        balanceFigures(db, QStringLiteral("no statistics"), figures);
        // The children open the same file, so this connection is given up first and cannot hold a
        // lock or an old view of the data.
        db.close();

        if (s.screens) {
            out() << "\nStart and open, in child processes:\n";
            startFigures(s, figures);
            // The due run comes first because it leaves today's copies behind, and the run after
            // it needs them to exist.
            openFigures(s, true, figures, backupFloorMs(s));
            openFigures(s, false, figures);
        }

        db = Database::open(scale::companyFile(s));
        // The label follows what the file holds now, not what was expected. If the rows deleted
        // above have not been written again, for instance after --no-screens, the second round is
        // marked as still without statistics.
        const QString stats =
            hasStatistics(db) ? QStringLiteral("analysed") : QStringLiteral("still no statistics");
        out() << "\nMilk entries and balances, " << stats << ":\n";
        entryFigures(db, s, stats, figures);
        balanceFigures(db, stats, figures);
        indexCosts(db, s);
        db.close();

        if (s.he3) {
            // Flushed at once, so the heading is visible during the long encode.
            out() << "\nHE3 beside zstd and gzip:\n" << Qt::flush;
            he3Figures(s, figures);
        }
        printTable(figures);
    } catch (const platform::DbError &error) {
        QTextStream(stderr) << "bench_scale: " << error.number() << ' ' << error.description()
                            << '\n';
        return 1;
    } catch (const std::exception &error) {
        QTextStream(stderr) << "bench_scale: " << error.what() << '\n';
        return 1;
    }
    dbModule::CloseAll();
    return 0;
}
