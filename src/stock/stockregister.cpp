#include "stockregister.h"

#include "salebook.h"

#include "data/computed.h"
#include "data/itemstock.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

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

    platform::WriteTransaction tx(place->table);
    place->table.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert = place->table.prepare(
        QStringLiteral("INSERT INTO Printing (T16, t1, T2, T3, T4, T5, T7, T8, T9, T10, "
                       "C1, c2, c3, c4, c5, c6, c7, C8, C9) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const StockRegisterRow &row : shown.rows) {
        QVariantList values{heading,    row.name,     row.opening,   row.purchase,
                            row.sale,   row.closing,  shown.opening, shown.purchase,
                            shown.sale, shown.closing};
        values += header;
        insert.execute(values);
    }
    tx.commit();
    return place->request;
}

} // namespace stock
