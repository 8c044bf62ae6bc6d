#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Whole percentages 0..100; may be called from the worker thread.
using Progress = std::function<void(int percent)>;

// Runs work on a thread of its own and waits for it with a progress bar
// in front of every window: the windows repaint and the timers run, but no
// input reaches them until the work is done. An exception of the work is
// thrown again here, on the window's thread. The work must not touch
// widgets or the connections of the window's thread.
void RunInBackground(const QString &label, const std::function<void(const Progress &)> &work);

} // namespace ui
