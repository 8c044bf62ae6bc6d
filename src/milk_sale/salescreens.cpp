#include "salescreens.h"

namespace milk_sale {

void RegisterScreens(data::Session &) {}

} // namespace milk_sale
