#pragma once

#include "support/programfolder.h"
#include "support/scripteddesktop.h"

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>

// The control of a screen by its name; a missing one ends the test run.
template <class T> T *findControl(const QWidget *screen, const char *name)
{
    T *found = screen ? screen->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// A program folder with one company open as the login screens expect it: the
// company folder chosen, its file open, a desktop that answers from a queue.
class LoginFixture
{
public:
    LoginFixture();
    ~LoginFixture();

    testsupport::ProgramFolder &folder() { return *m_folder; }
    // The session over the fixture company, signed in as a super user.
    data::Session &session() const { return m_folder->session(); }
    testsupport::ScriptedDesktop &desktop() { return *m_desktop; }
    platform::Database company() const;
    platform::Database companyList() const;

    static void setCompany(const QString &companyFile, const QString &name, const QString &city,
                           const QDate &start = {}, const QDate &end = {});
    void addUser(qint64 id, const QString &name, const QString &position,
                 const QString &storedPassword);
    void setPath(const QVariant &defaultPath, const QVariant &backupPath = {},
                 const QVariant &autoBackup = {});

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
};
