#pragma once

namespace data {
class Session;
}

namespace milk_sale {

// Registers the milk sale screen in the table of screen openers.
void RegisterScreens(data::Session &session);

} // namespace milk_sale
