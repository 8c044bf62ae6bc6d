#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary program folder with a fresh Companies12.mdb and SMS.mdb, and a
// company folder "Data 1" with a fresh Kalvex12.mdb. dbModule is pointed at
// it (and reset) on construction and reset again on destruction.
class ProgramFolder
{
public:
    explicit ProgramFolder(bool withCompany = true);
    ~ProgramFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString companyFolder() const;
    QString companyFile() const;

    // Points dbModule at the "Data 1" company and opens it; false when the
    // open failed (its box was shown).
    bool openCompany() const;

    // Adds another company folder with a fresh company data file.
    QString addCompany(const QString &folderName);

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
