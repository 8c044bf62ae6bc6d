#pragma once

#include "platform/desktop/background.h"

namespace ui {

using platform::desktop::CancelRequested;
using platform::desktop::Progress;
using platform::desktop::RunCancellableInBackground;
using platform::desktop::RunInBackground;

} // namespace ui
