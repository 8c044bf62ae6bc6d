#pragma once

#include "aftersave.h"

#include "platform/report/report.h"

// The slip of a saved entry, shared by the milk purchase and sale screens:
// its row in Printing, its print roads, and its share by WhatsApp.
namespace milk_purchase {

// What the slip row of each screen holds beyond the common columns.
struct SlipKind
{
    bool devices = false; // the analyzer's added water and the rate settings
    // The milk sale's slip: the boxes copied as shown, and no print name,
    // regional words or balances.
    bool sale = false;
};

// The slip row of a collection screen.
SlipKind purchaseSlip(Variant variant);
inline constexpr SlipKind SaleSlip{false, true};

// The farmer's row as the slip and its upload show him; empty without the
// account.
platform::RecordSet slipFarmer(const platform::Database &db, qint64 accountId);

// Writes the slip row of the kind; false (after its box) when it could not
// be written.
bool fillSlipRows(data::Session &session, const SlipKind &kind, const MilkEntry &entry,
                  qint64 voucherId);
void printSlip(const platform::Database &db, SlipRoad road, const QString &entryNo);
// The built-in slip, the design of the roads without MilkSlip.rpt.
platform::report::Design builtInSlip();
void sendSlipWhatsApp(data::Session &session, const SlipKind &kind, const MilkEntry &entry,
                      qint64 voucherId);

} // namespace milk_purchase
