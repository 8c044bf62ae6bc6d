/*
 * Both screens are one CollectionForm: each constructor only hands the base its device variant and
 * its own screen name, and adds no behaviour itself.
 */
#include "frmmilkpurchase.h"

#include "data/screennames.h"

frmMilkPurchase::frmMilkPurchase(data::Session &session, QWidget *parent)
    : milk_purchase::CollectionForm(session, milk_purchase::Variant::WithDevices,
                                    screens::frmMilkPurchase, parent)
{
}

frmMilkPurchase2::frmMilkPurchase2(data::Session &session, QWidget *parent)
    : milk_purchase::CollectionForm(session, milk_purchase::Variant::WithoutDevices,
                                    screens::frmMilkPurchase2, parent)
{
}
