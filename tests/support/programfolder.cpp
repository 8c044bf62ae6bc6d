/*
 * Lays out a temporary program folder with new data files and points the global dbModule at it for
 * the object's lifetime. As that setting is shared, two of these objects alive at once would
 * disturb each other.
 */
#include "programfolder.h"

#include "data/dbmodule.h"
#include "data/schema.h"

#include <QDir>

namespace testsupport {

ProgramFolder::ProgramFolder(bool withCompany)
{
    // State left by an earlier test is cleared before the new folder is set.
    dbModule::ResetForTests();
    dbModule::SetProgramFolder(m_dir.path());
    schema::createFile(m_dir.filePath(QLatin1String(dbModule::CompanyListFileName)),
                       schema::DataFile::CompanyList);
    schema::createFile(m_dir.filePath(QLatin1String(dbModule::SmsFileName)), schema::DataFile::Sms);
    if (withCompany)
        addCompany(QStringLiteral("Data 1"));
}

ProgramFolder::~ProgramFolder()
{
    // The session closes its files before the shared state is reset and the directory is deleted.
    m_session->close();
    dbModule::ResetForTests();
}

QString ProgramFolder::companyFolder() const
{
    return m_dir.filePath(QStringLiteral("Data 1"));
}

QString ProgramFolder::companyFile() const
{
    return QDir(companyFolder()).filePath(QLatin1String(dbModule::CompanyFileName));
}

bool ProgramFolder::openCompany() const
{
    m_session->setCompanyFolder(companyFolder());
    return m_session->openCompany();
}

QString ProgramFolder::addCompany(const QString &folderName)
{
    // mkpath also succeeds when the folder already exists.
    QDir(m_dir.path()).mkpath(folderName);
    const QString folder = m_dir.filePath(folderName);
    schema::createFile(QDir(folder).filePath(QLatin1String(dbModule::CompanyFileName)),
                       schema::DataFile::Company);
    return folder;
}

} // namespace testsupport
