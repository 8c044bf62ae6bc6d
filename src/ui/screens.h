#pragma once

#include "data/screennames.h"
#include "requests.h"
#include "widgetsfwd.h"

#include <QString>
#include <QStringList>

#include <functional>

// The table of screen openers. Lower layers (opening a stored entry, the
// ledger launchers, ShowReport, the main window's commands) open screens by
// name; the upper layers register how each screen is made when the program
// starts. A screen that is not registered opens nothing and shows nothing.
namespace screens {

// Makes (or finds) the screen and shows it; the request carries what the
// caller hands over (an entry, a report snapshot, ...). Returns the screen,
// or nullptr.
using Opener = std::function<QWidget *(const Request &request)>;

void registerOpener(const QString &name, Opener opener);
void unregisterOpener(const QString &name);
bool hasOpener(const QString &name);
// The names of every registered screen, sorted.
QStringList registeredNames();
// Runs the opener of name; nullptr when none is registered.
QWidget *open(const QString &name, const Request &request = {});
void clearForTests();

} // namespace screens
