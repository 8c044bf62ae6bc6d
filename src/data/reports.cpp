/*
 * Gathers what a report viewer needs: the rows of a print table, copied into a ReportSnapshot, and
 * the design file on disk. TakeReportSnapshot picks the database and table from the report number,
 * and for ExternalReportNo it also reads the one-row table through ReadOneRowTables.
 * ReportFilePath finds a file in the program folder, and ReportFileExists builds on it for .rpt
 * designs.
 */
#include "reports.h"

#include "companyrecord.h"
#include "dbmodule.h"
#include "session.h"

#include <QDir>

namespace data {

namespace {

constexpr int MilkSlipReportNo = 615;

// Tables a viewer may be fed from; the name is spliced into SQL.
const QStringList &scratchTables()
{
    static const QStringList tables = {QStringLiteral("Printing"), QStringLiteral("Printing2")};
    return tables;
}

// A table name cannot be bound as a parameter, so the request's name is only compared and the
// list's own spelling is returned: "printing2" gives "Printing2". Any name outside the list throws
// MissingTable before SQL is built.
QString scratchTable(const QString &name)
{
    for (const QString &table : scratchTables()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    throw platform::DbError(
        platform::dberr::MissingTable,
        QStringLiteral("The report table '%1' is not a report table.").arg(name));
}

} // namespace

ReportRequest ExternalReport(const QString &designFile)
{
    return {ExternalReportNo, designFile, QStringLiteral("Printing")};
}

ReportSnapshot TakeReportSnapshot(const platform::Database &db, const ReportRequest &request)
{
    ReportSnapshot snapshot;
    snapshot.reportNo = request.number;
    snapshot.title = request.title;
    platform::RecordSet rs;
    if (snapshot.reportNo == ExternalReportNo) {
        snapshot.fileName = request.designFile;
        snapshot.tableName = scratchTable(request.table);
        rs = dbModule::OpenCompanyListRecordset(QStringLiteral("SELECT * FROM ") +
                                                platform::Database::quoted(snapshot.tableName) +
                                                QStringLiteral(" ORDER BY rowid"));
    } else {
        snapshot.tableName = QStringLiteral("Printing");
        const QString sql = QStringLiteral("SELECT * FROM Printing ORDER BY rowid");
        // Report 615 ignores db and takes its rows from the company list file. The order by rowid
        // keeps the rows in the sequence they were written, which the design prints them in.
        rs = snapshot.reportNo == MilkSlipReportNo ? dbModule::OpenCompanyListRecordset(sql)
                                                   : data::openRecordset(db, sql);
    }
    snapshot.fields = rs.fields();
    snapshot.rows = rs.rows();
    if (snapshot.reportNo == ExternalReportNo)
        snapshot.oneRowTables = ReadOneRowTables();
    return snapshot;
}

QList<OneRowTable> ReadOneRowTables()
{
    const QString name = QStringLiteral("Printing2");
    const platform::RecordSet rs = dbModule::OpenCompanyListRecordset(
        QStringLiteral("SELECT * FROM Printing2 ORDER BY rowid LIMIT 1"));
    // first() must not be called on an empty list, so a table without a row gives its field names
    // with no values.
    return {OneRowTable{name, rs.fields(), rs.isEmpty() ? QVariantList() : rs.rows().first()}};
}

QString ReportFilePath(const QString &fileName)
{
    // The folder is listed and compared name by name because a direct lookup would miss "Bill.RPT"
    // for "bill.rpt" on a file system that tells case apart.
    const QDir folder(dbModule::ProgramFolder());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (file.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

QVariantList LetterheadColumns(const platform::Database &db)
{
    return data::CompanyRecord::read(db).letterhead();
}

} // namespace data

namespace modVoucherModify {

bool ReportFileExists(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false; // only the program folder itself is looked in
    return !data::ReportFilePath(name + QStringLiteral(".rpt")).isEmpty();
}

} // namespace modVoucherModify
