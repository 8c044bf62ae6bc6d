#include "aftersave.h"

// Placeholder bodies: the after-save steps are being written.
namespace milk_purchase {

QString SendEntrySms(data::Session &, Variant, qint64)
{
    return {};
}
bool FillSlipRows(data::Session &, Variant, const MilkEntry &, qint64)
{
    return false;
}
void PrintSlip(data::Session &) {}
void SendSlipWhatsApp(data::Session &, const MilkEntry &, qint64) {}
void RunAfterSave(data::Session &, Variant, const MilkEntry &, qint64) {}

} // namespace milk_purchase
