#include "farmerworkbookscreen.h"

#include "farmerworkbook.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "platform/workbook/workbook.h"
#include "ui/background.h"

#include <QUrl>

namespace masters {

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

const QString WorkbookFilter = QStringLiteral("Workbooks (*.xlsx *.xls)");

// Runs the work on its own connection to the company file, behind the
// progress bar; false when it failed, after the failure was shown.
template <typename Work>
bool runOnOwnConnection(const QString &label, const QString &companyFile, Work work)
{
    try {
        ui::RunInBackground(label, [&](const ui::Progress &progress) {
            const platform::Database db = platform::Database::open(companyFile);
            work(db, progress);
        });
        return true;
    } catch (const platform::workbook::WorkbookError &error) {
        desktop::message(error.message(), desktop::programTitle(), MsgIcon::Critical);
    } catch (const platform::DbError &error) {
        desktop::showInformationError(error.number(), error.description());
    }
    return false;
}

} // namespace

bool ExportFarmers(QWidget *parent, data::Session &session)
{
    Q_UNUSED(parent);
    QString path =
        desktop::saveFile(QStringLiteral("Export Farmers"), QStringLiteral("Workbooks (*.xlsx)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    const bool done =
        runOnOwnConnection(QStringLiteral("Exporting farmers ..."), session.companyFilePath(),
                           [&](const platform::Database &db, const ui::Progress &progress) {
                               ExportFarmerWorkbook(db, path, progress);
                           });
    // The export is left open in front of the operator, to look at and save
    // elsewhere as he likes.
    if (done)
        desktop::openDocument(path);
    return done;
}

QString SelectFarmerWorkbook(QWidget *parent, const QString &startPath)
{
    Q_UNUSED(parent);
    return desktop::openFile(QStringLiteral("Select Excel File"), WorkbookFilter, startPath);
}

bool ImportFarmers(QWidget *parent, data::Session &session, const QString &path,
                   const QString &countText)
{
    Q_UNUSED(parent);
    const qint64 passes = ImportPasses(countText);
    if (passes == 0) {
        desktop::message(QStringLiteral("No. of Records are empty"),
                         QStringLiteral("Enter No. of Entries"), MsgIcon::Information);
        return false;
    }
    const QString question =
        QStringLiteral("Getting data from excel file may take several minutes to complete\r"
                       "Minimum Estimated Time : ") +
        ImportEstimate(passes) +
        QStringLiteral(" Mins\rAre you sure to import data from Excel Sheet");
    if (!desktop::askYesNo(question, QStringLiteral("Confirm Import")))
        return false;
    if (path.isEmpty())
        return false;

    FarmerImport result;
    const bool done =
        runOnOwnConnection(QStringLiteral("Importing farmers ..."), session.companyFilePath(),
                           [&](const platform::Database &db, const ui::Progress &progress) {
                               result = ImportFarmerWorkbook(db, path, passes, progress);
                           });
    if (!done)
        return false;
    desktop::message(ImportResultText(result, countText), desktop::programTitle());
    return true;
}

} // namespace masters
