#pragma once

namespace data {
class Session;
}

namespace cash {

// Registers the payment and receipt screens and their books in the table of
// screen openers: one shared entry window each for new entries, a window of
// its own for a stored voucher.
void RegisterScreens(data::Session &session);

} // namespace cash
