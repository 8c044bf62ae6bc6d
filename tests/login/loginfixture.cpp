#include "loginfixture.h"

#include "data/dbmodule.h"
#include "data/rights.h"
#include "login/mainwindowlink.h"

#include <QDir>

using platform::Database;

namespace {

void ensureListTables(const QString &path)
{
    Database db = Database::open(path, Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Path (DefaultPath TEXT COLLATE NOCASE, "
                              "BackupPath TEXT COLLATE NOCASE, OT1 TEXT COLLATE NOCASE)"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Path")).toLongLong() == 0)
        db.execute(QStringLiteral("INSERT INTO Path (DefaultPath) VALUES ('Data')"));
    db.close();
}

} // namespace

LoginFixture::LoginFixture()
    : m_folder(std::make_unique<testsupport::ProgramFolder>()),
      m_desktop(std::make_unique<testsupport::ScriptedDesktop>())
{
    ensureListTables(m_folder->filePath(QLatin1String(dbModule::CompanyListFileName)));
    ensureCompanyTables(m_folder->companyFile());
    dbModule::CompanyFolder() = m_folder->companyFolder();
    dbModule::OpenCompanyDb();
    modVoucherModify::CurrentUserPosition() = QStringLiteral("SUPER USER");
}

LoginFixture::~LoginFixture()
{
    modVoucherModify::CurrentUserPosition().clear();
    dbModule::CurrentUserId() = 0;
    dbModule::CurrentLoginNo() = 0;
    m_desktop.reset();
    m_folder.reset();
}

Database LoginFixture::company() const
{
    return dbModule::CompanyDatabase();
}

Database LoginFixture::companyList() const
{
    dbModule::OpenCompanyListDb();
    return dbModule::CompanyListDatabase();
}

void LoginFixture::ensureCompanyTables(const QString &companyFile)
{
    Database db = Database::open(companyFile, Database::Mode::Create);
    const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS Users (UserID INTEGER PRIMARY KEY, UserName "
                       "TEXT COLLATE NOCASE, UserFullName TEXT COLLATE NOCASE, UserPosition TEXT "
                       "COLLATE NOCASE, Password TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Position (PositionID INTEGER, PositionName "
                       "TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS UserProfile (Position TEXT COLLATE NOCASE, "
                       "Entry TEXT COLLATE NOCASE, \"Add\" TEXT COLLATE NOCASE, \"Modify\" TEXT "
                       "COLLATE NOCASE, \"Delete\" TEXT COLLATE NOCASE, \"View\" TEXT COLLATE "
                       "NOCASE, \"Print\" TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Login (LoginNo INTEGER PRIMARY KEY, UserID "
                       "INTEGER, LoginTime TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Company (CompanyName TEXT COLLATE NOCASE, City "
                       "TEXT COLLATE NOCASE, InstalledBy TEXT COLLATE NOCASE, InstalledByMobile "
                       "TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS FinancialYear (StartDate TEXT, EndDate TEXT)"),
    };
    for (const QString &sql : statements)
        db.execute(sql);
    db.close();
}

void LoginFixture::setCompany(const QString &companyFile, const QString &name, const QString &city,
                              const QDate &start, const QDate &end)
{
    ensureCompanyTables(companyFile);
    Database db = Database::open(companyFile);
    db.execute(QStringLiteral("DELETE FROM Company"));
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES (?, ?)"),
               {name, city});
    db.execute(QStringLiteral("DELETE FROM FinancialYear"));
    if (start.isValid())
        db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
                   {start.toString(Qt::ISODate), end.toString(Qt::ISODate)});
    db.close();
}

void LoginFixture::addUser(qint64 id, const QString &name, const QString &position,
                           const QString &storedPassword)
{
    company().execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, "
                                     "UserPosition, Password) VALUES (?, ?, ?, ?, ?)"),
                      {id, name, name, position, storedPassword});
}

void LoginFixture::setPath(const QVariant &defaultPath, const QVariant &backupPath,
                           const QVariant &autoBackup)
{
    companyList().execute(
        QStringLiteral("UPDATE Path SET DefaultPath = ?, BackupPath = ?, OT1 = ?"),
        {defaultPath, backupPath, autoBackup});
}
