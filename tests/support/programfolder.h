#pragma once

#include "data/session.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A temporary program folder with a fresh Companies12.mdb and SMS.mdb, and a
// company folder "Data 1" with a fresh Kalvex12.mdb, and a session of its
// own for the tests to hand to what they test. dbModule's program folder is
// pointed at it (and reset) on construction and reset again on destruction.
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

    // The folder's session: no company open, nobody signed in until a test
    // says so.
    data::Session &session() const { return *m_session; }

    // Points the session at the "Data 1" company and opens it; false when
    // the open failed (its box was shown).
    bool openCompany() const;

    // Adds another company folder with a fresh company data file.
    QString addCompany(const QString &folderName);

private:
    QTemporaryDir m_dir;
    // Made after the folder and gone before it, so its files close before
    // the folder is removed.
    std::unique_ptr<data::Session> m_session = std::make_unique<data::Session>();
};

} // namespace testsupport
