#pragma once

namespace data {
class Session;
}

namespace registers {

// Registers the milk registers (plain and detailed, purchase and sale) and
// the profitability report in the table of screen openers, one shared
// window each.
void RegisterScreens(data::Session &session);

} // namespace registers
