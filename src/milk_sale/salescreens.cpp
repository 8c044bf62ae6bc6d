#include "salescreens.h"

#include "frmmilksale.h"

#include "data/screennames.h"
#include "milk_purchase/purchasescreens.h"

namespace milk_sale {

void RegisterScreens(data::Session &session)
{
    // The ribbon shows the one shared window (only brought forward when it is
    // open); a stored sale opened from a register gets a new window each
    // time, which shows it.
    milk_purchase::RegisterCollectionScreen<frmMilkSale>(session, screens::frmMilkSale);
}

} // namespace milk_sale
