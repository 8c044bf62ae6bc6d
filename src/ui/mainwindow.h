#pragma once

#include "data/session.h"

#include "screens.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

// The main window as the lower layers see it. The login, the company list
// and the entry screens live below the shell, yet they switch the main
// window's state, write its caption, have the ribbon built and put their
// screens inside it. The shell installs the real work here when the main
// window is made; without it (tests of a lower layer) the calls do nothing,
// and ShowChild shows the screen as a window of its own.
namespace mainwindow {

struct Hooks
{
    std::function<void()> closedState;
    std::function<void()> openState;
    std::function<void()> makeMenuOn;
    std::function<void(const QString &)> setCaption;
    std::function<void(QWidget *)> showChild;
};

void install(Hooks hooks);
void uninstall();

// Puts a screen into the main window as a child window (or brings it to the
// front when it is already there), modeless.
void ShowChild(QWidget *screen);

// Registers the opener of a screen with one window: opening it again brings
// that window to the front. A request for screens::Window::New makes a window
// of its own each time. prepare (optional) runs on the screen, before it is
// shown, when the request carries a subject of kind Request; the shared
// window, already open, is prepared likewise, so it shows what it was asked
// for. A screen that works on the company is made with the session, which
// must outlive every screen.
template <class Screen, class Request = std::monostate>
void RegisterScreen(data::Session &session, const QString &name,
                    std::function<void(Screen *, const Request &)> prepare = {})
{
    screens::registerOpener(name,
                            [&session, prepare](const screens::Request &request) -> QWidget * {
                                static QPointer<Screen> shared;
                                const bool own = request.window == screens::Window::New;
                                const auto prepared = [&](Screen *screen) {
                                    if (!prepare)
                                        return;
                                    if (const Request *subject = request.template as<Request>())
                                        prepare(screen, *subject);
                                };
                                if (!own && shared) {
                                    prepared(shared);
                                    ShowChild(shared);
                                    return shared;
                                }
                                Screen *screen = nullptr;
                                if constexpr (std::is_constructible_v<Screen, data::Session &>)
                                    screen = new Screen(session);
                                else
                                    screen = new Screen;
                                screen->setAttribute(Qt::WA_DeleteOnClose);
                                if (!own)
                                    shared = screen;
                                prepared(screen);
                                ShowChild(screen);
                                return screen;
                            });
}
void SetCaption(const QString &caption);
// MdiMain.MakeMenuOn: builds the ribbon after a login.
void MakeMenuOn();

// The program file's name without its extension ("Orvanta" for Orvanta).
QString ExecutableName();

// The caption of the company-open state, built from its pieces exactly as
// the login writes it.
struct CaptionParts
{
    QString companyName;
    QString city;
    QDate yearStart;
    QDate yearEnd;
    QString userName; // as typed in the login screen
    QString position;
    QString companyFolder;
};
QString CompanyOpenCaption(const CaptionParts &parts);

} // namespace mainwindow

namespace dbModule {

// No company open: the ribbon hidden, the menu items of that state, the
// caption the program file's name.
void SetCompanyClosedState();
// A company open: the ribbon shown, the menu items by the user's rights.
// Rights errors reach the caller.
void SetCompanyOpenState();

} // namespace dbModule

namespace SubMain {

// This program's release, sent to the release service and shown in the
// caption.
inline constexpr auto ProgramRelease = "191128";
// The release id of the run; set by the splash's release check.
QString &ReleaseId();

} // namespace SubMain

namespace modVoucherModify {

// The back colours of the entry screens' text boxes: the box with the focus,
// and the others. The main window sets them when it loads.
QColor &FocusBackColor();
QColor &FieldBackColor();

} // namespace modVoucherModify
