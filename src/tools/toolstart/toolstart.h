#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The start of a small tool that stands beside the program's files: one
// window, its boxes through the Qt desktop, and the program folder set to
// the tool's own folder (its settings file holds the data files' password).
namespace toolstart {

// Makes the tool's window on the folder the tool stands in.
using WindowMaker = std::function<std::unique_ptr<QWidget>(const QString &folder)>;

// Runs the tool named name until its window closes, then closes every data
// file; returns the application's exit code.
int RunTool(int argc, char *argv[], const QString &name, const WindowMaker &makeWindow);

} // namespace toolstart
