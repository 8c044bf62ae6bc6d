// The tables of the five data files, column by column, in their stored
// order. The key, where a table has one, is the first column: the Null
// repairs never touch the first column.

#include "schema.h"

#include "keptstock.h"
#include "options.h"

#include <array>
#include <initializer_list>

namespace schema {

namespace {

using K = ColumnType;

// Call it straight after named(), before any other column, so that the key lands at position 0. A
// single Long key is declared INTEGER PRIMARY KEY, which SQLite makes the row's own rowid: an
// insert that leaves it out gets a number by itself.
void key(Table &t, const char *name)
{
    t.columns.append(Column{QLatin1String(name), K::Long, true});
}

// The order of the names and of the calls is the column order, so a table whose kinds alternate
// needs a new call at each change of kind, even back to a kind used before.
void add(Table &t, K kind, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        t.columns.append(Column{QLatin1String(name), kind, false});
}

// prefix<first> .. prefix<last>, e.g. OT1 .. OT20
void series(Table &t, K kind, const char *prefix, int first, int last)
{
    // Both ends are included: 3 to 21 gives nineteen columns. A first above last adds nothing.
    for (int n = first; n <= last; ++n)
        t.columns.append(Column{QLatin1String(prefix) + QString::number(n), kind, false});
}

Table named(const char *name)
{
    return Table{QLatin1String(name), {}};
}

// --- company data file ------------------------------------------------------

Table voucher()
{
    // The index definitions name these columns by text, so a column renamed here must be renamed
    // there too, or its index has no column to stand on.
    Table t = named("Voucher");
    key(t, "VoucherID");
    add(t, K::Text, {"TransactionType"});
    // NUMERIC turns typed digits into numbers, so 10 sorts above 9. As text "10" would come before
    // "9", and the highest number read from the end of an index range would be the wrong one.
    add(t, K::Numeric, {"VchNo"});
    add(t, K::Date, {"Date"});
    add(t, K::Long, {"PurchaseTypeID", "AccountID"});
    add(t, K::Text, {"AccountName"});
    add(t, K::Numeric, {"PartyCode"});
    add(t, K::Text, {"PrintName", "Mobile"});
    add(t, K::Long, {"TransactionAccountID"});
    add(t, K::Text, {"TransactionAccountName"});
    add(t, K::Memo, {"LongNarration"});
    // PurchaseBillDate and TotalQty are kept as text despite their names, so a Null repair gives
    // them the empty text and not 0.
    add(t, K::Text,
        {"Transport", "GRRRNo", "VehicleNo", "Station", "PaymentTerms", "Freight", "PurchaseBillNo",
         "PurchaseBillDate", "DescriptionOfItems", "TotalQty"});
    add(t, K::Double, {"ItemsAmount", "BillSundryAmount", "TotalAmount"});
    add(t, K::Text, {"Shift", "milktype"});
    // The run has to reach OT16, which is indexed together with Date.
    series(t, K::Text, "OT", 1, 16);
    series(t, K::Double, "ON", 1, 2);
    add(t, K::Long, {"SaleTypeID"});
    add(t, K::Text, {"CashDetails1", "CashDetails2", "CashDetails3"});
    return t;
}

// Each account's postings summed by month (the net of debits and credits,
// in ten-thousandths), kept by the engine on every change of Tran: a balance
// reads the months before its own, and that month's rows only when its day
// falls among them. TopVoucherID is at least the highest VoucherID among the
// month's postings, LowDate at most their first date and HighDate at least
// their last. Postings without a date are kept under an empty blob, which
// sorts after every month.
Table tranMonthTotal()
{
    Table t = named("TranMonthTotal");
    // Both key columns carry the primary key flag, which makes the key the pair: one row for an
    // account and month. The account comes first, so its months lie side by side in key order and
    // a balance reads them as one range. They are appended directly because key() makes Long
    // columns only.
    t.columns.append(Column{QStringLiteral("AccountID"), K::Long, true});
    // Holds "yyyy-MM", not a full day: a posting of 2024-03-15 counts under 2024-03. The TEXT
    // declaration leaves a blob unconverted, so the empty blob of undated postings stays distinct
    // from every month's text.
    t.columns.append(Column{QStringLiteral("Month"), K::Date, true});
    // Units are whole numbers, 12.50 being 125000, so amounts added and later taken away again
    // cancel exactly, where REAL sums could keep a rounding remainder.
    add(t, K::Long, {"Units", "TopVoucherID"});
    add(t, K::Date, {"LowDate", "HighDate"});
    // Without a rowid, SELECT MAX(rowid) fails on this table. The statistics code counts rows that
    // way for the tables of non-unique indexes, so such an index on this table would need another
    // count there.
    t.withoutRowid = true;
    return t;
}

// Has no key of its own: the unique index on VoucherID is what holds a voucher to one line. SQLite
// lets a unique index contain several Nulls, so lines without a VoucherID do not collide.
Table transaction1()
{
    Table t = named("Transaction1");
    add(t, K::Long, {"VoucherID"});
    add(t, K::Date, {"Date"});
    add(t, K::Numeric, {"VchNo"});
    add(t, K::Text, {"TransactionType"});
    add(t, K::Long, {"AccountID"});
    add(t, K::Numeric, {"PartyCode"});
    add(t, K::Text, {"AccountName", "Shift", "milktype"});
    add(t, K::Double,
        {"Qty", "FatPercentage", "CLRPercentage", "SNFPercentage", "SNFAddition", "FatKG", "SNFKg",
         "FatRate", "SNFRate", "FATAmt", "SNFAmt", "MilkRate", "Subtotal", "Milk6Percentage"});
    series(t, K::Text, "OT", 1, 16);
    add(t, K::Long, {"Batti"});
    return t;
}

// A voucher may have several postings, so VoucherID repeats and its index is not unique. Amount
// does not tell the side by itself; DC does, and a sum needs both.
Table tran()
{
    Table t = named("Tran");
    add(t, K::Long, {"VoucherID"});
    add(t, K::Date, {"Date"});
    add(t, K::Text, {"TranType"});
    add(t, K::Long, {"AccountID"});
    add(t, K::Text, {"AccountName"});
    add(t, K::Numeric, {"PartyCode"});
    add(t, K::Text, {"DC"});
    add(t, K::Double, {"Amount"});
    add(t, K::Text, {"ShortNarration"});
    add(t, K::Long, {"Batti"});
    return t;
}

// TRANSACTION is an SQL keyword, so statements must put this table's name in quotes, as
// Database::quoted does.
Table transaction()
{
    Table t = named("Transaction");
    add(t, K::Long, {"VoucherID"});
    add(t, K::Date, {"Date"});
    add(t, K::Text, {"Shift"});
    add(t, K::Numeric, {"VchNo", "PartyCode"});
    add(t, K::Text, {"TransactionType"});
    add(t, K::Long, {"AccountID"});
    add(t, K::Text, {"AccountName"});
    add(t, K::Long, {"ItemID"});
    add(t, K::Text, {"ItemName", "ShortNarration"});
    add(t, K::Double,
        {"Qty", "Price", "Subtotal", "FatPercentage", "CLRPercentage", "SNFPercentage", "FatKG",
         "MilkRate"});
    add(t, K::Text, {"milktype", "OT1"});
    // ON1 is looked up by value through an index of its own, unlike ON2.
    add(t, K::Double, {"ON1", "ON2"});
    return t;
}

Table transaction2()
{
    Table t = named("Transaction2");
    add(t, K::Long, {"VoucherID"});
    add(t, K::Date, {"Date"});
    add(t, K::Text, {"TransactionType"});
    add(t, K::Long, {"AccountID"});
    add(t, K::Numeric, {"PartyCode"});
    add(t, K::Text, {"AccountName", "OT1"});
    add(t, K::Double, {"Qty", "Subtotal"});
    return t;
}

Table account()
{
    Table t = named("Account");
    key(t, "AccountID");
    add(t, K::Numeric, {"PartyCode"});
    add(t, K::Text, {"AccountName", "PrintName"});
    add(t, K::Double, {"OPBal"});
    add(t, K::Text, {"Mobile"});
    add(t, K::Memo, {"OM1"});
    // The numbered columns alternate in kind because that is their stored order. OT1 and OT2 are
    // placed by hand, so the run below starts at 3; starting it at 1 would name them twice, which
    // CREATE TABLE refuses.
    add(t, K::Double, {"ON1"});
    add(t, K::Text, {"OT1"});
    add(t, K::Double, {"ON2"});
    add(t, K::Text, {"OT2"});
    add(t, K::Double, {"ON3", "ON4", "ON5"});
    series(t, K::Text, "OT", 3, 21);
    add(t, K::Text, {"Address", "City", "Address2", "State", "phone", "Email", "ContactPerson"});
    add(t, K::Long, {"AccountsGroupID"});
    add(t, K::Text, {"AccountsGroupName", "DC"});
    add(t, K::Double, {"OpBal1"});
    add(t, K::Text, {"DC1"});
    add(t, K::Double, {"HalfYearlyDR", "AnnualDR"});
    add(t, K::Text, {"ITPAN", "TINNo", "CSTNo"});
    add(t, K::Long, {"TDSCategoryID"});
    add(t, K::Text, {"TDSCategoryName"});
    add(t, K::Long, {"PayeeID"});
    add(t, K::Text, {"PayeeName"});
    add(t, K::Long, {"Batti", "Batti2"});
    return t;
}

// The groups form a tree through UnderGroupID, where 0 means the top: Sales Account is 22 under 9,
// and 9 itself is under 0.
Table accountsGroup()
{
    Table t = named("AccountsGroup");
    key(t, "AccountsGroupID");
    add(t, K::Long, {"UnderGroupID"});
    add(t, K::Text, {"AccountsGroupName"});
    return t;
}

Table items()
{
    Table t = named("Items");
    key(t, "ItemID");
    add(t, K::Text, {"ItemName"});
    add(t, K::Double, {"SalePrice", "OpStock", "OpStockValue"});
    add(t, K::Text, {"OT1"});
    return t;
}

// Neither a key nor a unique index stops two rows with the same milk type, FAT and SNF; the index
// over the three only speeds the lookup.
Table milkRates()
{
    Table t = named("MilkRates");
    add(t, K::Text, {"milktype"});
    add(t, K::Double, {"FAT", "SNF", "MilkRate"});
    return t;
}

// The settings row: its columns, their kinds and their order are the
// settings catalogue's.
Table options()
{
    Table t = named("Options");
    // The starting values of the fixed Options row come from the same catalogue, so a setting
    // added there gets its column and its value together.
    for (const data::OptionColumn &column : data::optionColumns())
        t.columns.append(Column{column.name, column.type, false});
    return t;
}

Table company()
{
    Table t = named("Company");
    add(t, K::Text,
        {"CompanyName", "DealsIn", "Address", "Address2", "City", "phone", "Mobile", "Email",
         "Website", "CSTNo", "TINNo", "ITPAN", "TANNo", "TDSCircle"});
    series(t, K::Text, "Add", 1, 22);
    add(t, K::Text,
        {"ContactPerson", "State", "StateCode", "GSTNo", "Pincode", "Distt", "Area", "InstalledBy",
         "InstalledByMobile", "ISDCode", "Country"});
    add(t, K::Long, {"CountryIndex"});
    series(t, K::Text, "OT", 1, 5);
    series(t, K::Double, "ON", 1, 20);
    series(t, K::Memo, "OM", 1, 30);
    return t;
}

// Days written as yyyy-MM-dd sort as text in calendar order, so a plain comparison finds whether a
// day lies between the two.
Table financialYear()
{
    Table t = named("FinancialYear");
    add(t, K::Date, {"StartDate", "EndDate"});
    return t;
}

// One column for each voucher type, holding how it is numbered, such as "Automatic" or "Daily". A
// type added here needs a value in the fixed row as well, or it starts as Null.
Table voucherNumbering()
{
    Table t = named("VoucherNumbering");
    add(t, K::Text,
        {"Purchase", "Sale", "PurchaseReturn", "SaleReturn", "Payment", "Receipt", "Journal",
         "Contra", "DebitNote", "CreditNote", "TDSDeduction", "TDSChallan", "MilkPurchase"});
    return t;
}

Table users()
{
    Table t = named("Users");
    key(t, "UserID");
    // These compare without regard to ASCII case, so under the unique index "Ravi" and "RAVI" are
    // one UserName. Password is of the other text kind, where case counts.
    add(t, K::Text, {"UserName", "UserFullName", "UserPosition"});
    add(t, K::PlainText, {"Password"});
    return t;
}

// The spare block that closes both rights tables.
void spareBlock(Table &t)
{
    series(t, K::Text, "OT", 1, 10);
    series(t, K::Double, "ON", 1, 10);
    series(t, K::Memo, "OM", 1, 10);
    series(t, K::Byte, "YN", 1, 10);
}

Table position()
{
    Table t = named("Position");
    add(t, K::Long, {"PositionID"});
    add(t, K::Text, {"PositionName"});
    spareBlock(t);
    return t;
}

Table userProfile()
{
    Table t = named("UserProfile");
    add(t, K::Long, {"PositionID"});
    // Add and Delete are SQL keywords and need quotes in statements. Position and PositionName are
    // separate columns; the index uses Position with Entry.
    add(t, K::Text,
        {"PositionName", "Position", "Entry", "Add", "Modify", "Delete", "View", "Print"});
    spareBlock(t);
    return t;
}

Table login()
{
    Table t = named("Login");
    key(t, "LoginNo");
    add(t, K::Long, {"UserID"});
    add(t, K::DateTime, {"LoginTime"});
    return t;
}

Table vatJournal()
{
    Table t = named("VatJournal");
    key(t, "VatID");
    add(t, K::Text, {"Tax"});
    add(t, K::Memo, {"OM1", "OM2", "OM3"});
    add(t, K::Double, {"ON1", "ON2"});
    return t;
}

// Serves as the log of deleted entries: ProcessID holds the deleted number and ProcessName what it
// belonged to. ProcessID is no key, since the same number may occur under different names.
Table rawMaterial()
{
    Table t = named("RawMaterial");
    add(t, K::Long, {"ProcessID"});
    add(t, K::Text, {"ProcessName"});
    return t;
}

Table saleType()
{
    Table t = named("SaleType");
    key(t, "SaleTypeID");
    add(t, K::Text, {"InputTaxCredit"});
    return t;
}

Table purchaseType()
{
    Table t = named("PurchaseType");
    key(t, "PurchaseTypeID");
    return t;
}

// Report scratch rows; the same layout in the company file and in
// Companies12.mdb. The mixed letter case is the stored spelling.
Table printing()
{
    Table t = named("Printing");
    // SQLite takes t1 and T1 for one name, so the run after it starts at 2. The same holds for m1
    // below.
    add(t, K::Text, {"t1"});
    series(t, K::Text, "T", 2, 35);
    series(t, K::Double, "N", 1, 18);
    add(t, K::Memo, {"m1"});
    series(t, K::Memo, "M", 2, 10);
    add(t, K::Text,
        {"C1", "c2", "c3", "c4", "c5", "c6", "c7", "C8", "C9", "C10", "C11", "c12", "C13"});
    add(t, K::Date, {"FromDate"});
    return t;
}

// --- Companies12.mdb ----------------------------------------------------------

Table path()
{
    // The fixed row fills DefaultPath, BackupPath and OT1 of a new file; the remaining columns
    // start as Null.
    Table t = named("Path");
    add(t, K::Text, {"DefaultPath"});
    add(t, K::Memo, {"BackupPath"});
    series(t, K::Text, "OT", 1, 20);
    series(t, K::Memo, "OM", 1, 20);
    series(t, K::Date, "OD", 1, 20);
    series(t, K::Double, "ON", 1, 20);
    return t;
}

Table companyRegister()
{
    // Shares its name with the company file's table but has another layout and a key. The DataFile
    // passed to tables() decides which one is meant.
    Table t = named("Company");
    key(t, "CompanyID");
    add(t, K::Text,
        {"CompanyName", "City", "phone", "Mobile", "Email", "Website", "CSTNo", "Path"});
    add(t, K::Date, {"StartDate", "EndDate"});
    return t;
}

Table printing2()
{
    Table t = named("Printing2");
    series(t, K::Text, "T", 1, 4);
    series(t, K::Memo, "M", 1, 7);
    return t;
}

// --- SMS.mdb --------------------------------------------------------------------

Table smsQueue()
{
    // A keyed queue here, though the company file uses the same table name for its report rows.
    Table t = named("Printing");
    key(t, "QueueID");
    add(t, K::Memo, {"m1", "M2", "M3", "M4"});
    return t;
}

Table smsLog()
{
    Table t = named("Printing1");
    key(t, "LogID");
    add(t, K::Memo, {"m1", "M2", "M3", "M4"});
    add(t, K::Date, {"FromDate"});
    // Despite its name this is a time of day. Together with FromDate it makes the moment, so the
    // index over both sorts entries by day and then by time: 09:05:00 comes before 17:30:00 of the
    // same day.
    add(t, K::Time, {"ToDate"});
    return t;
}

// --- LanguagePack12.mdb and Package.mdb -------------------------------------

Table language()
{
    Table t = named("Language");
    key(t, "LanguageID");
    add(t, K::Text, {"LanguageName", "Show", "FontName", "FontSize", "OT1", "OT2"});
    // The caption keys asked for by the screens.
    add(t, K::Text,
        {"BalanceList", "BothShift", "BothType", "Buffalo", "CLR", "Code", "Cow", "DairyInfo"});
    add(t, K::Text,
        {"Date", "DuplicateEntryMessage", "Evening", "FarmerBill", "FarmerBillRegister",
         "FarmerEntry", "FarmerName", "Fat"});
    add(t, K::Text,
        {"ItemEntry", "ItemName", "ItemWiseStock", "Ledger", "ListOfItems", "Litre", "MilkPurchase",
         "MilkRate"});
    add(t, K::Text,
        {"MilkSale", "MilkSaleRegister", "MilkType", "Mobile", "Morning", "NameIn", "NetAmount",
         "OldBalance"});
    add(t, K::Text,
        {"PassBook", "Payment", "PaymentBook", "Profitability", "Purchase", "PurchaseRegister",
         "Rate", "Receipt"});
    add(t, K::Text,
        {"ReceiptBook", "Sale", "SaleBook", "Settings", "Shift", "SNF", "StockRegister",
         "Summary"});
    return t;
}

Table develop()
{
    Table t = named("Develop");
    add(t, K::Text, {"DealerName", "Mobile", "Email", "Website"});
    add(t, K::Binary, {"SplashPicture"});
    return t;
}

Table videoLinks()
{
    Table t = named("VideoLinks");
    key(t, "VideoID");
    add(t, K::Text, {"Caption"});
    add(t, K::Memo, {"Link"});
    return t;
}

QList<Table> companyTables()
{
    // A table belongs to the company file only if it is listed here or appended in tables();
    // writing its function alone creates nothing.
    return {voucher(),          transaction1(),  tran(),
            transaction(),      transaction2(),  account(),
            accountsGroup(),    items(),         milkRates(),
            options(),          company(),       financialYear(),
            voucherNumbering(), users(),         position(),
            userProfile(),      login(),         vatJournal(),
            rawMaterial(),      saleType(),      purchaseType(),
            printing(),         tranMonthTotal()};
}

} // namespace

// The lists are built once, on the first call, and live until the program ends, so references and
// pointers into them stay valid. A DataFile added without an entry at its place would get the
// wrong list or, past the fifth, make at() throw std::out_of_range.
const QList<Table> &tables(DataFile file)
{
    // In the order of DataFile.
    static const std::array<QList<Table>, 5> all = {
        companyTables() << itemMonthStock(),
        QList<Table>{path(), companyRegister(), printing(), printing2()},
        QList<Table>{smsQueue(), smsLog()},
        QList<Table>{language()},
        QList<Table>{develop(), videoLinks()},
    };
    return all.at(static_cast<std::size_t>(file));
}

} // namespace schema
