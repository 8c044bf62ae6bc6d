#pragma once

namespace data {
class Session;
}

namespace billing {

// Registers the farmer bill screen, the bill viewer, the bill book and the
// commission screens in the table of screen openers.
void RegisterScreens(data::Session &session);

} // namespace billing
