#include "stockregister.h"

#include "salebook.h"

#include "data/computed.h"
#include "data/itemstock.h"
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
    return sum == 0 ? QStringLiteral("0") : TwoDecimals(sum);
}

} // namespace

StockRegister BuildStockRegister(const platform::Database &db, const QDate &from, const QDate &to,
                                 const ItemsDone &done)
{
    const platform::RecordSet items = data::openRecordset(
        db, QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName, ItemID"));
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
        opening += stock.before;
        purchase += stock.purchase;
        sale += stock.sale;
        closing += stock.after;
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
    const StockRegister &shown = print.shown;
    QList<data::PrintRow> rows;
    for (const StockRegisterRow &row : shown.rows) {
        rows << data::PrintRow()
                    .add("T16", heading)
                    .add("t1", row.name)
                    .add("T2", row.opening)
                    .add("T3", row.purchase)
                    .add("T4", row.sale)
                    .add("T5", row.closing)
                    .add("T7", shown.opening)
                    .add("T8", shown.purchase)
                    .add("T9", shown.sale)
                    .add("T10", shown.closing)
                    .addLetterhead(header);
    }
    data::ReplacePrintRows(place->table, rows);
    return place->request;
}

} // namespace stock
