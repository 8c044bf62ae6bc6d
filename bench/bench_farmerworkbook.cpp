// The farmer workbook with 5,000 farmers: the export, then the import of
// that export (every row an update), then the import into an empty table
// (every row new). Prints the times.

#include "masters/farmerworkbook.h"
#include "support/programfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Farmers = 5000;
    testsupport::ProgramFolder folder;
    if (!folder.openCompany()) {
        std::fputs("the company file cannot be opened\n", stderr);
        return 1;
    }
    platform::Database &db = folder.session().company();
    db.execute(QStringLiteral("DELETE FROM Account"));
    db.begin();
    for (int i = 1; i <= Farmers; ++i)
        db.execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, OPBal, "
                                  "Mobile, City, ON1, OT1, OT12, OT13) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 42.5, 'Fat', 'State Bank', ?)"),
                   {i, i, QStringLiteral("Farmer %1").arg(i), i * 1.25,
                    QStringLiteral("98765%1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("Village %1").arg(i % 40), QString::number(1000000 + i)});
    db.commit();

    const QString file = folder.filePath(QStringLiteral("farmers.xlsx"));
    QElapsedTimer clock;
    clock.start();
    masters::ExportFarmerWorkbook(db, file);
    const qint64 exportMs = clock.restart();
    const auto updated = masters::ImportFarmerWorkbook(db, file, Farmers);
    const qint64 updateMs = clock.restart();
    db.execute(QStringLiteral("DELETE FROM Account"));
    clock.restart();
    const auto added = masters::ImportFarmerWorkbook(db, file, Farmers);
    const qint64 addMs = clock.elapsed();

    std::printf("export of %d farmers: %lld ms\n", Farmers, exportMs);
    std::printf("import, every row updated (%d): %lld ms\n", updated.stored, updateMs);
    std::printf("import, every row new (%d): %lld ms\n", added.stored, addMs);
    return updated.stored == Farmers && added.stored == Farmers ? 0 : 1;
}
