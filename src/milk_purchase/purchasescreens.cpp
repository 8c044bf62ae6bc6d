/*
 * Makes both milk collection screens openable by their registered names, through the shared
 * template that also handles entry requests.
 */
#include "purchasescreens.h"

#include "data/screennames.h"
#include "frmmilkpurchase.h"

namespace milk_purchase {

void RegisterScreens(data::Session &session)
{
    RegisterCollectionScreen<frmMilkPurchase>(session, screens::frmMilkPurchase);
    RegisterCollectionScreen<frmMilkPurchase2>(session, screens::frmMilkPurchase2);
}

} // namespace milk_purchase
