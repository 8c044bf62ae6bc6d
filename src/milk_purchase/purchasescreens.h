#pragma once

namespace data {
class Session;
}

namespace milk_purchase {

// Registers both collection screens: one shared window for new entries (the
// ribbon and the menu), a window of its own where the opener asks for one; a
// "VoucherID" argument shows that stored milk purchase.
void RegisterScreens(data::Session &session);

} // namespace milk_purchase
