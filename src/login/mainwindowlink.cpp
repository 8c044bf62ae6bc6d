/*
 * Keeps one process-wide record of the main window's callbacks, caption, open flag and login
 * numbers, and forwards requests to whichever callbacks are set. The state switches and the
 * caption write the record before they call out, so a callback that reads it back sees the new
 * values.
 */
#include "mainwindowlink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace dbModule {

namespace {

struct LinkState
{
    MainWindowLink link;
    QString caption;
    bool open = false;
    qint64 userId = 0;
    qint64 loginNo = 0;
};

LinkState &linkState()
{
    static LinkState s;
    return s;
}

} // namespace

void SetMainWindowLink(MainWindowLink link)
{
    linkState().link = std::move(link);
}

void SetCompanyOpenState()
{
    linkState().open = true;
    if (linkState().link.setCompanyOpenState)
        linkState().link.setCompanyOpenState();
}

void SetCompanyClosedState()
{
    linkState().open = false;
    // The closed state shows the program's name alone.
    linkState().caption = SubMain::ProgramName();
    // When setCompanyClosedState is set, setCaption is not called here, so the title shown after
    // closing is left to that callback.
    if (linkState().link.setCompanyClosedState)
        linkState().link.setCompanyClosedState();
    else if (linkState().link.setCaption)
        linkState().link.setCaption(linkState().caption);
}

void SetMainCaption(const QString &caption)
{
    linkState().caption = caption;
    if (linkState().link.setCaption)
        linkState().link.setCaption(caption);
}

void MakeMenuOn()
{
    if (linkState().link.makeMenuOn)
        linkState().link.makeMenuOn();
}

void ShowChild(QWidget *screen)
{
    if (linkState().link.showChild)
        linkState().link.showChild(screen);
    else
        screen->show();
}

QString MainCaption()
{
    return linkState().caption;
}

bool CompanyOpenState()
{
    return linkState().open;
}

// Callers read and assign through the reference; the value is 0 until a login sets it.
qint64 &CurrentUserId()
{
    return linkState().userId;
}

qint64 &CurrentLoginNo()
{
    return linkState().loginNo;
}

} // namespace dbModule

namespace SubMain {

QString &ReleaseId()
{
    static QString id;
    return id;
}

// Only the last suffix is cut, so "app.v2.exe" gives "app.v2". The fixed name serves when Qt
// reports no path.
QString ProgramName()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("Orvanta") : QFileInfo(path).completeBaseName();
}

} // namespace SubMain
