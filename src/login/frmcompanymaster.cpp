#include "frmcompanymaster.h"

#include "data/session.h"

#include "backuponopen.h"
#include "data/screennames.h"
#include "ui/buttons.h"
#include "ui/trap.h"

#include "data/dbmodule.h"
#include "platform/db/database.h"
#include "platform/desktop/desktop.h"
#include "startup/moddatabaseupdate.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/screens.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::DbError;
using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

const QString kGrey = QStringLiteral("background-color: #E0E0E0;");
const QString kTooltipColour = QStringLiteral("background-color: palette(tooltip-base);");

void pathNotValid()
{
    desktop::message(QStringLiteral("Path is not Valid\rPlease Enter a valid path"),
                     QStringLiteral("Path not Valid"), MsgIcon::Information);
}

QString videoAddress(const QString &key)
{
    QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                       QSettings::IniFormat);
    return settings.value(QStringLiteral("Videos/") + key).toString();
}

// The companies found in the data folder, each with its register id, folder,
// year and kind in hidden columns.
QTreeWidget *companyList(QWidget *parent)
{
    using C = frmCompanyMaster::Column;
    auto *list = ui::make<QTreeWidget>(parent, "LV1");
    list->setRootIsDecorated(false);
    list->setToolTip(QStringLiteral("<DOUBLE CLICK TO OPEN COMPANY>"));
    list->setHeaderLabels({QStringLiteral("Company"), QStringLiteral("Company ID"),
                           QStringLiteral("Path"), QStringLiteral("F.Y.  From"),
                           QStringLiteral("DBType"), QStringLiteral("Catalyst"),
                           QStringLiteral("FolderName")});
    for (int column : {C::CompanyId, C::Path, C::DbType, C::Catalyst, C::FolderName})
        list->setColumnHidden(column, true);
    list->header()->setSectionResizeMode(C::Company, QHeaderView::Stretch);
    return list;
}

} // namespace

frmCompanyMaster::frmCompanyMaster(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCompanyMaster, QStringLiteral("Home"), ui::ErrorBox::InfoProgramTitle,
                 parent),
      m_session(session)
{
    buildAndLoad(&frmCompanyMaster::buildForm, &frmCompanyMaster::Form_Load);
}

// A link that opens a getting-started video.
QLabel *frmCompanyMaster::videoLink(const char *name, const QString &text,
                                    void (frmCompanyMaster::*open)())
{
    auto *link = ui::make<QLabel>(this, name, text);
    connect(link, &QLabel::linkActivated, this, open);
    return link;
}

// What can be done with the companies of the list, and with their folder.
QLayout *frmCompanyMaster::commandTiles()
{
    auto *cmdSetDatabasePath =
        ui::NamedButton(this, "cmdSetDatabasePath", QStringLiteral("Set &Database Path"));
    auto *cmdChangeSession =
        ui::NamedButton(this, "cmdChangeSession", QStringLiteral("Change Session"));
    auto *cmdCreateCompany =
        ui::NamedButton(this, "cmdCreateCompany", QStringLiteral("Create a &New Company"));
    auto *cmdBackup = ui::NamedButton(this, "cmdBackup", QStringLiteral("&Backup My Data"));
    auto *cmdRestore = ui::NamedButton(this, "cmdRestore", QStringLiteral("&Restore My Data"));
    return ui::Grid{{cmdSetDatabasePath, cmdChangeSession},
                    {cmdCreateCompany, cmdBackup, cmdRestore}}
        .layout();
}

// A click on a row, or a move to it by the keyboard, shows where its company
// is stored; Enter on the list opens the company; the list is read again
// whenever the screen comes back.
void frmCompanyMaster::connectList()
{
    connect(LV1, &QTreeWidget::itemClicked, this, &frmCompanyMaster::LV1_Click);
    connect(LV1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_listing)
            LV1_Click();
    });
    setActsOnEnter(LV1);
    // Back from a screen it opened (a change of year, a restore) the list
    // shows the companies as they are now.
    connect(this, &ui::Screen::activated, this, &frmCompanyMaster::Form_Activate);
}

