#pragma once

namespace data {
class Session;
}

namespace stock {

// Registers every screen of the items and the stock in the table of screen
// openers: the item sale and purchase entries and the items master, one
// shared window each that shows the entry or item an opener asks for, and
// the books and stock screens.
void RegisterScreens(data::Session &session);

} // namespace stock
