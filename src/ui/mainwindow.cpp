/*
 * Lets other code reach the main window through one set of callbacks, which install fills and
 * uninstall empties. A call whose hook is not set does nothing, except ShowChild, which then shows
 * the screen itself. The release id and the two colours are also kept here, as statics handed out
 * by reference, so an assignment through one changes what later callers read.
 */
#include "mainwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace mainwindow {

namespace {
Hooks &hooks()
{
    static Hooks h;
    return h;
}
} // namespace

void install(Hooks h)
{
    // Replaces the whole set: a hook left empty in h is not kept from the earlier one.
    hooks() = std::move(h);
}

void uninstall()
{
    hooks() = Hooks();
}

void ShowChild(QWidget *screen)
{
    if (!screen)
        return;
    if (hooks().showChild) {
        hooks().showChild(screen);
        return;
    }
    screen->show();
    // show() does not bring forward a window that is already visible, so it is raised as well.
    screen->raise();
}

void SetCaption(const QString &caption)
{
    if (hooks().setCaption)
        hooks().setCaption(caption);
}

void MakeMenuOn()
{
    if (hooks().makeMenuOn)
        hooks().makeMenuOn();
}

QString ExecutableName()
{
    // Only the last suffix is dropped: "app.v2.exe" gives "app.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString CompanyOpenCaption(const CaptionParts &p)
{
    const QString dateFormat = QStringLiteral("dd-MM-yy");
    // The two literals after the release id add up to four spaces before the bracket.
    return ExecutableName() + QLatin1String(" #") + SubMain::ReleaseId() + QLatin1String("  ") +
           QLatin1String("  [") + p.companyName + QLatin1String(", ") + p.city +
           QLatin1String("] [FY = ") + p.yearStart.toString(dateFormat) + QLatin1String(" to ") +
           p.yearEnd.toString(dateFormat) + QLatin1String("] User=") + p.userName +
           QLatin1String(" [") + p.position + QLatin1String("] ") + QLatin1String(" @") +
           p.companyFolder;
}

} // namespace mainwindow

namespace dbModule {

void SetCompanyClosedState()
{
    if (mainwindow::hooks().closedState)
        mainwindow::hooks().closedState();
}

void SetCompanyOpenState()
{
    if (mainwindow::hooks().openState)
        mainwindow::hooks().openState();
}

} // namespace dbModule

namespace SubMain {

QString &ReleaseId()
{
    // Empty until assigned; the caption then has nothing after its #.
    static QString id;
    return id;
}

} // namespace SubMain

namespace modVoucherModify {

QColor &FocusBackColor()
{
    static QColor colour(Qt::white);
    return colour;
}

QColor &FieldBackColor()
{
    static QColor colour(237, 243, 243);
    return colour;
}

} // namespace modVoucherModify
