#pragma once

#include "data/session.h"

namespace passbook {

// Registers the pass book screen in the table of screen openers.
void RegisterScreens(data::Session &session);

} // namespace passbook
