#pragma once

#include "platform/db/database.h"
#include "platform/desktop/background.h"

#include <QString>

#include <functional>

namespace ui {

using platform::desktop::CancelRequested;
using platform::desktop::Progress;
using platform::desktop::RunCancellableInBackground;
using platform::desktop::RunInBackground;

// Runs `read` under the progress bar on a read-only connection of its own to
// the file `db` has open, closed when the read is done. What `read` throws is
// thrown again here; the failures the data layer reports meanwhile (the
// routines that go on without a value) are reported here first. A closed
// connection (which fails as it would), one with no file, or one inside a
// transaction (whose rows another connection would not see) is read on
// directly here, with no bar.
void ReadInBackground(
    const QString &label, const platform::Database &db,
    const std::function<void(const platform::Database &, const Progress &)> &read);

} // namespace ui
