/*
 * Lists the company data files found under a folder and, on F7, refreshes the chosen one. The
 * constructor builds the controls and lists the program folder; F2 unlocks the path box for typing
 * and F3 picks a folder in a dialog, both ending in listGivenFolder, which fills the list anew.
 * Choosing a row copies its folder to txtSearch, and the refresh takes the folder from there, so
 * that box must always match the chosen row.
 */
#include "didavedwindow.h"

#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "platform/db/dberror.h"
#include "platform/desktop/background.h"
#include "platform/desktop/desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desktop = platform::desktop;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace didaved {

namespace {

// Positions of the texts in a list row, in the order of the header labels set in makeFileList.
enum Column
{
    CompanyName,
    FilePath,
    FolderPath,
    YearFrom
};

// The path box holds at least this many characters; a longer path already in it raises the limit.
constexpr int TypedPathLimit = 50;
const QColor Resting(0xE0, 0xE0, 0xE0);
const QColor PathText(0x80, 0x00, 0x00);
constexpr auto Title = "Didaved";
constexpr auto NotValid = "Path is not Valid\r\nPlease Enter a valid path";

// Changes a copy of the box's own palette, so the colours not set here stay as they were.
void paint(QLineEdit *box, const QColor &background)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, PathText);
    box->setPalette(palette);
}

// Errors of the list keys and the opening: number, line break, description.
void showError(const platform::NumberedError &error)
{
    desktop::message(QStringLiteral("Error No. : ") + QString::number(error.number()) +
                         QStringLiteral("\r\n") + error.description(),
                     QLatin1String(Title));
}

} // namespace

// Form_Load writes to the list and the path box, so the controls are built first.
DidavedWindow::DidavedWindow(const QString &programFolder, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCompanyMaster"));
    setWindowTitle(QStringLiteral("Change Database Path"));
    buildControls();
    Form_Load(programFolder);
}

// The company data files found, each with its id, its year and, hidden, its
// file and folder; choosing a row shows where the file is stored.
void DidavedWindow::makeFileList()
{
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setHeaderLabels({QStringLiteral("Company"), QStringLiteral("Company ID"),
                          QStringLiteral("Path"), QStringLiteral("F.Y.  From")});
    LV1->setColumnHidden(FilePath, true);
    LV1->setColumnHidden(FolderPath, true);
    LV1->header()->setSectionResizeMode(CompanyName, QHeaderView::Stretch);
    // Without this the year column, being last, would also stretch and take width from the company
    // name.
    LV1->header()->setStretchLastSection(false);
    LV1->setToolTip(QStringLiteral("<DOUBLE CLICK TO OPEN COMPANY>"));
    // The filter sees a key before the tree does, so Enter and the function keys reach LV1_KeyDown
    // first.
    LV1->installEventFilter(this);
    connect(LV1, &QTreeWidget::itemClicked, this, [this] { LV1_Click(); });
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { LV1_Click(); });
    // This one covers the arrow keys and a row set from code. A click may run the handler more
    // than once, which only writes the same text again.
    connect(LV1, &QTreeWidget::currentItemChanged, this, [this] { LV1_Click(); });
}

// The data path's caption, with the keys that change the path beside it.
QLayout *DidavedWindow::pathHeading()
{
    auto *hints = new QVBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("{F2} = Change Data Path Manually"), this));
    hints->addWidget(new QLabel(QStringLiteral("{F3} = Select Data Folder"), this));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Look in Data Path"), this));
    pathRow->addStretch();
    pathRow->addLayout(hints);
    return pathRow;
}

void DidavedWindow::buildControls()
{
    auto *banner = new QLabel(QStringLiteral("SELECT COMPANY  TO DIDAVED"), this);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.4);
    banner->setFont(bannerFont);

    txtDefaultPath = new QLineEdit(this);
    txtDefaultPath->setObjectName(QStringLiteral("txtDefaultPath"));
    QFont bold = txtDefaultPath->font();
    bold.setBold(true);
    txtDefaultPath->setFont(bold);
    lockPath();

    makeFileList();
    txtDefaultPath->installEventFilter(this);

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setFont(bold);
    // The box is for output alone: it cannot be typed in or focused, so its text comes only from
    // LV1_Click or is cleared by listGivenFolder.
    txtSearch->setReadOnly(true);
    txtSearch->setFocusPolicy(Qt::NoFocus);
    paint(txtSearch, Resting);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(pathHeading());
    layout->addWidget(txtDefaultPath);
    layout->addWidget(LV1, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("This company is stored at the following database path"), this));
    layout->addWidget(txtSearch);
    setTabOrder(LV1, txtDefaultPath);
    resize(720, 480);
}

void DidavedWindow::Form_Load(const QString &programFolder)
{
    txtDefaultPath->setText(QDir::toNativeSeparators(programFolder));
    // With a bad folder the window still opens, its list empty, and the clerk can give another
    // path with F2 or F3.
    if (!QFileInfo(programFolder).isDir()) {
        desktop::message(QLatin1String(NotValid), QLatin1String(Title));
        return;
    }
    ListFolders(programFolder);
    if (LV1->topLevelItemCount() > 0) {
        LV1->setCurrentItem(LV1->topLevelItem(0));
        // Called directly too, because setCurrentItem sends no signal when the row is already the
        // current one.
        LV1_Click();
    }
    LV1->setFocus();
}

