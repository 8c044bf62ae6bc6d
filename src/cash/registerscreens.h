#pragma once

namespace data {
class Session;
}

namespace cash {

// Registers the entry screen and the book of every kind of cash voucher in
// the table of screen openers: one shared entry window each for new entries,
// a window of its own for a stored voucher.
void RegisterScreens(data::Session &session);
// The kinds' stored vouchers opened in their entry screens, each in a
// window of its own; a part of RegisterScreens.
void RegisterEntryRoutes();

} // namespace cash
