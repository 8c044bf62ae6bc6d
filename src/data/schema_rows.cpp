// The rows a new file must hold before any screen runs on it. Columns a row
// does not name stay Null.

#include "schema.h"

#include "options.h"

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

// Each setting's starting value from the settings catalogue.
FixedRow optionsRow()
{
    Values v;
    for (const data::OptionColumn &column : data::optionColumns()) {
        if (column.start.isValid())
            v.append({column.name, column.start});
    }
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
