/*
 * Maps ribbon keys and menu item names to the screens they open, so that both ways in share one
 * table. ribbonCommand and menuCommand run the same search over different fields and return a
 * pointer into the constant table, or null when no row matches. The main window then goes on to
 * its own handling, as for ribbon key 31, whose screen depends on a setting.
 */
#include "commandtable.h"

#include "data/screennames.h"

#include <iterator>

namespace shell {

namespace {

using namespace screens;

// Null marks a way in that a row does not have. A screen may stand in several rows: key "44" and
// three menu items lead to frmPaymentRegister.
constexpr ScreenCommand Commands[] = {
    // File
    {nullptr, "mnuCreateCompany", frmCreateCompany},
    {nullptr, "mnuOpen", frmCompanyMaster},
    {nullptr, "mnuCompanyInfo", frmCompany},
    {"6", "mnuUser", frmUsers},
    {nullptr, "mnuUserProfile", frmPosition},
    {nullptr, "mnuBackup", frmBackup},
    {nullptr, "mnuRestore", frmRestore},
    {"3", "mnuOptions", frmOptions},
    {nullptr, "mnuVoucherNumbering", frmVoucherNumbering},
    {nullptr, "mnuChangeFinancialYear", frmChangeFinancialYear},
    {nullptr, "mnuChangeDatabasePath", frmChangeDatabasePath},
    // Masters and entries
    {"21", "mnuAccount", frmAccounts},
    {"59", "mnuItem", frmItems},
    {nullptr, "mnuBill", frmBill},
    {"66", "mnuReceipt", frmReceipt},
    {"77", nullptr, frmMilkSale},
    {"32", nullptr, frmPayment},
    {"71", nullptr, frmPurchase},
    {"61", nullptr, frmSale1},
    {"81", nullptr, frmCommissionEntry},
    {"25", nullptr, frmMilkRates},
    // Registers, books and reports
    {"51", nullptr, frmAddressBook},
    {"75", nullptr, frmFarmerBill},
    {"76", nullptr, frmFarmerBillRegister},
    {"44", "mnuJournalRegister", frmPaymentRegister},
    {nullptr, "mnuDebitNoteRegister", frmPaymentRegister},
    {nullptr, "mnuCreditNoteRegister", frmPaymentRegister},
    {"67", nullptr, frmReceiptRegister},
    {"55", nullptr, frmFarmerPassBook},
    {"58", nullptr, frmFarmerLedger},
    {"56", nullptr, frmFarmerSummary},
    {"54", "mnuAmountReceivable", frmOutstandingRecievable},
    {"79", nullptr, frmProfitability},
    {"60", nullptr, frmItemsBook},
    {"72", nullptr, frmPurchaseRegister},
    {"62", nullptr, frmSaleRegister},
    {"82", nullptr, frmCommissionRegister},
    {"73", nullptr, frmStockRegister},
    {"74", nullptr, frmItemLedger},
    // Utilities
    {nullptr, "mnuCalendar", frmCalendar},
    {nullptr, "mnuRemoveNull", frmRemoveNull},
};

// The first match wins, so a key repeated further down would never be reached. Null fields are
// skipped because a null QLatin1String equals an empty text, and an empty value would otherwise
// match the first row without that field.
template <class Field> const ScreenCommand *find(const QString &value, Field field)
{
    for (const ScreenCommand &command : Commands) {
        const char *own = command.*field;
        if (own && value == QLatin1String(own))
            return &command;
    }
    return nullptr;
}

} // namespace

const ScreenCommand *ribbonCommand(const QString &key)
{
    return find(key, &ScreenCommand::ribbonKey);
}

const ScreenCommand *menuCommand(const QString &item)
{
    return find(item, &ScreenCommand::menuItem);
}

} // namespace shell
