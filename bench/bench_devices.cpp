// The analyzer's way from the line to the entry: the time from the last
// byte of a frame written to the pseudo-terminal until the reading is
// decoded, for each model, through the real port code. Prints the median,
// the 95th percentile and the worst in milliseconds (aim: 5 ms for the text
// models; the binary model waits for its 100 ms first-reading poll by design).
#include "milk_purchase/devices.h"
#include "support/programfolder.h"
#include "support/ptydevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using testsupport::PtyDevice;

namespace {

struct Case
{
    const char *name;
    PtyDevice::Model model;
    PtyDevice::Values values;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;

    const Case cases[] = {
        {"GTech Machine",
         PtyDevice::Model::GTechMachine,
         {QStringLiteral("6.20"), QStringLiteral("8.90"), QStringLiteral("27.50"),
          QStringLiteral("00.80")}},
        {"GTech New",
         PtyDevice::Model::GTechNew,
         {QStringLiteral("4.50"), QStringLiteral("8.60"), QStringLiteral("27.5"),
          QStringLiteral("01.20")}},
        {"Eko Milk Ultra",
         PtyDevice::Model::EkoMilkUltra,
         {QStringLiteral("04.50"), QStringLiteral("08.50"), QStringLiteral("27.00"),
          QStringLiteral("01.25")}},
        {"Lacto Machine",
         PtyDevice::Model::LactoMachine,
         {QStringLiteral("04.50"), QStringLiteral("08.50"), {}, {}}},
        {"Lacto New",
         PtyDevice::Model::LactoNew,
         {QStringLiteral("06.50%"), QStringLiteral("08.70%"), QStringLiteral("28.00"),
          QStringLiteral("01.25%")}},
        {"Eko Milk Machine",
         PtyDevice::Model::EkoMilkMachine,
         {QStringLiteral("4.5"), QStringLiteral("8.3"), {}, {}}},
    };

    std::printf("model              rounds  median ms  p95 ms  worst ms\n");
    for (const Case &c : cases) {
        testsupport::ProgramFolder folder;
        if (!folder.openCompany())
            return 1;
        PtyDevice pty;
        const platform::Database &db = folder.session().company();
        db.execute(QStringLiteral("UPDATE Options SET OT5 = 'Y', OT24 = ?, OT7 = '3', OT20 = 'N'"),
                   {QString::fromLatin1(c.name)});
        QSettings(folder.filePath(QStringLiteral("Orvanta.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Serial/Port3"), pty.slavePath());

        milk_purchase::CollectionDevices devices(db);
        devices.setUp();
        QElapsedTimer sinceLastByte;
        QEventLoop loop;
        QObject::connect(&devices, &milk_purchase::CollectionDevices::readingDecoded, &loop,
                         &QEventLoop::quit);
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);

        const QByteArray frame = PtyDevice::frame(c.model, c.values);
        const bool binary = c.model == PtyDevice::Model::EkoMilkMachine;
        std::vector<double> times;
        int lost = 0;
        for (int i = 0; i < (binary ? std::min(rounds, 20) : rounds); ++i) {
            devices.openForFarmer(); // the "(" model closes its port after each reading
            // A frame comes a while after the farmer's selection opened the
            // port; the opening is not part of the time measured.
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
            pty.send(frame);
            sinceLastByte.start();
            timeout.start(2000);
            loop.exec();
            if (!timeout.isActive()) {
                ++lost;
                continue;
            }
            times.push_back(sinceLastByte.nsecsElapsed() / 1e6);
            timeout.stop();
            if (binary)
                devices.closeAfterSave();
        }
        std::printf("%-18s %6zu  %9.3f  %6.3f  %8.3f%s\n", c.name, times.size(),
                    percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0),
                    lost ? "  (some frames gave no reading)" : "");
    }
    return 0;
}
