#pragma once

#include "printing.h"

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

// The print of a book's listed rows, as every book of entries fills it: the
// book's heading with the period in T16, the list's texts under their print
// columns, in N12 the exact total of the stored amounts, and the company's
// letterhead.
namespace bookprint {

// A listed row as the print takes it: the list's texts, and the amount as
// stored for the total.
struct Row
{
    data::PrintRow cells; // the texts under their print columns
    double storedAmount = 0;
};

// "<title>dd-MM-yyyy TO dd-MM-yyyy".
QString PeriodHeading(const char *title, const QDate &from, const QDate &to);

// The print rows of the listed rows, in their order, each with the cells of
// extra after its own. Throws platform::DbError (the letterhead).
QList<data::PrintRow> PrintRows(const platform::Database &company, const QString &heading,
                                const QList<Row> &rows, const data::PrintRow &extra = {});

} // namespace bookprint
