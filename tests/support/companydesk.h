#pragma once

#include "support/programfolder.h"
#include "support/scripteddesktop.h"

#include <memory>

class QWidget;

namespace testsupport {

// Where a test of a screen, or of a service that may show a box, starts: a
// fresh program folder with its company open and a scripted desktop
// installed, both made anew for each test.
class CompanyDesk
{
public:
    enum class Answers
    {
        MayBeLeft,
        MustBeUsed
    };

    // For init(): false when the company did not open.
    bool start();
    // For cleanup(): fails the test for every box that came unasked and,
    // with MustBeUsed, for queued answers no box took. The desktop and the
    // folder are gone afterwards either way, so the next test starts clean.
    void finish(Answers answers = Answers::MustBeUsed);

    ProgramFolder &folder() const { return *m_folder; }
    ScriptedDesktop &desktop() const { return *m_desktop; }
    data::Session &session() const { return m_folder->session(); }
    const platform::Database &db() const { return session().company(); }

private:
    void reset();

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<ScriptedDesktop> m_desktop;
};

// Shows a top-level screen and waits until it is the active window, as the
// clerk finds it; false when it never became active.
bool showActive(QWidget *screen);

} // namespace testsupport
