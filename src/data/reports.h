#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// Report launch. A printing screen fills Printing, sets the report variables
// and calls ShowReport, which hands the viewer a copy of both, so a later
// print cannot change what an open viewer shows.
namespace modVoucherModify {

inline constexpr int ExternalReportNo = 1001;

// The report variables, set by the printing screen just before ShowReport.
int &ReportNo();
QString &ReportFileName();  // with 1001: the design file in the program folder
QString &ReportTableName(); // with 1001: the table of Companies12.mdb, "Printing"

// What a viewer shows: the variables and the rows at the time of the call.
struct ReportSnapshot
{
    int reportNo = 0;
    QString fileName;
    QString tableName;
    QStringList fields;
    QList<QVariantList> rows;

    QVariantMap toArgs() const;
    static ReportSnapshot fromArgs(const QVariantMap &args);
};

// Takes the snapshot: the built-in designs read the company file's Printing
// (615 and 1001 read Companies12.mdb); with 1001 the table must be one of the
// scratch tables. Throws platform::DbError.
ReportSnapshot TakeReportSnapshot(const platform::Database &db);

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
