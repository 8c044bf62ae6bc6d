// Encodes and decodes a company data file of about 50 MB with the HE3 coder
// and prints MB/s for each direction (best of five runs). Without a file
// argument it builds one: a company file filled with a season of milk lines
// and their postings, kept at the path given by --keep for comparison with
// other compressors.
#include "data/schema.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "settings/clshuffman.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void fillCompany(const QString &path, qint64 targetBytes)
{
    schema::createFile(path, schema::DataFile::Company);
    platform::Database db = platform::Database::open(path);
    QRandomGenerator random(2024);
    const QDate start(2025, 4, 1);
    qint64 id = 0;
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
            const QString day = start.addDays(id / 800).toString(Qt::ISODate);
            const double qty = 2 + random.bounded(150) / 10.0;
            const double fat = 3 + random.bounded(50) / 10.0;
            const double rate = 30 + fat * 4;
            const QString shift =
                (id / 400) % 2 ? QStringLiteral("Evening") : QStringLiteral("Morning");
            line.execute({id, day, id % 400 + 1, QStringLiteral("Milk Purchase"), farmer, farmer,
                          name, shift, fat > 5 ? QStringLiteral("Buffalo") : QStringLiteral("Cow"),
                          qty, fat, 8.5, qty * fat / 100, qty * 8.5 / 100, rate, qty * rate});
            post.execute({id, day, QStringLiteral("Milk Purchase"), farmer, name, farmer,
                          QStringLiteral("C"), qty * rate, QStringLiteral("Milk")});
        }
        tx.commit();
    }
    db.close();
}

double bestSeconds(const std::function<void()> &run)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QTemporaryDir dir;
    QString path;
    if (args.size() >= 2 && args.first() == QLatin1String("--keep")) {
        path = args.at(1);
        if (!QFileInfo::exists(path))
            fillCompany(path, 50 * 1000 * 1000);
    } else if (!args.isEmpty()) {
        path = args.first();
    } else {
        path = dir.filePath(QStringLiteral("Kalvex12.mdb"));
        fillCompany(path, 50 * 1000 * 1000);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray data = file.readAll();
    QByteArray stream;
    const double encode = bestSeconds([&] { stream = he3::encode(data.constData(), data.size()); });
    QByteArray back;
    const double decode =
        bestSeconds([&] { back = he3::decode(stream.constData(), stream.size()); });
    if (back != data) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }
    const double mb = data.size() / 1e6;
    std::printf("file %s: %.1f MB, HE3 stream %.1f MB (%.1f %%)\n", qPrintable(path), mb,
                stream.size() / 1e6, 100.0 * stream.size() / data.size());
    std::printf("HE3 encode: %.0f MB/s\nHE3 decode: %.0f MB/s\n", mb / encode, mb / decode);
    return 0;
}
