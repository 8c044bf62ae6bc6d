/*
 * Builds a program folder with one open, signed-in company for a login test and gives the test SQL
 * access to the rows that the login code reads. The constructor opens the company before it signs
 * in, since the session works on that company; later calls go through this session or the company
 * list. The destructor takes the desktop down before the folder.
 */
#include "loginfixture.h"

#include "data/dbmodule.h"

#include <QDir>

using platform::Database;

LoginFixture::LoginFixture()
    : m_folder(std::make_unique<testsupport::ProgramFolder>()),
      m_desktop(std::make_unique<testsupport::ScriptedDesktop>())
{
    m_folder->openCompany();
    session().signIn({0, {}, QLatin1String(data::SuperUserPosition)}, 0);
}

LoginFixture::~LoginFixture()
{
    m_desktop.reset();
    m_folder.reset();
}

Database LoginFixture::company() const
{
    return session().company();
}

Database LoginFixture::companyList() const
{
    // The list is opened first, because the handle returned below is the one this call prepares.
    dbModule::OpenCompanyListDb();
    return dbModule::CompanyListDatabase();
}

void LoginFixture::setCompany(const QString &companyFile, const QString &name, const QString &city,
                              const QDate &start, const QDate &end)
{
    Database db = Database::open(companyFile);
    // Deleting before inserting leaves exactly one company row, whatever the file held.
    db.execute(QStringLiteral("DELETE FROM Company"));
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES (?, ?)"),
               {name, city});
    db.execute(QStringLiteral("DELETE FROM FinancialYear"));
    // Without a valid start date the table stays empty: a company with no financial year.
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
    // There is no WHERE and no INSERT: existing rows change, and an empty table stays empty.
    companyList().execute(
        QStringLiteral("UPDATE Path SET DefaultPath = ?, BackupPath = ?, OT1 = ?"),
        {defaultPath, backupPath, autoBackup});
}
