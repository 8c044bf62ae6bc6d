#include "frmmilksale.h"

#include "data/entrytypes.h"
#include "data/screennames.h"
#include "milk_purchase/aftersave.h"

using milk_purchase::FormProfile;

FormProfile frmMilkSale::Profile()
{
    FormProfile profile;
    profile.transactionType = entrytypes::word(entrytypes::Type::MilkSale);
    profile.rightsEntry = data::rights::MilkSale;
    profile.title = QStringLiteral("MILK SALE");
    profile.titleKey = milk_purchase::MilkSaleTitleKey;
    profile.posting = milk_purchase::PostingRule::DebitAlways;
    profile.numberCheckColumn = QStringLiteral("Sale");
    profile.defaultSnf = &data::Options::saleDefaultSnf;
    profile.farmerSearch = false;
    // A sale is stored as typed: no litre or FAT limits of a single pour and
    // no completion of the kilograms.
    profile.checksPour = false;
    profile.farmerExtras = false;
    profile.saleStrip = true;
    profile.afterSave = milk_purchase::RunSaleAfterSave;
    return profile;
}

frmMilkSale::frmMilkSale(data::Session &session, QWidget *parent)
    : milk_purchase::CollectionForm(session, milk_purchase::Variant::WithoutDevices,
                                    screens::frmMilkSale, parent, Profile())
{
}
