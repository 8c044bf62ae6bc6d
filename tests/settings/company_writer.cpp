// Another program on a company file, for the tests of the restore.
//
//   company_writer <company file> hold
//       opens the file, says "open" and keeps it open until it is ended.
//   company_writer <company file> save <first id> <count>
//       opens the file (waiting while it cannot) and saves `count` farmers
//       from `first id` on, one transaction each, saying "saved <id>" only
//       once a save is committed; a save that fails is tried again.

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

platform::Database openWaiting(const QString &path, const QDeadlineTimer &deadline)
{
    for (;;) {
        try {
            platform::Database db = platform::Database::open(path);
            db.setBusyTimeout(200);
            return db;
        } catch (const platform::DbError &error) {
            if (deadline.hasExpired())
                throw;
            QThread::msleep(50);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QDeadlineTimer deadline(60000);
    try {
        platform::Database db = openWaiting(args.at(1), deadline);
        if (args.at(2) == QLatin1String("hold")) {
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Account"));
            say("open");
            for (;;)
                QThread::sleep(1);
        }
        const qint64 first = args.value(3).toLongLong();
        const qint64 count = args.value(4).toLongLong();
        for (qint64 id = first; id < first + count && !deadline.hasExpired();) {
            try {
                db.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) "
                                          "VALUES (?, 'Saved by the other program')"),
                           {id});
                say("saved " + QByteArray::number(id));
                ++id;
            } catch (const platform::DbError &) {
                QThread::msleep(50);
            }
        }
    } catch (const platform::DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
