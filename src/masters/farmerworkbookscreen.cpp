#include "farmerworkbookscreen.h"

#include "farmerworkbook.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "platform/workbook/workbook.h"
#include "ui/background.h"

#include <QUrl>

#include <exception>
#include <functional>
#include <new>

namespace masters {

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

const QString WorkbookFilter = QStringLiteral("Workbooks (*.xlsx *.xls)");

// Runs the work, which reads or writes in one transaction of its own
// connection; false when it failed, after the failure was shown. Whatever
// it throws ends here as a message, running out of memory included: a
// failure has rolled the transaction back, so nothing was written.
bool shownIfFailed(const std::function<void()> &run)
{
    try {
        run();
        return true;
    } catch (const platform::workbook::WorkbookCancelled &) {
        desktop::message(QStringLiteral("The import was cancelled; no farmer was added or "
                                        "changed."),
                         desktop::programTitle(), MsgIcon::Information);
    } catch (const platform::workbook::WorkbookError &error) {
        desktop::message(error.message(), desktop::programTitle(), MsgIcon::Critical);
    } catch (const platform::DbError &error) {
        desktop::showInformationError(error.number(), error.description());
    } catch (const std::bad_alloc &) {
        desktop::message(QStringLiteral("The work needs more memory than the computer has; "
                                        "nothing was changed."),
                         desktop::programTitle(), MsgIcon::Critical);
    } catch (const std::exception &error) {
        desktop::message(QStringLiteral("The work stopped on an error (%1); nothing was changed.")
                             .arg(QString::fromLocal8Bit(error.what())),
                         desktop::programTitle(), MsgIcon::Critical);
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
    const QString companyFile = session.companyFilePath();
    const bool done = shownIfFailed([&] {
        ui::RunInBackground(QStringLiteral("Exporting farmers ..."),
                            [&](const ui::Progress &progress) {
                                const auto db = platform::Database::open(companyFile);
                                ExportFarmerWorkbook(db, path, progress);
                            });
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
    // Each row adds or changes a farmer, as the farmer screen does under
    // these rights; rows a right refuses are left out and listed.
    const FarmerRights rights{session.may(data::rights::FarmerMasters, data::Action::Add),
                              session.may(data::rights::FarmerMasters, data::Action::Modify)};
    if (!rights.add && !rights.modify) {
        desktop::message(QStringLiteral("Your position may neither add nor change farmers, so "
                                        "it cannot import them."),
                         desktop::programTitle(), MsgIcon::Information);
        return false;
    }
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
    const QString companyFile = session.companyFilePath();
    const bool done = shownIfFailed([&] {
        ui::RunCancellableInBackground(
            QStringLiteral("Importing farmers ..."),
            [&](const ui::Progress &progress, const ui::CancelRequested &cancelled) {
                const auto db = platform::Database::open(companyFile);
                result = ImportFarmerWorkbook(db, path, passes, rights, progress, cancelled);
            });
    });
    if (!done)
        return false;
    desktop::message(ImportResultText(result, countText), desktop::programTitle());
    return true;
}

} // namespace masters
