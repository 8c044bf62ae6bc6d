#pragma once

namespace data {
class Session;
}

namespace cash {

// Registers the payment and receipt books in the table of screen openers.
void RegisterRegisterScreens(data::Session &session);

} // namespace cash
