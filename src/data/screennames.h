/*
 * Gives each screen name one constant whose text is spelled exactly like the constant itself. A
 * mistyped constant stops the build, while a mistyped text would show only when the program runs.
 * The constants are plain character pointers, so comparing two with == compares addresses; turn
 * one into a Qt string first to compare the text.
 */
#pragma once

// The registered names of the screens. A screen is opened by its constant,
// never by a name written out again; the name is also the screen's object
// name.
namespace screens {

// inline lets every source file that includes this header share one definition of the constant.
inline constexpr auto frmAccounts = "frmAccounts";
inline constexpr auto frmAddressBook = "frmAddressBook";
inline constexpr auto frmBackup = "frmBackup";
inline constexpr auto frmBill = "frmBill";
inline constexpr auto frmCalendar = "frmCalendar";
inline constexpr auto frmChangeDatabasePath = "frmChangeDatabasePath";
inline constexpr auto frmChangeFinancialYear = "frmChangeFinancialYear";
inline constexpr auto frmCommissionEntry = "frmCommissionEntry";
inline constexpr auto frmCommissionRegister = "frmCommissionRegister";
inline constexpr auto frmCompany = "frmCompany";
inline constexpr auto frmCompanyMaster = "frmCompanyMaster";
inline constexpr auto frmCreateCompany = "frmCreateCompany";
// The list is in alphabetical order with capitals ignored, which is why this follows
// frmCreateCompany. The capitals still belong to the value.
inline constexpr auto frmCRViewer = "frmCRViewer";
inline constexpr auto frmFarmerBill = "frmFarmerBill";
inline constexpr auto frmFarmerBillRegister = "frmFarmerBillRegister";
inline constexpr auto frmFarmerLedger = "frmFarmerLedger";
inline constexpr auto frmFarmerPassBook = "frmFarmerPassBook";
inline constexpr auto frmFarmerSummary = "frmFarmerSummary";
inline constexpr auto frmItemLedger = "frmItemLedger";
inline constexpr auto frmItems = "frmItems";
inline constexpr auto frmItemsBook = "frmItemsBook";
inline constexpr auto frmLogin = "frmLogin";
// Compare whole names: a search by this beginning would also find frmMilkPurchase2 and both
// purchase registers.
inline constexpr auto frmMilkPurchase = "frmMilkPurchase";
inline constexpr auto frmMilkPurchase2 = "frmMilkPurchase2";
inline constexpr auto frmMilkPurchaseRegister = "frmMilkPurchaseRegister";
inline constexpr auto frmMilkPurchaseRegisterDetailed = "frmMilkPurchaseRegisterDetailed";
inline constexpr auto frmMilkRates = "frmMilkRates";
inline constexpr auto frmMilkSale = "frmMilkSale";
inline constexpr auto frmMilkSaleRegister = "frmMilkSaleRegister";
inline constexpr auto frmMilkSaleRegisterDetailed = "frmMilkSaleRegisterDetailed";
inline constexpr auto frmOptions = "frmOptions";
// The value counts letter by letter, so keep constant and text spelled as they stand, or change
// them together with every place that holds the name as text.
inline constexpr auto frmOutstandingRecievable = "frmOutstandingRecievable";
inline constexpr auto frmPayment = "frmPayment";
inline constexpr auto frmPaymentRegister = "frmPaymentRegister";
inline constexpr auto frmPosition = "frmPosition";
inline constexpr auto frmProfitability = "frmProfitability";
inline constexpr auto frmPurchase = "frmPurchase";
inline constexpr auto frmPurchaseRegister = "frmPurchaseRegister";
inline constexpr auto frmReceipt = "frmReceipt";
inline constexpr auto frmReceiptRegister = "frmReceiptRegister";
inline constexpr auto frmRemoveNull = "frmRemoveNull";
inline constexpr auto frmRestore = "frmRestore";
// The digit is part of the name; there is no frmSale in this list.
inline constexpr auto frmSale1 = "frmSale1";
inline constexpr auto frmSaleRegister = "frmSaleRegister";
inline constexpr auto frmSMSLog = "frmSMSLog";
inline constexpr auto frmSMSTemplate = "frmSMSTemplate";
inline constexpr auto frmStockRegister = "frmStockRegister";
inline constexpr auto frmUsers = "frmUsers";
// The compiler refuses a second constant of the same name, but not two constants with the same
// text, so check the value when adding one.
inline constexpr auto frmVoucherNumbering = "frmVoucherNumbering";

} // namespace screens
