// Inserts 100,000 milk lines in one transaction and reads them back by
// account and date through the data layer; prints rows per second.
#include "platform/db/database.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

// Times two phases over a table in a temporary folder: a bulk insert through one prepared
// statement, then one indexed query per account. The data is laid out so that the queries together
// return every inserted row once. The exit code is therefore 0 only when the count read equals the
// count written.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Declared before the database, so it is destroyed after it, and the folder is removed once
    // the database object is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    platform::Database db = platform::Database::open(path, platform::Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE Transaction1 (VoucherID INTEGER, Date TEXT, AccountID "
                              "INTEGER, Shift TEXT COLLATE NOCASE,"
                              " milktype TEXT COLLATE NOCASE, Qty REAL, FatPercentage REAL, "
                              "SNFPercentage REAL, Rate REAL, Amount REAL)"));
    // Account first, then date, fits the equality and the range of the later query and its order
    // too. Being there before the insert, its upkeep is part of the insert time.
    db.execute(QStringLiteral("CREATE INDEX ix_t1_account_date ON Transaction1 (AccountID, Date)"));

    const QDate start(2026, 4, 1);
    QElapsedTimer timer;
    timer.start();
    {
        platform::WriteTransaction tx(db);
        platform::Statement insert = db.prepare(
            QStringLiteral("INSERT INTO Transaction1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= rows; ++i) {
            insert.execute({i, start.addDays(i % 365).toString(Qt::ISODate), i % 500,
                            (i % 2) ? QStringLiteral("Morning") : QStringLiteral("Evening"),
                            QStringLiteral("Cow"), 5.5, 4.1, 8.5, 38.25, 210.38});
        }
        tx.commit();
    }
    // Read after the block closes, so the commit is included in the time.
    const double insertSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    qint64 read = 0;
    platform::Statement select = db.prepare(QStringLiteral(
        "SELECT * FROM Transaction1 WHERE AccountID = ? AND Date BETWEEN ? AND ? ORDER BY Date"));
    // Covers the accounts 0 to 499 that i % 500 produces. Row 500, for example, belongs to account
    // 0 on 2026-08-14, 135 days after the start and well within the range asked for.
    for (int account = 0; account < 500; ++account) {
        const platform::RecordSet rs = select.query(
            {account, start.toString(Qt::ISODate), start.addDays(365).toString(Qt::ISODate)});
        read += rs.recordCount();
    }
    const double readSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("insert: %d rows in %.3f s = %.0f rows/s\n", rows, insertSeconds,
                rows / insertSeconds);
    std::printf("read:   %lld rows in %.3f s = %.0f rows/s\n", static_cast<long long>(read),
                readSeconds, read / readSeconds);
    return read == rows ? 0 : 1;
}
