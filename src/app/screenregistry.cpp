/*
 * Ties screen classes to the names they are opened by, all through the one session passed down by
 * reference, so that session has to outlive the use of the screens. Subsystem folders register
 * their own screens; the rest are registered here, either as they stand or with a step that hands
 * the request's data to the screen. main calls this once, before it builds the main window and
 * runs the startup.
 */
#include "screenregistry.h"
#include "data/screennames.h"

#include "billing/billingscreens.h"
#include "cash/registerscreens.h"
#include "company/frmchangefinancialyear.h"
#include "company/frmcreatecompany.h"
#include "ledgers/ledgerscreens.h"
#include "login/loginscreens.h"
#include "masters/frmaddressbook.h"
#include "masters/masterscreens.h"
#include "milk_purchase/purchasescreens.h"
#include "milk_sale/salescreens.h"
#include "passbook/passbookscreens.h"
#include "rates/frmmilkrates.h"
#include "registers/registerscreens.h"
#include "settings/frmbackup.h"
#include "settings/frmcalendar.h"
#include "settings/frmcompany.h"
#include "settings/frmoptions.h"
#include "settings/frmremovenull.h"
#include "settings/frmrestore.h"
#include "settings/frmvouchernumbering.h"
#include "sms/frmsmslog.h"
#include "sms/frmsmstemplate.h"
#include "stock/stockscreens.h"
#include "ui/mainwindow.h"
#include "viewer/frmcrviewer.h"

namespace {

// Each subsystem registers the screens of its own folder.
void registerSubsystemScreens(data::Session &session)
{
    // These functions share one name and differ only by namespace, so each call has to stay
    // qualified.
    login::RegisterScreens(session);
    masters::RegisterScreens(session);
    milk_purchase::RegisterScreens(session);
    milk_sale::RegisterScreens(session);
    billing::RegisterScreens(session);
    cash::RegisterScreens(session);
    stock::RegisterScreens(session);
    registers::RegisterScreens(session);
    ledgers::RegisterScreens(session);
    passbook::RegisterScreens(session);
}

// A screen that opens as it stands, whatever the request carries.
template <class Screen> void plain(data::Session &session, const char *name)
{
    // QLatin1String wraps the characters without copying them, so name must be Latin-1 text that
    // outlives its use.
    mainwindow::RegisterScreen<Screen>(session, QLatin1String(name));
}

// Class and name are given separately and the compiler does not check that they belong together:
// frmCalendar paired with screens::frmOptions would still build, and that name would then lead to
// the calendar.
void registerPlainScreens(data::Session &session)
{
    plain<frmAddressBook>(session, screens::frmAddressBook);
    plain<frmCompany>(session, screens::frmCompany);
    plain<frmVoucherNumbering>(session, screens::frmVoucherNumbering);
    plain<frmRemoveNull>(session, screens::frmRemoveNull);
    plain<frmCalendar>(session, screens::frmCalendar);
    plain<frmOptions>(session, screens::frmOptions);
    plain<frmSMSTemplate>(session, screens::frmSMSTemplate);
    plain<frmSMSLog>(session, screens::frmSMSLog);
    plain<frmMilkRates>(session, screens::frmMilkRates);
}

// The screens a request fills before they show.
void registerRequestScreens(data::Session &session)
{
    // Written against the base class so that backup and restore can share it. It captures nothing,
    // so it stays valid after this function returns.
    const auto onCompany = [](settings::CompanyFileScreen *screen,
                              const screens::CompanyRequest &company) {
        screen->setCompany(company.companyFolder, company.companyName);
    };
    mainwindow::RegisterScreen<frmBackup, screens::CompanyRequest>(
        session, QLatin1String(screens::frmBackup), onCompany);
    mainwindow::RegisterScreen<frmRestore, screens::CompanyRequest>(
        session, QLatin1String(screens::frmRestore), onCompany);
    // The viewer takes its report through its own Show, which is distinct from Qt's show().
    mainwindow::RegisterScreen<frmCRViewer, data::ReportSnapshot>(
        session, QLatin1String(screens::frmCRViewer),
        [](frmCRViewer *screen, const data::ReportSnapshot &report) { screen->Show(report); });
    mainwindow::RegisterScreen<frmChangeFinancialYear, screens::YearChangeRequest>(
        session, QLatin1String(screens::frmChangeFinancialYear),
        [](frmChangeFinancialYear *screen, const screens::YearChangeRequest &request) {
            screen->fill(request);
        });
    // The request's type is part of the registration, but its contents are not read here:
    // ModifyFields is called without them.
    mainwindow::RegisterScreen<frmCreateCompany, screens::CompanyDetailsRequest>(
        session, QLatin1String(screens::frmCreateCompany),
        [](frmCreateCompany *screen, const screens::CompanyDetailsRequest &) {
            screen->ModifyFields();
        });
}

} // namespace

void RegisterAllScreens(data::Session &session)
{
    registerSubsystemScreens(session);
    registerPlainScreens(session);
    registerRequestScreens(session);
}
