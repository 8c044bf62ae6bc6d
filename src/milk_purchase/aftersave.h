#pragma once

#include "milkentry.h"

#include <QString>

namespace data {
class Session;
}

namespace milk_purchase {

// Which collection screen runs the after-save steps: the screen with devices
// queues its SMS for the outside sender and puts the device columns on the
// slip; the screen without devices sends its SMS directly.
enum class Variant
{
    WithDevices,    // frmMilkPurchase
    WithoutDevices, // frmMilkPurchase2
};

// The farmer's SMS of a saved entry, by the enabled "Milk Purchase" template.
// Returns the status text (unused by the screens); errors show their own box.
QString SendEntrySms(data::Session &session, Variant variant, qint64 voucherId);

// Writes the slip row of a saved entry into Printing of Companies12.mdb.
// False (after showing its own box) when the row could not be written: then
// nothing may be printed or sent.
bool FillSlipRows(data::Session &session, Variant variant, const MilkEntry &entry,
                  qint64 voucherId);

// Prints or previews the slip by OT3/OT19/OT4 (design 615 or MilkSlip.rpt).
void PrintSlip(data::Session &session);

// The slip as a PDF, uploaded and offered by WhatsApp to the farmer.
void SendSlipWhatsApp(data::Session &session, const MilkEntry &entry, qint64 voucherId);

// Steps 6 and 7 of a save: SMS, then slip and WhatsApp by the Print right,
// Options.OT2/OT25 and AskForBillPrinting (its questions through the desktop
// seam). Errors of each step are shown in their own box; none undoes the save.
void RunAfterSave(data::Session &session, Variant variant, const MilkEntry &entry,
                  qint64 voucherId);

} // namespace milk_purchase
