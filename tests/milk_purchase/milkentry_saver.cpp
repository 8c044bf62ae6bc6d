// Saves milk purchases into a company file until it has saved `count` of
// them (0: until it is killed). Farmers 11 to 13 (codes 101 to 103) must
// exist. With updates on, every third save rewrites an entry saved before,
// and the posting setting flips now and then, so both kinds of entry and
// both kinds of save are under way when the program is killed.
//
//   milkentry_saver <company file> <count> <seed> <updates 0|1>

#include "milk_purchase/milkentry.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

using namespace milk_purchase;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const qint64 count = args.at(2).toLongLong();
    QRandomGenerator random(args.at(3).toUInt());
    const bool updates = args.at(4) == QLatin1String("1");
    try {
        platform::Database db = platform::Database::open(args.at(1));
        db.setBusyTimeout(30000);
        QList<qint64> saved;
        for (qint64 n = 1; count == 0 || n <= count; ++n) {
            if (updates && n % 7 == 0)
                db.execute(QStringLiteral("UPDATE Options SET OT16 = ?"),
                           {random.bounded(2) ? QStringLiteral("Y") : QStringLiteral("N")});
            MilkEntry e;
            e.accountId = 10 + random.bounded(1, 4);
            e.partyCode = QString::number(90 + e.accountId);
            e.accountName = QStringLiteral("Farmer %1").arg(e.accountId);
            e.date = QDate(2024, 4, 1).addDays(n % 30);
            e.shift = QStringLiteral("Morning");
            e.milkType = QStringLiteral("Cow");
            e.vchNo = QString::number(n);
            e.boxes.setText(rates::Box::Qty, QString::number(random.bounded(1, 40)));
            e.boxes.setText(rates::Box::Subtotal,
                            QString::number(random.bounded(100, 99999) / 100.0, 'f', 2));
            if (updates && n % 3 == 0 && !saved.isEmpty())
                e.voucherId = saved.at(random.bounded(saved.size()));
            const SaveResult result =
                SaveEntry(db, e, SaveMode::Screen, QDateTime::currentDateTime());
            if (result.status == SaveResult::Status::Saved && e.voucherId == 0)
                saved << result.voucherId;
        }
    } catch (const platform::DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
