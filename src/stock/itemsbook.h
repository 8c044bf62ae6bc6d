#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

// The list of items without its screen: the items whose names begin with a
// typed text, a page at a time, and their print as report 616. The typed
// text reaches SQL only as a bound parameter. Engine failures throw
// platform::DbError.
namespace stock {

// One item as the list shows it.
struct ItemsBookRow
{
    qint64 itemId = 0;
    QString name;
    QString rate; // SalePrice, "0.00"
};

// The items whose names begin with the text, without regard to case; the
// old engine's pattern characters keep their meaning, a quote is a plain
// character. An item without a name is never listed.
qint64 CountItems(const platform::Database &db, const QString &search);
// Ordered by name, then ItemID; from offset on, at most limit rows.
QList<ItemsBookRow> ItemsPage(const platform::Database &db, const QString &search, qint64 offset,
                              qint64 limit);

inline constexpr int ItemsBookReportNo = 616;

// Fills the company file's Printing with the rows, in their order, numbered
// from 1, with the company's letterhead; the old rows go; one transaction.
// The report to show is ItemsBookReportNo.
void FillItemsPrint(const platform::Database &company, const QList<ItemsBookRow> &rows);

} // namespace stock
