/*
 * Builds a program folder and a scripted desktop for each test, and on finish() tears both down
 * before judging what the desktop recorded.
 */
#include "companydesk.h"

#include <QTest>
#include <QWidget>

namespace testsupport {

void CompanyDesk::reset()
{
    // The desktop goes first: it restores the backend it found.
    m_desktop.reset();
    m_folder.reset();
}

bool CompanyDesk::start()
{
    reset();
    m_folder = std::make_unique<ProgramFolder>();
    m_desktop = std::make_unique<ScriptedDesktop>();
    return m_folder->openCompany();
}

void CompanyDesk::finish(Answers answers)
{
    // Both results are taken before reset() destroys the desktop. The checks come after it because
    // a failing QVERIFY2 returns at once and would skip the teardown.
    const QStringList unexpected = m_desktop ? m_desktop->unexpected() : QStringList();
    const bool unused = answers == Answers::MustBeUsed && m_desktop && !m_desktop->allAnswersUsed();
    reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'|')));
    QVERIFY2(!unused, "answers queued for boxes that never came");
}

bool showActive(QWidget *screen)
{
    screen->show();
    screen->activateWindow();
    return QTest::qWaitForWindowActive(screen);
}

} // namespace testsupport
