#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Report launch. A printing screen fills Printing and calls ShowReport with
// the report it asks for, which hands the viewer a copy of the request and
// the rows, so a later print cannot change what an open viewer shows.
namespace data {

inline constexpr int ExternalReportNo = 1001;

// The report a printing screen asks for: a built-in design by its number, or
// with ExternalReportNo a design file of the program folder over a table of
// Companies12.mdb.
struct ReportRequest
{
    int number = 0;
    QString designFile{}; // with 1001: the design file in the program folder
    QString table{};      // with 1001: the table of Companies12.mdb, "Printing"
    QString title{};      // the viewer's title; empty: the design's own
};

// The design file over Companies12.mdb's Printing.
ReportRequest ExternalReport(const QString &designFile);

// A one-row table that a design names beside its rows as "<name>.<column>"
// ("Printing2.M1"); values is empty when the table holds no row.
struct OneRowTable
{
    QString name;
    QStringList fields;
    QVariantList values;
};

// What a viewer shows: the request and the rows at the time of the call.
struct ReportSnapshot
{
    int reportNo = 0;
    QString fileName;
    QString tableName;
    QStringList fields;
    QList<QVariantList> rows;
    // With 1001: Printing2 of Companies12.mdb, which the pass book's design
    // reads its ledger from.
    QList<OneRowTable> oneRowTables{};
    QString title{}; // the request's title
};

// The one-row tables of Companies12.mdb that an external design may name:
// Printing2, its first row. Throws platform::DbError.
QList<OneRowTable> ReadOneRowTables();

// Takes the snapshot: the built-in designs read the company file's Printing
// (615 and 1001 read Companies12.mdb); with 1001 the table must be one of the
// scratch tables, and the one-row tables come along. Throws
// platform::DbError.
ReportSnapshot TakeReportSnapshot(const platform::Database &db, const ReportRequest &request);

// The company's letterhead as the printing screens write it into C1 to C9 of
// Printing: the letterhead of the file's company record (CompanyRecord::read),
// each column as text (empty for a Null, all empty without a row). Throws
// platform::DbError.
QVariantList LetterheadColumns(const platform::Database &db);
// The path of the program folder's file of that name, in any letter case,
// as it is spelt on disk; empty when there is none.
QString ReportFilePath(const QString &fileName);

} // namespace data

namespace modVoucherModify {

// Does the program folder itself hold name + ".rpt", in any letter case?
bool ReportFileExists(const QString &name);

} // namespace modVoucherModify
