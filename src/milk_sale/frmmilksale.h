#pragma once

#include "milk_purchase/collectionform.h"

// The milk sale screen: milk the centre sells to a party (any account with a
// code), entered on the collection form without devices. It differs from a
// collection in what FormProfile says: its entries are "Milk Sale" vouchers
// debited to the party at every save, its rights are those of the entry
// "Milk Sale", the code box finds a code alone, the typed-number check is
// gated by VoucherNumbering.Sale, the default SNF is Options.OT23 and the
// list's FAT is the plain mean of its rows.
class frmMilkSale : public milk_purchase::CollectionForm
{
    Q_OBJECT
public:
    explicit frmMilkSale(data::Session &session, QWidget *parent = nullptr);

    static milk_purchase::FormProfile Profile();
};
