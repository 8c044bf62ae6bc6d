#include "commandtable.h"

#include "ui/screennames.h"

#include <iterator>

namespace shell {

namespace {

using namespace screens;

constexpr ScreenCommand Commands[] = {
    // File
    {nullptr, "mnuCreateCompany", frmCreateCompany, false},
    {nullptr, "mnuCompanyInfo", frmCompany, false},
    {"6", "mnuUser", frmUsers, false},
    {nullptr, "mnuUserProfile", frmPosition, false},
    {nullptr, "mnuBackup", frmBackup, false},
    {nullptr, "mnuRestore", frmRestore, false},
    {"3", "mnuOptions", frmOptions, false},
    {nullptr, "mnuVoucherNumbering", frmVoucherNumbering, false},
    {nullptr, "mnuChangeFinancialYear", frmChangeFinancialYear, false},
    {nullptr, "mnuChangeDatabasePath", frmChangeDatabasePath, false},
    // Masters and entries
    {"21", "mnuAccount", frmAccounts, true},
    {"59", "mnuItem", frmItems, true},
    {nullptr, "mnuBill", frmBill, true},
    {"66", "mnuReceipt", frmReceipt, true},
    {"77", nullptr, frmMilkSale, true},
    {"32", nullptr, frmPayment, true},
    {"71", nullptr, frmPurchase, true},
    {"61", nullptr, frmSale1, true},
    {"81", nullptr, frmCommissionEntry, false},
    {"25", nullptr, frmMilkRates, false},
    // Registers, books and reports
    {"51", nullptr, frmAddressBook, false},
    {"75", nullptr, frmFarmerBill, false},
    {"76", nullptr, frmFarmerBillRegister, false},
    {"44", "mnuJournalRegister", frmPaymentRegister, false},
    {nullptr, "mnuDebitNoteRegister", frmPaymentRegister, false},
    {nullptr, "mnuCreditNoteRegister", frmPaymentRegister, false},
    {"67", nullptr, frmReceiptRegister, false},
    {"55", nullptr, frmFarmerPassBook, false},
    {"58", nullptr, frmFarmerLedger, false},
    {"56", nullptr, frmFarmerSummary, false},
    {"54", "mnuAmountReceivable", frmOutstandingRecievable, false},
    {"79", nullptr, frmProfitability, false},
    {"60", nullptr, frmItemsBook, false},
    {"72", nullptr, frmPurchaseRegister, false},
    {"62", nullptr, frmSaleRegister, false},
    {"82", nullptr, frmCommissionRegister, false},
    {"73", nullptr, frmStockRegister, false},
    {"74", nullptr, frmItemLedger, false},
    // Utilities
    {nullptr, "mnuCalendar", frmCalendar, false},
    {nullptr, "mnuRemoveNull", frmRemoveNull, false},
};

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
