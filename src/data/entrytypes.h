#pragma once

#include "rights.h"
#include "vouchers.h"

#include <QString>
#include <QStringView>
#include <QVariantList>

#include <optional>

// The kinds of entry the company file stores, each under its word in
// Voucher.TransactionType, Tran.TranType and the lines' TransactionType.
// Every reader and writer of an entry type takes its word and its traits
// from this one table, so a kind is described in one row and the stored
// words are spelled here alone. Words compare exactly, case included, as
// the entry screens store them.
namespace entrytypes {

enum class Type
{
    MilkPurchase,
    MilkSale,
    Payment,
    Receipt,
    CombinedPayment,
    CombinedReceipt,
    Purchase,
    PurchaseReturn,
    Sale,
    Bill,
    Commission,
    // Item line types of other makers' files, read for the stock alone.
    SaleReturn,
    Production,
    MillingProduction,
    UnassembleProduction,
    ItemsReceived,
    ItemsReceive,
    PartyProduction,
    Consumption,
    MillingConsumption,
    UnassembleConsumption,
    ItemsIssued,
    ItemsIssue,
    PartyConsumption,
};

// How the period figures (a farmer's statement, the profitability) count
// an entry type's amounts.
enum class Counted
{
    Nothing,
    MilkPurchase, // the milk lines bought
    MilkSale,     // the milk lines sold
    CashPayment,  // its debit postings are cash paid out
    CashReceipt,  // its credit postings are cash taken in
    ItemPurchase, // the item lines bought
    ItemSale,     // the item lines sold
    Commission,   // its debits are commission, apart from the other debits
};

// How an item line of the type moves its item's stock.
enum class Stock
{
    Untouched,
    In,
    Out,
};

struct EntryType
{
    Type type;
    const char *word; // the stored word
    // The side the entry posts its party's account on; none: not one side.
    std::optional<vouchers::Side> side;
    // The table of its lines; none: a header and postings only.
    std::optional<vouchers::LineTable> lines;
    const char *numberingColumn; // its VoucherNumbering column; nullptr: none
    const char *smsKey;          // its SMS template's key; nullptr: none
    const char *captionKey;      // the language pack key of its title; nullptr: none
    Counted counted;
    // The entry whose View right opening a stored one asks; nullptr: none.
    const data::RightsEntry *viewRight;
    Stock stock = Stock::Untouched;
};

inline constexpr EntryType Catalogue[] = {
    {Type::MilkPurchase, "Milk Purchase", vouchers::Side::Credit, vouchers::LineTable::Transaction1,
     "MilkPurchase", "Milk Purchase", "MilkPurchase", Counted::MilkPurchase, nullptr},
    {Type::MilkSale, "Milk Sale", vouchers::Side::Debit, vouchers::LineTable::Transaction1,
     "MilkPurchase", "Milk Sale", "MilkSale", Counted::MilkSale, nullptr},
    {Type::Payment, "Payment", vouchers::Side::Debit, std::nullopt, "Payment", "Payment", "Payment",
     Counted::CashPayment, &data::rights::AccountVouchers},
    {Type::Receipt, "Receipt", vouchers::Side::Credit, std::nullopt, "Receipt", "Receipt",
     "Receipt", Counted::CashReceipt, &data::rights::AccountVouchers},
    {Type::CombinedPayment, "Combined Payment", vouchers::Side::Debit, std::nullopt, nullptr,
     nullptr, nullptr, Counted::CashPayment, nullptr},
    {Type::CombinedReceipt, "Combined Receipt", vouchers::Side::Credit, std::nullopt, nullptr,
     nullptr, nullptr, Counted::CashReceipt, nullptr},
    {Type::Purchase, "Purchase", vouchers::Side::Credit, vouchers::LineTable::Transaction,
     "Purchase", "Stock Purchase", "Purchase", Counted::ItemPurchase, &data::rights::Purchase,
     Stock::In},
    {Type::PurchaseReturn, "Purchase Return", std::nullopt, vouchers::LineTable::Transaction,
     "PurchaseReturn", nullptr, nullptr, Counted::Nothing, &data::rights::Purchase, Stock::Out},
    {Type::Sale, "Sale", vouchers::Side::Debit, vouchers::LineTable::Transaction, "Sale",
     "Stock Sale", "Sale", Counted::ItemSale, &data::rights::Sale, Stock::Out},
    {Type::Bill, "Bill", vouchers::Side::Credit, vouchers::LineTable::Transaction, nullptr, nullptr,
     nullptr, Counted::Nothing, &data::rights::Sale},
    {Type::Commission, "Commission", vouchers::Side::Debit, vouchers::LineTable::Transaction2,
     nullptr, nullptr, "OT1", Counted::Commission, nullptr},
    {Type::SaleReturn, "Sale Return", std::nullopt, vouchers::LineTable::Transaction, "SaleReturn",
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::Production, "Production", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::MillingProduction, "Milling Prod", std::nullopt, vouchers::LineTable::Transaction,
     nullptr, nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::UnassembleProduction, "Unassemble Prod", std::nullopt, vouchers::LineTable::Transaction,
     nullptr, nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::ItemsReceived, "Items Received", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::ItemsReceive, "Items Receive", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::PartyProduction, "Party Prod", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::In},
    {Type::Consumption, "Consumption", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::Out},
    {Type::MillingConsumption, "Milling Cons", std::nullopt, vouchers::LineTable::Transaction,
     nullptr, nullptr, nullptr, Counted::Nothing, nullptr, Stock::Out},
    {Type::UnassembleConsumption, "Unassemble Cons", std::nullopt, vouchers::LineTable::Transaction,
     nullptr, nullptr, nullptr, Counted::Nothing, nullptr, Stock::Out},
    {Type::ItemsIssued, "Items Issued", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::Out},
    {Type::ItemsIssue, "Items Issue", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::Out},
    {Type::PartyConsumption, "Party Cons", std::nullopt, vouchers::LineTable::Transaction, nullptr,
     nullptr, nullptr, Counted::Nothing, nullptr, Stock::Out},
};

constexpr const EntryType &of(Type type)
{
    return Catalogue[static_cast<int>(type)];
}

// The stored word of the type.
QString word(Type type);
// Whether a stored value is the type's word, exactly.
bool is(const QVariant &stored, Type type);
// The catalogue row of a stored word (exact case); nullptr for a word no
// entry type is stored under.
const EntryType *find(QStringView stored);

// How the period figures count a stored word, compared as the text columns
// compare, without regard to case; Nothing for a word of no entry type.
Counted countedAs(const QVariant &stored);

// The words of the types counted so, or moving stock so, in the
// catalogue's order, to be bound in a statement; and the marks that bind
// them ("?, ?").
QVariantList wordsCounted(Counted counted);
QVariantList wordsMoving(Stock stock);
QString boundMarks(qsizetype count);

// Values bound by their numbers in the order added (?1, ?2, ...), so that a
// condition written twice in one statement binds its words once.
class Bound
{
public:
    QString add(const QVariant &value);
    QString add(const QVariantList &values); // "?3, ?4"
    // "column IN (?n, ...)" over the words given.
    QString in(const QString &column, const QVariantList &words);
    const QVariantList &values() const { return m_values; }

private:
    QVariantList m_values;
};

} // namespace entrytypes
