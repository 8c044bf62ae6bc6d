/*
 * Computes the stock register and writes its print rows. BuildStockRegister takes the items and
 * the period's figures, formats one row per item while it adds the unrounded figures, and turns
 * the sums into texts at the end. FillStockRegisterPrint takes such texts back and lays them in
 * Printing through two column tables, which pair each text with its print slot. Nothing but the
 * fixed column tables is kept between calls.
 */
#include "stockregister.h"

#include "salebook.h"

#include "data/computed.h"
#include "data/keptstock.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/db/recordset.h"

namespace stock {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// A sum of the period: "0" when there is none, else rounded "0.00".
QString periodSum(double sum)
{
    // The test is on the unrounded sum: 0.001 reads "0.00", and "0" is left for a sum of exactly
    // 0.
    return sum == 0 ? QStringLiteral("0") : TwoDecimals(sum);
}

constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;

QString openingText(const StockRegisterRow &row)
{
    return row.opening;
}
QString purchaseText(const StockRegisterRow &row)
{
    return row.purchase;
}
QString saleText(const StockRegisterRow &row)
{
    return row.sale;
}
QString closingText(const StockRegisterRow &row)
{
    return row.closing;
}

// The totals as a row of their own.
StockRegisterRow totalsRow(const StockRegister &reg)
{
    // Item number 0 and the empty name are fillers, since StockRegisterTotalColumns reads the four
    // figures alone.
    return {0, QString(), reg.opening, reg.purchase, reg.sale, reg.closing};
}

} // namespace

const QList<StockRegisterColumn> &StockRegisterColumns()
{
    static const QList<StockRegisterColumn> columns = {
        {"ItemID", 60, L, [](const StockRegisterRow &row) { return QString::number(row.itemId); }},
        {"Item Name", 280, L, [](const StockRegisterRow &row) { return row.name; }, "t1"},
        {"Op. Bal.", 110, R, openingText, "T2"},
        {"Purchase", 110, R, purchaseText, "T3"},
        {"Sale", 110, R, saleText, "T4"},
        {"Closing Bal.", 110, R, closingText, "T5"},
    };
    return columns;
}

// Slots T7 to T10 stay clear of the items' t1 to T5 and of the heading's T16, so one print row can
// hold all three.
const QList<StockRegisterColumn> &StockRegisterTotalColumns()
{
    static const QList<StockRegisterColumn> columns = {
        {"Opening Balance", 0, R, openingText, "T7"},
        {"Purchase", 0, R, purchaseText, "T8"},
        {"Sale", 0, R, saleText, "T9"},
        {"Closing Balance", 0, R, closingText, "T10"},
    };
    return columns;
}

StockRegister BuildStockRegister(const platform::Database &db, const QDate &from, const QDate &to,
                                 const ItemsDone &done)
{
    const platform::RecordSet items = data::openRecordset(
        db, QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName, ItemID"));
    // Fetched once for all items and looked up by ItemID in the loop, which spares a query per
    // item.
    const QHash<qint64, data::ItemPeriodStock> stocks = data::ItemStocksOfPeriod(db, from, to);

    StockRegister reg;
    double opening = 0, purchase = 0, sale = 0, closing = 0;
    const int total = int(items.recordCount());
    int count = 0;
    for (const QVariantList &item : items.rows()) {
        const qint64 id = item.at(0).toLongLong();
        const data::ItemPeriodStock stock = stocks.value(id);
        reg.rows.append({id, item.at(1).toString(), TwoDecimals(stock.before),
                         periodSum(stock.purchase), periodSum(stock.sale),
                         TwoDecimals(stock.after)});
        // The totals add what the stock figures hold, not what the rows show: two items at 0.004
        // each read "0.00", yet their total reads "0.01".
        opening += stock.before;
        purchase += stock.purchase;
        sale += stock.sale;
        closing += stock.after;
        // Calling an empty std::function throws, hence the test. The first call passes 1, and with
        // no items there is no call.
        if (done)
            done(++count, total);
    }
    reg.opening = TwoDecimals(opening);
    reg.purchase = TwoDecimals(purchase);
    reg.sale = TwoDecimals(sale);
    reg.closing = TwoDecimals(closing);
    return reg;
}

std::optional<data::ReportRequest> FillStockRegisterPrint(const platform::Database &company,
                                                          const StockRegisterPrint &print)
{
    const std::optional<PrintPlace> place =
        ChoosePrintPlace(company, StockRegisterDesign, StockRegisterReportNo);
    if (!place)
        return std::nullopt;
    const QString heading = QStringLiteral("STOCK REGISTER FROM ") +
                            print.from.toString(QLatin1String(DayFormat)) + QStringLiteral(" TO ") +
                            print.to.toString(QLatin1String(DayFormat));
    const QVariantList header = data::LetterheadColumns(company);
    const QList<StockRegisterColumn> &totalColumns = StockRegisterTotalColumns();
    // Worked out once, before the loop, because each print row carries the same totals.
    const data::PrintRow totals =
        data::PrintCellsOf(totalColumns, data::Texts(totalColumns, totalsRow(print.shown)));
    QList<data::PrintRow> rows;
    for (const StockRegisterRow &row : print.shown.rows) {
        rows << data::PrintRow()
                    .add("T16", heading)
                    .add(data::PrintCellsOf(StockRegisterColumns(),
                                            data::Texts(StockRegisterColumns(), row)))
                    .add(totals)
                    .addLetterhead(header);
    }
    // The table and the request come from the same PrintPlace and belong together: the report
    // reads its rows from where this call puts them.
    data::ReplacePrintRows(place->table, rows);
    return place->request;
}

} // namespace stock