// Adds to the list without clearing it; listGivenFolder clears it beforehand, and Form_Load starts
// with an empty one.
void DidavedWindow::ListFolders(const QString &strFolder)
{
    // The scan shows nothing for a file or folder it cannot read.
    const QList<companyscan::CompanyRow> rows =
        companyscan::ListFolders(strFolder, [](const QString &, const platform::DbError &) {});
    for (const companyscan::CompanyRow &row : rows) {
        // A row that carries a problem text is left out, so the clerk cannot choose it.
        if (!row.problem.isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(LV1);
        item->setText(CompanyName, row.name);
        item->setText(FilePath, row.file);
        item->setText(FolderPath, row.folder);
        item->setText(YearFrom, row.fyFrom);
    }
}

void DidavedWindow::LV1_Click()
{
    // There is no current item in an empty list; txtSearch then keeps its text.
    if (QTreeWidgetItem *item = LV1->currentItem())
        txtSearch->setText(item->text(FolderPath));
}

// Returning true ends the key's handling here. F7 and Escape are taken only from the list; in the
// path box they go on to the usual handling.
bool DidavedWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == LV1 &&
            (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F7 || key == Qt::Key_Return ||
             key == Qt::Key_Enter || key == Qt::Key_Escape)) {
            LV1_KeyDown(key);
            return true;
        }
        if (watched == txtDefaultPath && (key == Qt::Key_F2 || key == Qt::Key_F3 ||
                                          key == Qt::Key_Return || key == Qt::Key_Enter)) {
            txtDefaultPath_KeyDown(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DidavedWindow::LV1_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2:
        unlockPath();
        // The focus moves along because the key was pressed in the list, while the typing happens
        // in the path box.
        txtDefaultPath->setFocus();
        break;
    case Qt::Key_F3:
        chooseFolder();
        break;
    case Qt::Key_F7:
        refreshChosenFile();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        LV1_Click();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}

void DidavedWindow::txtDefaultPath_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2:
        unlockPath();
        break;
    case Qt::Key_F3:
        chooseFolder();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A valid folder locks the box again; a bad one leaves it as it was, so the clerk can
        // correct the text.
        listGivenFolder(txtDefaultPath->text());
        break;
    default:
        break;
    }
}

void DidavedWindow::unlockPath()
{
    // setMaxLength cuts a text that is too long, so the limit never goes below the present length:
    // a path of 72 characters gives 72, one of 30 gives 50.
    txtDefaultPath->setReadOnly(false);
    // Typing is limited; a folder chosen in the dialog is taken whole.
    txtDefaultPath->setMaxLength(std::max<int>(TypedPathLimit, txtDefaultPath->text().size()));
    paint(txtDefaultPath, QToolTip::palette().color(QPalette::ToolTipBase));
}

void DidavedWindow::lockPath()
{
    txtDefaultPath->setReadOnly(true);
    paint(txtDefaultPath, Resting);
}

// The folder is tested before anything is cleared, so a bad path leaves the list, the chosen row
// and the path box untouched. Returns whether the folder was listed, even if no company was found
// in it.
bool DidavedWindow::listGivenFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir()) {
        desktop::message(QLatin1String(NotValid), QStringLiteral("Path not Valid"),
                         MsgIcon::Information);
        return false;
    }
    LV1->clear();
    // Cleared separately, because a folder without companies gives LV1_Click no row to show; the
    // old folder would stay here and F7 would refresh a file no longer listed.
    txtSearch->clear();
    ListFolders(folder);
    lockPath();
    if (LV1->topLevelItemCount() > 0) {
        LV1->setCurrentItem(LV1->topLevelItem(0));
        LV1_Click();
    }
    LV1->setFocus();
    return true;
}

void DidavedWindow::chooseFolder()
{
    const QString chosen =
        desktop::chooseFolder(QStringLiteral("Please select a folder"), txtDefaultPath->text());
    if (chosen.isEmpty())
        return;
    // The limit is raised before the text is set, or QLineEdit would cut a chosen path of 72
    // characters to 50. Changing the separators does not change the length.
    txtDefaultPath->setMaxLength(std::max<int>(TypedPathLimit, chosen.size()));
    txtDefaultPath->setText(QDir::toNativeSeparators(chosen));
    listGivenFolder(chosen);
}

void DidavedWindow::refreshChosenFile()
{
    // An empty box means that no row has been chosen, and then F7 does nothing.
    const QString folder = txtSearch->text();
    if (folder.isEmpty())
        return;
    if (desktop::message(QStringLiteral("Are you sure to refresh this company file"),
                         QStringLiteral("Didaved Database"), MsgIcon::Question,
                         MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The folder is shown with the platform's separators, and QDir works with forward slashes, so
    // it is converted back before the file name is added.
    const QString file =
        QDir(QDir::fromNativeSeparators(folder)).filePath(QLatin1String(dbModule::CompanyFileName));
    try {
        // The work holds file by reference, and the success message follows directly, so both rely
        // on this call returning only after the work has ended.
        desktop::RunInBackground(QStringLiteral("Refreshing the company file..."),
                                 [&file](const desktop::Progress &progress) {
                                     companyscan::CompactRepairAccessDB(
                                         file, dbModule::DatabasePassword(), nullptr, progress);
                                 });
    } catch (const platform::NumberedError &error) {
        // Returning here keeps the success message from following an error. An exception that is
        // not a NumberedError passes on to the caller.
        showError(error);
        return;
    }
    desktop::message(QStringLiteral("Company has been refreshed successfully"),
                     QLatin1String(Title));
}

} // namespace didaved
