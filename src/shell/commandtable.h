#pragma once

#include <QString>

// The commands of the ribbon and the classic menu that open a screen, in
// one table: a screen reached both ways is opened the same way from either.
namespace shell {

struct ScreenCommand
{
    const char *ribbonKey; // nullptr: no ribbon button
    const char *menuItem;  // nullptr: no menu item
    const char *screen;    // the registered screen name; opened for a new entry
};

// The command of a ribbon button or a menu item; nullptr when it is not one
// of the table (it has its own handler, or does nothing).
const ScreenCommand *ribbonCommand(const QString &key);
const ScreenCommand *menuCommand(const QString &item);

} // namespace shell
