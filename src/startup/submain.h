#pragma once

#include <QString>

#include <functional>

// The start of the program: brings the program settings file up to date,
// sets the software id and hands over to the splash screen.
namespace SubMain {

// The id the vendor's services know this program by.
QString &SoftwareId();
// The release id (SubMain::ReleaseId) lives with the main window's caption
// in ui/mainwindow.h, so the login below the shell can write it.

// Runs the start routine. showSplash is called once the settings file is
// upgraded. A failing upgrade shows the "Information Message No. : " box
// and the start ends there: the result is false and no splash is shown.
// A missing or unreadable Companies12.mdb is reported by its opener and the
// start goes on.
bool Main(const std::function<void()> &showSplash);

} // namespace SubMain
