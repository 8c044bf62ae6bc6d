/*
 * Damages a closed data file in a named way and supplies the matching rows for data-driven tests.
 * damageFile() first offers the name to the engine route, which alters the layout with SQL, and
 * otherwise overwrites or cuts the raw bytes. The names in addDamageRows() must match those the
 * two routes compare against, as an unknown name ends the test program.
 */
#include "damage.h"

#include "platform/db/database.h"

#include <QFile>
#include <QTest>

namespace testsupport {

namespace {

// Damage done through the engine, as another tool leaves a file: true when
// `damage` was one of those.
bool damageThroughTheEngine(const QString &path, const QString &damage)
{
    // The name is settled before the file is opened, so a name meant for the byte route returns
    // false with the file untouched.
    QStringList statements;
    if (damage == QLatin1String("index"))
        // The column is not there yet, so the engine indexes the quoted name
        // as a text constant; once it is added, the index disagrees with its
        // table (the quick check does not see it).
        statements = {QStringLiteral("CREATE INDEX ix_damage ON Account (\"Spare\")"),
                      QStringLiteral("ALTER TABLE Account ADD COLUMN Spare TEXT")};
    else if (damage == QLatin1String("year"))
        statements = {QStringLiteral("DROP TABLE FinancialYear")};
    else if (damage == QLatin1String("start date"))
        statements = {QStringLiteral("ALTER TABLE FinancialYear DROP COLUMN StartDate")};
    else
        return false;
    platform::Database db = platform::Database::open(path);
    for (const QString &sql : statements)
        db.execute(sql);
    // The index case counts as done when the quick check still says ok and the full integrity
    // check fails; any other outcome stops the run.
    if (damage == QLatin1String("index") &&
        (db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok") ||
         db.integrityOk()))
        qFatal("the index damage did not come out as meant");
    db.close();
    return true;
}

} // namespace

void damageFile(const QString &path, const QString &damage)
{
    if (damageThroughTheEngine(path, damage))
        return;
    qint64 pageSize = 0;
    qint64 companyPage = 0;
    {
        // The page size and the table's root page are read while the file is still intact. The
        // block closes the database before the raw writes start.
        platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        companyPage =
            db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Company'"))
                .toLongLong();
        db.close();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot damage %s", qPrintable(path));
    if (damage == QLatin1String("page")) {
        // SQLite numbers pages from 1, so with 4096-byte pages root page 3 starts at byte 8192.
        file.seek((companyPage - 1) * pageSize);
        file.write("\x07", 1);
    } else if (damage == QLatin1String("cut")) {
        // With 4096-byte pages this removes the last 2048 bytes, leaving a size that is no whole
        // number of pages.
        file.resize(file.size() - pageSize / 2);
    } else if (damage == QLatin1String("header")) {
        // Opening with ReadWrite does not truncate, so the bytes after the first 100 stay as they
        // were.
        file.write(QByteArray(100, '\0'));
    } else if (damage == QLatin1String("text")) {
        // The file is emptied first, or the old contents would remain behind the 2500 bytes of
        // text.
        file.resize(0);
        file.write(QByteArray("This is not a data file.\n").repeated(100));
    } else if (damage == QLatin1String("empty")) {
        file.resize(0);
    } else {
        qFatal("no such damage: %s", qPrintable(damage));
    }
}

void addDamageRows()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("flipped bytes in a table page") << QStringLiteral("page");
    QTest::newRow("last page cut") << QStringLiteral("cut");
    QTest::newRow("zeroed header") << QStringLiteral("header");
    QTest::newRow("text file") << QStringLiteral("text");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("an index that disagrees with its table") << QStringLiteral("index");
    QTest::newRow("no FinancialYear table") << QStringLiteral("year");
    QTest::newRow("no FinancialYear.StartDate") << QStringLiteral("start date");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as a file with no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
