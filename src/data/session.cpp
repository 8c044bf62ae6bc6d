/*
 * Holds the two data files a run works on, the company's and the new year's, and who is signed in.
 * Both files are opened through openOn and replaced by an empty Database on closing. The settings
 * and the company row are cached from the company file, so they are dropped when another file is
 * opened, when the company closes and before either is saved. Queries and statements first check
 * that their file is open.
 */
#include "session.h"

#include "dbmodule.h"
#include "rights.h"

#include "errorreport.h"
#include "schema.h"

#include <QDir>

using platform::Database;
using platform::DbError;

namespace data {

namespace {

// Keeps db on the file at path: the same file stays open, another file
// replaces it, a failure closes the stale connection and reports.
bool openOn(Database &db, const QString &path)
{
    if (db.isOpen() && db.isSameFile(path))
        return true;
    try {
        // Opened into a local first, so db is replaced only once the new file is really open.
        Database opened = Database::open(path, Database::Mode::ReadWrite);
        db.close();
        db = opened;
        return true;
    } catch (const DbError &error) {
        // The failure is reported here, so callers get false and no exception; db no longer refers
        // to the former file.
        db.close();
        db = Database();
        data::reportError(error);
        return false;
    }
}

} // namespace

platform::RecordSet openRecordset(const Database &db, const QString &sql,
                                  const QVariantList &values)
{
    if (!db.isOpen())
        throw DbError(platform::dberr::NotOpen,
                      QStringLiteral("Operation is not allowed when the object is closed."));
    return db.query(sql, values);
}

Session::~Session()
{
    // After an earlier explicit close() the company is no longer open, so closeCompany skips the
    // statistics step here.
    close();
}

QString Session::companyFilePath() const
{
    return QDir(m_companyFolder).filePath(QLatin1String(dbModule::CompanyFileName));
}

bool Session::openCompany()
{
    const QString path = companyFilePath();
    // Tested before openOn, which may replace the connection. Reopening the same file keeps both
    // caches; for another file they go even if the open then fails.
    if (!m_company.isOpen() || !m_company.isSameFile(path)) {
        m_options.reset();
        m_companyRecord.reset();
    }
    return openOn(m_company, path);
}

void Session::closeCompany()
{
    // The engine's advice: refresh, on the way out, the statistics that the
    // queries of this connection found stale. Nothing to report if it cannot.
    if (m_company.isOpen()) {
        // The catch keeps a failed refresh from skipping the close and the resets below; the
        // destructor comes through here too.
        try {
            schema::refreshStatistics(m_company, schema::DataFile::Company,
                                      schema::Recount::Always);
        } catch (const DbError &) {
        }
    }
    m_company.close();
    m_company = Database();
    m_options.reset();
    m_companyRecord.reset();
}

void Session::saveOptions(const QVariantMap &values)
{
    // Dropped before the write, so if writeOptions throws, the next options() reads the file
    // again. A reference taken from options() must not be used across this call.
    m_options.reset();
    writeOptions(m_company, values);
    reread(m_options);
}

void Session::saveCompanyInfo(const QMap<QString, QString> &values)
{
    // The same order as in saveOptions, for the same reason.
    m_companyRecord.reset();
    writeCompanyInfo(m_company, values);
    reread(m_companyRecord);
}

platform::RecordSet Session::openRecordset(const QString &sql, const QVariantList &values) const
{
    return data::openRecordset(m_company, sql, values);
}

void Session::execute(const QString &sql, const QVariantList &values) const
{
    // A write on a closed company fails with the same error as a read does in data::openRecordset.
    if (!m_company.isOpen())
        throw DbError(platform::dberr::NotOpen,
                      QStringLiteral("Operation is not allowed when the object is closed."));
    m_company.execute(sql, values);
}

QString Session::newYearFilePath() const
{
    return QDir(m_newYearFolder).filePath(QLatin1String(dbModule::CompanyFileName));
}

bool Session::openNewYear()
{
    // Nothing is cached from the new-year file, so there is nothing to drop first.
    return openOn(m_newYear, newYearFilePath());
}

platform::RecordSet Session::openNewYearRecordset(const QString &sql,
                                                  const QVariantList &values) const
{
    return data::openRecordset(m_newYear, sql, values);
}

void Session::signIn(const SignedInUser &user, qint64 loginNo)
{
    m_user = user;
    m_loginNo = loginNo;
}

void Session::signOut()
{
    // The position becomes empty with the rest, so isSuperUser() is false after a sign-out.
    m_user = {};
    m_loginNo = 0;
}

bool Session::may(RightsEntry entry, Action action) const
{
    return data::may(m_company, m_user.position, entry, action);
}

void Session::closeNewYear()
{
    m_newYear.close();
    m_newYear = Database();
}

void Session::close()
{
    closeCompany();
    closeNewYear();
}

} // namespace data
