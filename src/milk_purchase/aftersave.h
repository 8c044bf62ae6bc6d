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

// The base of the WhatsApp click-to-chat address the slip's message opens
// (+ "send?phone=...&text=..."), a setting of the program folder's settings
// file.
inline constexpr auto ClickToChatKey = "Services/WhatsAppClickToChatAddress";
inline constexpr auto DefaultClickToChat = "https://api.whatsapp.com/";

// The slip's external design in the program folder, and its built-in design.
inline constexpr auto SlipDesignFile = "MilkSlip.rpt";
inline constexpr int SlipReportNo = 615;

// Where PrintSlip sends the slip row.
enum class SlipRoad
{
    DesignToPrinter,  // MilkSlip.rpt straight to the printer, no window
    DesignPreview,    // MilkSlip.rpt in a preview window
    ViewerDesign,     // the viewer with MilkSlip.rpt (report 1001)
    BuiltInToPrinter, // the built-in slip straight to the printer, no window
    ViewerBuiltIn,    // the viewer with the built-in slip (report 615)
};
// The road of the settings OT3, OT19 and OT4 (each on only when "Y").
SlipRoad ChooseSlipRoad(bool ot3, bool ot19, bool ot4);

// The farmer's SMS of a saved entry, by the enabled "Milk Purchase" template.
// Returns the status text (unused by the screens); errors show their own box.
QString SendEntrySms(data::Session &session, Variant variant, qint64 voucherId);

// Writes the slip row of a saved entry into Printing of Companies12.mdb.
// False (after showing its own box) when the row could not be written: then
// nothing may be printed or sent.
bool FillSlipRows(data::Session &session, Variant variant, const MilkEntry &entry,
                  qint64 voucherId);

// Prints or previews the slip by OT3/OT19/OT4 (design 615 or MilkSlip.rpt),
// printed as a job named after the slip and the entry number. Throws
// platform::DbError (a missing design, a printer that did not take the
// slip); the caller shows it.
void PrintSlip(data::Session &session, const QString &entryNo = {});

// The slip as a PDF, uploaded and offered by WhatsApp to the farmer: the
// operator confirms the number, the click-to-chat address opens. A failed
// export or upload shows its box and opens nothing. Throws platform::DbError.
void SendSlipWhatsApp(data::Session &session, const MilkEntry &entry, qint64 voucherId);

// Steps 6 and 7 of a save: SMS, then slip and WhatsApp by the Print right,
// Options.OT2/OT25 and AskForBillPrinting (its questions through the desktop
// seam). Errors of each step are shown in their own box; none undoes the save.
void RunAfterSave(data::Session &session, Variant variant, const MilkEntry &entry,
                  qint64 voucherId);

// The milk sale's steps after a committed save: the party's SMS by the
// enabled "Milk Sale" template, queued for the outside sender; then, by the
// Print right of "Milk Sale", OT2 and AskForBillPrinting, the slip by OT3 and
// OT4 (MilkSlip.rpt or the built-in slip, printed or shown). The WhatsApp
// offer (OT25) follows a slip that was printed or shown, but not the built-in
// slip sent straight to the printer. Errors of each step show their own box.
void RunSaleAfterSave(data::Session &session, const MilkEntry &entry, qint64 voucherId);

} // namespace milk_purchase