void frmCompanyMaster::buildForm()
{
    LV1 = companyList(this);
    txtDefaultPath = ui::make<QLineEdit>(this, "txtDefaultPath");
    txtSearch = ui::make<QLineEdit>(this, "txtSearch");
    txtSearch->setReadOnly(true);
    txtSearch->setStyleSheet(kGrey);
    setPathBoxEditable(false);

    QLayout *tiles = commandTiles();
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    QLabel *lblYoutube = videoLink(
        "lblYoutube",
        QStringLiteral("<a href=\"en\">Watch Getting Started Video on Youtube (Eng,)</a>"),
        &frmCompanyMaster::lblYoutube_Click);
    QLabel *lblYoutube1 = videoLink("lblYoutube1", QStringLiteral("<a href=\"hi\">(In Hindi)</a>"),
                                    &frmCompanyMaster::lblYoutube1_Click);

    const auto label = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    ui::Column{
        label("SELECT COMPANY"),
        label("Look in Data Path"),
        txtDefaultPath,
        label("{F2} = Change Data Path Manually"),
        label("{F3} = Select Data Folder"),
        ui::Grow{LV1},
        label("This company is stored at the following database path"),
        txtSearch,
        tiles,
        lblYoutube,
        lblYoutube1,
        cmdClose,
    }
        .attachTo(this);

    connectList();
    ui::ConnectHandlers(this);

    claimKeys({Qt::Key_F2, Qt::Key_F3, Qt::Key_F7});
}

void frmCompanyMaster::setPathBoxEditable(bool editable)
{
    txtDefaultPath->setReadOnly(!editable);
    txtDefaultPath->setStyleSheet(editable ? kTooltipColour : kGrey);
}

void frmCompanyMaster::Form_Load()
{
    findAndScan();
    LV1_Click();
}

void frmCompanyMaster::Form_Activate()
{
    trapped([this] {
        LV1->clear();
        findAndScan();
    });
}

// The data folder of the stored settings, listed; a folder that does not
// exist leaves the list empty.
bool frmCompanyMaster::findAndScan()
{
    LV1->clear();
    const QString folder = companyscan::DataFolder();
    txtDefaultPath->setText(folder);
    if (!QFileInfo(folder).isDir()) {
        desktop::message(QStringLiteral("Path is not Valid\rPlease Enter a valid path"));
        return false;
    }
    ListFolders(folder);
    return true;
}

void frmCompanyMaster::ListFolders(const QString &strFolder)
{
    m_listing = true;
    // A folder that cannot be read is reported and skipped; the companies
    // after it still show.
    const auto rows =
        companyscan::ListFolders(strFolder, [](const QString &path, const DbError &error) {
            desktop::showInfoError(error.number(),
                                   error.description() + QLatin1Char('\n') +
                                       QDir::toNativeSeparators(path),
                                   desktop::programTitle());
        });
    for (const companyscan::CompanyRow &row : rows) {
        auto *item = new QTreeWidgetItem(LV1, {row.name, row.file, row.folder, row.fyFrom,
                                               QStringLiteral("1"), QString(), row.folderName});
        if (!row.problem.isEmpty()) {
            // Still listed, so that it can be refreshed or restored over.
            item->setText(Company, row.name + QStringLiteral(" (the data file cannot be read)"));
            item->setData(Company, Qt::UserRole, row.problem);
            item->setToolTip(Company, row.problem);
            item->setForeground(Company, QColor(0xB0, 0x00, 0x20));
        }
    }
    if (LV1->topLevelItemCount() > 0 && !LV1->currentItem())
        LV1->setCurrentItem(LV1->topLevelItem(0));
    m_listing = false;
}

void frmCompanyMaster::LV1_Click()
{
    if (QTreeWidgetItem *row = LV1->currentItem())
        txtSearch->setText(row->text(Path));
}

bool frmCompanyMaster::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    if (target == LV1 || target == txtDefaultPath) {
        if (key == Qt::Key_F2) {
            setPathBoxEditable(true);
            txtDefaultPath->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            chooseDataFolder();
            return true;
        }
    }
    if (target == LV1) {
        switch (key) {
        case Qt::Key_F7:
            refreshSelected();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            LV1_DblClick();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
        }
    }
    if (target == txtDefaultPath && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        trapped([this] { listFolderOfBox(); });
        return true;
    }
    return false;
}

// Lists the folder the box names, for this listing only (it is not stored).
bool frmCompanyMaster::listFolderOfBox()
{
    const QString folder = txtDefaultPath->text();
    if (!QFileInfo(folder).isDir()) {
        pathNotValid();
        return false;
    }
    LV1->clear();
    ListFolders(folder);
    setPathBoxEditable(false);
    return true;
}

void frmCompanyMaster::chooseDataFolder()
{
    const QString folder = desktop::chooseFolder(QStringLiteral("Please select a folder"));
    if (folder.isEmpty())
        return;
    txtDefaultPath->setText(folder);
    trapped([this] { listFolderOfBox(); });
}

