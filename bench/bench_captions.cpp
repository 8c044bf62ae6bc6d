// Asks the language pack for captions as screens do when they load (dozens
// per screen) and prints the cost of one caption, with the pack's
// connection kept between calls.
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    dbModule::SetProgramFolder(dir.path());
    const QString pack = dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName));
    schema::createFile(pack, schema::DataFile::LanguagePack);
    platform::Database::open(pack).execute(
        QStringLiteral("INSERT INTO Language (LanguageID, LanguageName, Show, Morning, Evening) "
                       "VALUES (1, 'Punjabi', 'Y', 'Savere', 'Shaam')"));

    const QStringList keys = {QStringLiteral("Morning"), QStringLiteral("Evening"),
                              QStringLiteral("FontName"), QStringLiteral("MilkPurchase")};
    QElapsedTimer timer;
    timer.start();
    qsizetype length = 0;
    for (int i = 0; i < calls; ++i)
        length += modVoucherModify::LanguageText(keys.at(i % keys.size())).size();
    const double micros = static_cast<double>(timer.nsecsElapsed()) / 1e3 / calls;
    std::printf("%d captions, %.1f us per caption (%lld characters)\n", calls, micros,
                static_cast<long long>(length));
    return 0;
}
