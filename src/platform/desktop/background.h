#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform::desktop {

// Whole percentages 0..100; may be called from the worker thread.
using Progress = std::function<void(int percent)>;

// Runs work on a thread of its own and waits for it with a progress bar
// in front of every window: the windows repaint and the timers run, but no
// input reaches them until the work is done. An exception of the work is
// thrown again here, on the window's thread. The work must not touch
// widgets or the connections of the window's thread.
void RunInBackground(const QString &label, const std::function<void(const Progress &)> &work);

// Is it the bar RunInBackground shows in front of the windows?
bool IsProgressBar(const QWidget *widget);

// True once the operator asked the work to stop; may be asked from the
// worker thread as often as the work likes.
using CancelRequested = std::function<bool()>;

// RunInBackground for work that can stop early: the bar has a Cancel button
// (Escape presses it too). Cancel only raises the flag the work asks; the
// work decides where it stops, and this returns (or throws what the work
// threw) once it has.
void RunCancellableInBackground(
    const QString &label,
    const std::function<void(const Progress &, const CancelRequested &)> &work);

} // namespace platform::desktop
