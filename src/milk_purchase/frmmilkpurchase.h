#pragma once

#include "collectionform.h"

// The milk collection screen with the analyzer and the weighing scale: the
// default collection screen (Options.OT18 not "Y").
class frmMilkPurchase : public milk_purchase::CollectionForm
{
    Q_OBJECT
public:
    explicit frmMilkPurchase(data::Session &session, QWidget *parent = nullptr);
};

// The milk collection screen without devices: the clerk types every value
// (Options.OT18 = "Y").
class frmMilkPurchase2 : public milk_purchase::CollectionForm
{
    Q_OBJECT
public:
    explicit frmMilkPurchase2(data::Session &session, QWidget *parent = nullptr);
};
