#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the login and the company list need of the main window, which is built
// in a higher layer. The main window registers its side when it starts; until
// then (and in tests) the calls only record what they were asked.
namespace dbModule {

struct MainWindowLink
{
    std::function<void(const QString &caption)> setCaption;
    std::function<void()> setCompanyOpenState;
    std::function<void()> setCompanyClosedState;
    std::function<void()> makeMenuOn;
    // Shows a screen as a child window of the main window.
    std::function<void(QWidget *screen)> showChild;
};

void SetMainWindowLink(MainWindowLink link);

// The state switches and the caption of the main window.
void SetCompanyOpenState();
void SetCompanyClosedState();
void SetMainCaption(const QString &caption);
void MakeMenuOn();
// Shows a screen as a child window (a plain window without a main window).
void ShowChild(QWidget *screen);

// The caption last written and whether a company is open (kept here too, so
// that tests and the screens can read them without a main window).
QString MainCaption();
bool CompanyOpenState();

// The logged-in user and login, set by a successful login.
qint64 &CurrentUserId();
qint64 &CurrentLoginNo();

} // namespace dbModule

namespace SubMain {

// The program's release id, shown in the caption; set at start.
QString &ReleaseId();
// The program's executable file name without its extension.
QString ProgramName();

} // namespace SubMain
