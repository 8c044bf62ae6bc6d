#include "aftersave.h"

#include "purchasesms.h"
#include "slip.h"

#include "data/entrysms.h"
#include "data/entrytypes.h"
#include "data/session.h"
#include "data/sms.h"
#include "platform/desktop/desktop.h"
#include "sms/savedentrysms.h"
#include "ui/trap.h"

namespace desktop = platform::desktop;

namespace milk_purchase {

namespace {

constexpr auto SlipQuestionTitle = "Slip Print...?";

// The party's SMS of a saved entry by the enabled template of the key.
QString sendSms(data::Session &session, const QString &templateKey, data::EntrySmsRoute route,
                qint64 voucherId)
{
    const platform::Database &db = session.company();
    const qint64 userId = session.user().id;
    return sms::SendSavedEntrySms(
        db, voucherId,
        [&db, &templateKey, voucherId, userId] {
            return GetSmsTemplate(db, templateKey, voucherId, userId);
        },
        route);
}

// May the signed-in user print slips of the entry? A failed read shows its
// box and answers no.
bool mayPrint(data::Session &session, data::RightsEntry entry)
{
    bool allowed = false;
    ui::Trapped(ui::ErrorBox::Information,
                [&] { allowed = session.may(entry, data::Action::Print); });
    return allowed;
}

// Yes when the settings ask nothing before a slip, else the clerk's answer.
bool slipWanted(const data::Options &options, const char *question)
{
    return !options.asksBeforeSlip() ||
           desktop::askYesNo(QLatin1String(question), QLatin1String(SlipQuestionTitle));
}

constexpr auto PrintQuestion = "Do you wish to print Slip";
constexpr auto WhatsAppQuestion = "Do you wish to Whatsapp this slip";

} // namespace

QString SendEntrySms(data::Session &session, Variant variant, qint64 voucherId)
{
    return sendSms(session, QLatin1String(entrytypes::of(entrytypes::Type::MilkPurchase).smsKey),
                   variant == Variant::WithDevices ? data::EntrySmsRoute::Queued
                                                   : data::EntrySmsRoute::Direct,
                   voucherId);
}

void RunAfterSave(data::Session &session, Variant variant, const MilkEntry &entry, qint64 voucherId)
{
    SendEntrySms(session, variant, voucherId);
    if (!mayPrint(session, data::rights::MilkPurchase) ||
        !FillSlipRows(session, variant, entry, voucherId))
        return; // without the slip row there is nothing to print or send
    ui::Trapped(ui::ErrorBox::Information, [&] {
        const data::Options &options = session.options();
        if (options.printsSlip() && slipWanted(options, PrintQuestion))
            PrintSlip(session, entry.vchNo);
    });
    ui::Trapped(ui::ErrorBox::Information, [&] {
        const data::Options &options = session.options();
        if (options.sharesSlip() && slipWanted(options, WhatsAppQuestion))
            SendSlipWhatsApp(session, entry, voucherId);
    });
}

void RunSaleAfterSave(data::Session &session, const MilkEntry &entry, qint64 voucherId)
{
    sendSms(session, QLatin1String(entrytypes::of(entrytypes::Type::MilkSale).smsKey),
            data::EntrySmsRoute::Queued, voucherId);
    const platform::Database &db = session.company();
    bool wanted = false;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        wanted = mayPrint(session, data::rights::MilkSale) && session.options().printsSlip() &&
                 slipWanted(session.options(), PrintQuestion);
    });
    if (!wanted || !fillSlipRows(session, SaleSlip, entry, voucherId))
        return;
    // The sale's slip has no road of its own through the viewer with the
    // external design: OT3 alone picks MilkSlip.rpt.
    SlipRoad road = SlipRoad::ViewerBuiltIn;
    bool shown = false;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        road = ChooseSlipRoad(session.options().slipFromDesign(), true,
                              session.options().slipToPrinter());
        printSlip(db, road, entry.vchNo);
        shown = true;
    });
    // The share follows a slip that was printed or shown, except the
    // built-in slip sent straight to the printer.
    if (!shown || road == SlipRoad::BuiltInToPrinter)
        return;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        if (session.options().sharesSlip() && slipWanted(session.options(), WhatsAppQuestion))
            sendSlipWhatsApp(session, SaleSlip, entry, voucherId);
    });
}

} // namespace milk_purchase
