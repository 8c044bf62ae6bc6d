#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Report launch. A printing screen fills Printing and calls ShowReport with
// the report it asks for, which hands the viewer a copy of the request and
// the rows, so a later print cannot change what an open viewer shows.
namespace modVoucherModify {

inline constexpr int ExternalReportNo = 1001;

// The report a printing screen asks for: a built-in design by its number, or
// with ExternalReportNo a design file of the program folder over a table of
// Companies12.mdb.
struct ReportRequest
{
    int number = 0;
    QString designFile{}; // with 1001: the design file in the program folder
    QString table{};      // with 1001: the table of Companies12.mdb, "Printing"
};

// The design file over Companies12.mdb's Printing.
ReportRequest ExternalReport(const QString &designFile);

// What a viewer shows: the request and the rows at the time of the call.
struct ReportSnapshot
{
    int reportNo = 0;
    QString fileName;
    QString tableName;
    QStringList fields;
    QList<QVariantList> rows;
};

// Takes the snapshot: the built-in designs read the company file's Printing
// (615 and 1001 read Companies12.mdb); with 1001 the table must be one of the
// scratch tables. Throws platform::DbError.
ReportSnapshot TakeReportSnapshot(const platform::Database &db, const ReportRequest &request);

// The company's letterhead as the printing screens write it into C1 to C9 of
// Printing: name, the two address lines, city, phone, mobile, e-mail, TIN and
// CST number of the Company row, each as text (empty for a Null, all empty
// without a row). Throws platform::DbError.
QVariantList LetterheadColumns(const platform::Database &db);

// Does the program folder itself hold name + ".rpt", in any letter case?
bool ReportFileExists(const QString &name);
// The path of that file as it is spelt on disk; empty when there is none.
QString ReportFilePath(const QString &fileName);

} // namespace modVoucherModify
