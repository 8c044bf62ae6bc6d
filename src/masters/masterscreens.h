#pragma once

namespace data {
class Session;
}

namespace masters {

// Registers the farmer screen: one shared window for a new farmer (the
// ribbon, the menu, F3 of the entry screens), a window of its own where the
// opener asks for one; an "AccountID" argument shows that stored farmer.
void RegisterScreens(data::Session &session);

} // namespace masters
