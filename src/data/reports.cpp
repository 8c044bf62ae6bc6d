#include "reports.h"

#include "dbmodule.h"
#include "session.h"

#include <QDir>

namespace modVoucherModify {

namespace {

constexpr int MilkSlipReportNo = 615;

// Tables a viewer may be fed from; the name is spliced into SQL.
const QStringList &scratchTables()
{
    static const QStringList tables = {QStringLiteral("Printing"), QStringLiteral("Printing2")};
    return tables;
}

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
        rs = snapshot.reportNo == MilkSlipReportNo ? dbModule::OpenCompanyListRecordset(sql)
                                                   : data::openRecordset(db, sql);
    }
    snapshot.fields = rs.fields();
    snapshot.rows = rs.rows();
    return snapshot;
}

QString ReportFilePath(const QString &fileName)
{
    const QDir folder(dbModule::ProgramFolder());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (file.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

bool ReportFileExists(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false; // only the program folder itself is looked in
    return !ReportFilePath(name + QStringLiteral(".rpt")).isEmpty();
}

QVariantList LetterheadColumns(const platform::Database &db)
{
    const platform::RecordSet rs = data::openRecordset(
        db, QStringLiteral("SELECT CompanyName, Address, Address2, City, phone, Mobile, Email, "
                           "TINNo, CSTNo FROM Company ORDER BY rowid LIMIT 1"));
    QVariantList header;
    for (int i = 0; i < 9; ++i)
        header << (rs.isEmpty() || rs.value(i).isNull() ? QString() : rs.value(i).toString());
    return header;
}

} // namespace modVoucherModify
