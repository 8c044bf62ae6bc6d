#pragma once

namespace data {
class Session;
}

namespace stock {

// Registers the books and the stock screens in the table of screen openers:
// the sale and purchase books, the list of items, the stock register and the
// item ledger, one shared window each.
void RegisterBookScreens(data::Session &session);

} // namespace stock
