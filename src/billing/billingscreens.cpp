#include "billingscreens.h"

namespace billing {

void RegisterScreens(data::Session &) {}

} // namespace billing