// Refreshes the selected company's file, named in the question, so that the
// file refreshed is always the one the operator sees selected.
void frmCompanyMaster::refreshSelected()
{
    QTreeWidgetItem *row = LV1->currentItem();
    if (!row)
        return;
    const QString question = QStringLiteral("Are you sure to refresh this company file") +
                             QLatin1Char('\n') + row->text(Company);
    if (desktop::message(question, QStringLiteral("Didaved Database"), MsgIcon::Question,
                         platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return;
    trapped([this, row] {
        companyscan::CompactRepairAccessDB(
            QDir(row->text(Path)).filePath(QLatin1String(dbModule::CompanyFileName)),
            dbModule::DatabasePassword(), &m_session);
        desktop::message(QStringLiteral("Company has been refreshed successfully"));
    });
}

void frmCompanyMaster::LV1_DblClick()
{
    QTreeWidgetItem *row = LV1->currentItem();
    if (!row)
        return;
    try {
        if (openCompany(row))
            close();
    } catch (const DbError &error) {
        desktop::message(QString::number(error.number()) + QLatin1Char('\r') + error.description());
    }
}

bool frmCompanyMaster::openCompany(QTreeWidgetItem *row)
{
    // The row is read once: while the backup runs the windows repaint and
    // may list the folder again, which replaces the rows.
    const QString folder = row->text(Path);
    const QString folderName = row->text(FolderName);
    // A file that cannot be read gives no backup under the company's name.
    const bool unreadable = !row->data(Company, Qt::UserRole).toString().isEmpty();
    const QString name = unreadable ? QString() : row->text(Company);
    m_session.setCompanyFolder(folder);
    // The list is usable again afterwards whatever the backup did.
    LV1->setEnabled(false);
    const bool sound = login::BackupOnOpen(m_session, name, folderName);
    LV1->setEnabled(true);
    if (!sound)
        return false;
    txtSearch->setText(folder);
    // A file that does not open stops here: no login can then run on the
    // file of another company still open from before.
    if (!modDatabaseUpdate::ReopenAndUpgradeCompany(m_session)) {
        login::DropBackupOnOpen();
        return false;
    }
    screens::open(QLatin1String(screens::frmLogin));
    return true;
}

void frmCompanyMaster::cmdChangeSession_Click()
{
    QTreeWidgetItem *row = LV1->currentItem();
    if (!row)
        return;
    trapped([this, row] {
        m_session.setCompanyFolder(row->text(Path));
        platform::Database file =
            platform::Database::open(row->text(CompanyId), platform::Database::Mode::ReadOnly);
        const platform::RecordSet year = companyscan::FinancialYearRow(file);
        file.close();
        screens::YearChangeRequest request{.companyFolder = row->text(Path),
                                           .companyName = row->text(Company)};
        if (!year.isEmpty()) {
            const QDate start = QDate::fromString(
                year.value(QStringLiteral("StartDate")).toString().left(10), Qt::ISODate);
            const QDate end = QDate::fromString(
                year.value(QStringLiteral("EndDate")).toString().left(10), Qt::ISODate);
            const QString period = QStringLiteral("From :  ") + row->text(FyFrom) +
                                   QStringLiteral(" To ") +
                                   end.toString(QStringLiteral("dd-MM-yyyy"));
            request.period = period;
            request.startDate = start.addYears(1);
            request.endDate = end.addYears(1);
        }
        screens::open(QLatin1String(screens::frmChangeFinancialYear), {.subject = request});
    });
}

void frmCompanyMaster::cmdSetDatabasePath_Click()
{
    screens::open(QLatin1String(screens::frmChangeDatabasePath));
}

void frmCompanyMaster::cmdCreateCompany_Click()
{
    trapped([this] {
        m_session.setCompanyFolder({});
        screens::open(QLatin1String(screens::frmCreateCompany));
        close();
    });
}

void frmCompanyMaster::cmdBackup_Click()
{
    openForSelectedCompany(screens::frmBackup);
}

// A damaged company is listed here and restored from here: no company is
// open while the list shows, and a restore needs none open.
void frmCompanyMaster::cmdRestore_Click()
{
    openForSelectedCompany(screens::frmRestore);
}

void frmCompanyMaster::openForSelectedCompany(const char *screen)
{
    // The chosen row's company, as the change of year takes it; the
    // session's company stays the one last opened.
    screens::Request request;
    if (const QTreeWidgetItem *row = LV1->currentItem())
        request.subject = screens::CompanyRequest{.companyFolder = row->text(Path),
                                                  .companyName = row->text(Company)};
    screens::open(QLatin1String(screen), request);
}

void frmCompanyMaster::cmdClose_Click()
{
    QCoreApplication::quit();
}

void frmCompanyMaster::lblYoutube_Click()
{
    const QUrl url(videoAddress(QStringLiteral("English")));
    if (url.isValid() && !url.isEmpty())
        desktop::openLink(url);
}

void frmCompanyMaster::lblYoutube1_Click()
{
    const QUrl url(videoAddress(QStringLiteral("Hindi")));
    if (url.isValid() && !url.isEmpty())
        desktop::openLink(url);
}
