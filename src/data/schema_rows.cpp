// The rows a new file must hold before any screen runs on it. Columns a row
// does not name stay Null.

#include "schema.h"

#include <array>
#include <initializer_list>

namespace schema {

namespace {

using Values = QList<std::pair<QString, QVariant>>;

void set(Values &values, std::initializer_list<const char *> columns, const QVariant &value)
{
    for (const char *column : columns)
        values.append({QLatin1String(column), value});
}

// The state the settings screen stores when it saves over a row of Nulls,
// so opening and saving the settings of a new company changes nothing; the
// rate-chart axes are non-zero so the chart screen never meets a 0 step.
FixedRow optionsRow()
{
    Values v;
    set(v,
        {"OT1", "OT2", "OT3", "OT4", "OT5", "OT6", "OT8", "OT14", "OT16", "OT17", "OT18", "OT19",
         "OT20", "OT25", "PartyLastPrice", "AskForBillPrinting"},
        QStringLiteral("N"));
    set(v,
        {"ON1", "ON2", "ON3", "ON4", "ON6", "ON7", "ON8", "ON9", "ON10", "ON11",
         "DefaultSNFAddition", "DefaultSNFAdditionCow", "DefaultSNFAdditionVLC"},
        0.0);
    set(v, {"ON5"}, 1000.0);
    set(v, {"OT24"}, QStringLiteral("Eko Milk Machine"));
    set(v, {"OT7"}, QStringLiteral("1"));
    set(v, {"OT21"}, QStringLiteral("2"));
    set(v, {"OT15"}, QStringLiteral("FAT/SNF"));
    set(v, {"DateSelectionMethod"}, QStringLiteral("Select Max Date"));
    set(v, {"OT10"}, QStringLiteral("English"));
    set(v, {"BFatMin"}, 5.0);
    set(v, {"BFatMax"}, 10.0);
    set(v, {"BSNFMin"}, 8.0);
    set(v, {"BSnfMax"}, 10.0);
    set(v, {"CFatMin"}, 3.0);
    set(v, {"CFatMax"}, 6.0);
    set(v, {"CSNFMin"}, 7.5);
    set(v, {"CSNFMax"}, 9.5);
    set(v, {"BFatInterval", "BSnfInterval", "CFatInterval", "CSNFInterval"}, 0.1);
    // No rate method until the operator picks one in the settings.
    set(v,
        {"GetMilkRates", "OT11", "OT12", "BuffaloMilkPurchaseSet", "CowMilkPurchaseSet",
         "VLCMilkPurchaseSet", "BuffaloMilkSaleSet", "CowMilkSaleSet", "VLCMilkSaleSet", "OT9",
         "ItemValuationPrice", "BillFooter2", "BillFooter3", "BillFooter4",
         "MaintainBillingDetails", "OT22", "OT23", "PrintCompanyName", "AllowRestrictedEntries"},
        QString(QLatin1String("")));
    return {QStringLiteral("Options"), v};
}

// Every type numbered automatically; milk entries count from 1 per date and
// shift, as the milk screens number them.
FixedRow voucherNumberingRow()
{
    Values v;
    set(v,
        {"Purchase", "Sale", "PurchaseReturn", "SaleReturn", "Payment", "Receipt", "Journal",
         "Contra", "DebitNote", "CreditNote", "TDSDeduction", "TDSChallan"},
        QStringLiteral("Automatic"));
    set(v, {"MilkPurchase"}, QStringLiteral("Daily"));
    return {QStringLiteral("VoucherNumbering"), v};
}

// 1 holds the partners' capital, 9 heads the profit-and-loss groups, and the
// trading groups 22, 23, 24, 26 sit directly under 9 (the net profit leaves
// them out of "the groups under 9").
QList<FixedRow> accountGroupRows()
{
    const struct
    {
        int id;
        int under;
        const char *name;
    } groups[] = {{1, 0, "Capital Account"},  {9, 0, "Profit & Loss"},
                  {22, 9, "Sales Account"},   {23, 9, "Purchase Account"},
                  {24, 9, "Direct Expenses"}, {26, 9, "Direct Incomes"}};
    QList<FixedRow> rows;
    for (const auto &g : groups) {
        rows.append({QStringLiteral("AccountsGroup"),
                     {{QStringLiteral("AccountsGroupID"), g.id},
                      {QStringLiteral("UnderGroupID"), g.under},
                      {QStringLiteral("AccountsGroupName"), QLatin1String(g.name)}}});
    }
    return rows;
}

// 1 is the anonymous party of the item bill (and keeps farmers off id 1),
// 2 the hand-kept closing stock value, 3 receives the year's profit when
// no partner account does.
QList<FixedRow> accountRows()
{
    const struct
    {
        int id;
        const char *name;
    } accounts[] = {{1, "Cash"}, {2, "Closing Stock"}, {3, "Profit & Loss A/c"}};
    QList<FixedRow> rows;
    for (const auto &a : accounts) {
        rows.append({QStringLiteral("Account"),
                     {{QStringLiteral("AccountID"), a.id},
                      {QStringLiteral("AccountName"), QLatin1String(a.name)},
                      {QStringLiteral("OPBal"), 0.0},
                      {QStringLiteral("DC"), QStringLiteral("D")},
                      {QStringLiteral("OpBal1"), 0.0},
                      {QStringLiteral("DC1"), QStringLiteral("D")}}});
    }
    return rows;
}

// "Data": new company folders go under the program folder. A folder must
// be named, as company creation refuses an empty one.
FixedRow pathRow()
{
    return {QStringLiteral("Path"),
            {{QStringLiteral("DefaultPath"), QStringLiteral("Data")},
             {QStringLiteral("BackupPath"), QString(QLatin1String(""))},
             {QStringLiteral("OT1"), QStringLiteral("N")}}};
}

QList<FixedRow> companyRows()
{
    return QList<FixedRow>{optionsRow(), voucherNumberingRow()} + accountGroupRows() +
           accountRows();
}

} // namespace

const QList<FixedRow> &fixedRows(DataFile file)
{
    // In the order of DataFile; the other files start empty.
    static const std::array<QList<FixedRow>, 5> all = {companyRows(), QList<FixedRow>{pathRow()}};
    return all.at(static_cast<std::size_t>(file));
}

} // namespace schema
