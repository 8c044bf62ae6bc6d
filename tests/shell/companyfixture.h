#pragma once

#include "recordingscreens.h"

#include "shell/mdimain.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"

#include <QString>
#include <QVariant>

// A program folder with one open company whose file holds the settings row
// and the rights rows the main window reads.
class CompanyFixture
{
public:
    CompanyFixture();

    bool isValid() const { return m_folder.isValid(); }
    const testsupport::ProgramFolder &folder() const { return m_folder; }
    data::Session &session() const { return m_folder.session(); }
    // Replaces the Options row (no row when both are invalid QVariants and
    // noRow is set).
    void setOptions(const QVariant &ot17, const QVariant &ot18, bool noRow = false);
    void denyView(const QString &position, const QString &entry);
    // Writes a value of the program folder's settings file.
    void setSetting(const QString &key, const QString &value);

private:
    testsupport::ProgramFolder m_folder;
};

// Everything a main-window test starts from: the company, the scripted
// desktop, recording openers for every screen, and the main window (not yet
// shown). Members are made in this order and undone in reverse.
struct ShellFixture
{
    CompanyFixture company;
    testsupport::ScriptedDesktop desktop;
    RecordingScreens screens{allScreenNames()};
    MdiMain main{company.session()};
};
