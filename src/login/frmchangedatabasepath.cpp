/*
 * Lets the operator view and change the data folder, the automatic backup folder and the backup
 * switch, which are stored together in one row. Loading copies that row into two path boxes and a
 * check box, and from then on these widgets hold the pending values. The folder dialogs and the
 * keys F2, F3 and Enter alter only the boxes; nothing is stored until Apply writes all three
 * values at once. Both path boxes share the same helpers, which take the box to work on as an
 * argument.
 */
#include "frmchangedatabasepath.h"

#include "data/screennames.h"
#include "ui/buttons.h"
#include "ui/trap.h"

#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/forms.h"
#include "ui/layouting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DbError;
namespace desktop = platform::desktop;

namespace {

const QString kGrey = QStringLiteral("background-color: rgb(224, 224, 224);");
const QString kTooltipColour = QStringLiteral("background-color: palette(tooltip-base);");

// Opens the company list database before reading from it, and turns an empty result into a
// DbError, so a caller that gets a record set back can read its fields without testing for a row.
platform::RecordSet pathRow()
{
    dbModule::OpenCompanyListDb();
    const platform::RecordSet rs = companyscan::PathRow();
    if (rs.isEmpty())
        throw DbError(3021, QStringLiteral("No current record."));
    return rs;
}

} // namespace

frmChangeDatabasePath::frmChangeDatabasePath(QWidget *parent)
    : ui::Screen(screens::frmChangeDatabasePath, QStringLiteral("Database Path"),
                 ui::ErrorBox::Info, parent)
{
    // The build step has to precede the load: Form_Load writes through the three widget pointers,
    // which are null until buildForm and backupFrame have set them.
    buildAndLoad(&frmChangeDatabasePath::buildForm, &frmChangeDatabasePath::Form_Load);
}

// Where the day's copies are kept, and whether they are made.
QGroupBox *frmChangeDatabasePath::backupFrame()
{
    auto *backup = new QGroupBox(QStringLiteral("Auto Local Backup"), this);
    txtBackupPath = ui::make<QLineEdit>(backup, "txtBackupPath");
    setEditable(txtBackupPath, false);
    // The two buttons read alike; Alt+S and Alt+P tell them apart.
    auto *cmdChange1 = ui::NamedButton(backup, "cmdChange1", QStringLiteral("Select New &Path"));
    chkAutoBackup =
        ui::make<QCheckBox>(backup, "chkAutoBackup", QStringLiteral("Enable Automatic Backup"));
    ui::Column{
        new QLabel(QStringLiteral("Set Path Where you want to Store Auto Backup"), backup),
        txtBackupPath,
        cmdChange1,
        chkAutoBackup,
    }
        .attachTo(backup);
    connect(cmdChange1, &QPushButton::clicked, this, [this] { selectNewPath(txtBackupPath); });
    return backup;
}

void frmChangeDatabasePath::buildForm()
{
    txtPath = ui::make<QLineEdit>(this, "txtPath");
    auto *cmdChange = ui::NamedButton(this, "cmdChange", QStringLiteral("&Select New Path"));
    auto *cmdSave = ui::NamedButton(this, "cmdSave", QStringLiteral("&Apply"));
    auto *cmdClose = makeCloseButton();
    setEditable(txtPath, false);

    auto *dataFrame = new QGroupBox(QStringLiteral("Set Database Path"), this);
    ui::Column{
        txtPath,
        cmdChange,
        new QLabel(QStringLiteral("{F2} = Change Data Path Manually"), dataFrame),
        new QLabel(QStringLiteral("{F3} = Select Data Folder"), dataFrame),
    }
        .attachTo(dataFrame);
    // Calling backupFrame while the column is put together is also what creates txtBackupPath and
    // chkAutoBackup, so leaving the frame out would leave Form_Load with null pointers.
    ui::Column{
        ui::Row{ui::Grow{new QLabel(QStringLiteral("Set Path Where Your Data is Located"), this)},
                cmdClose},
        dataFrame,
        backupFrame(),
        cmdSave,
    }
        .attachTo(this);

    ui::ConnectHandlers(this);
    connect(cmdChange, &QPushButton::clicked, this, [this] { selectNewPath(txtPath); });
}

// Claims the four keys only while one of the path boxes is the target; any other key or widget
// gets false. The cast below relies on that test, since both boxes are line edits.
bool frmChangeDatabasePath::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    if ((target != txtPath && target != txtBackupPath) ||
        (key != Qt::Key_F2 && key != Qt::Key_F3 && key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    auto *box = static_cast<QLineEdit *>(target);
    trapped([this, box, key] { folderKey(box, key); });
    return true;
}

void frmChangeDatabasePath::setEditable(QLineEdit *box, bool editable)
{
    box->setReadOnly(!editable);
    box->setStyleSheet(editable ? kTooltipColour : kGrey);
}

void frmChangeDatabasePath::Form_Load()
{
    const platform::RecordSet path = pathRow();
    txtPath->setText(path.text(QStringLiteral("DefaultPath")));
    txtBackupPath->setText(path.text(QStringLiteral("BackupPath")));
    const QVariant enabled = path.value(QStringLiteral("OT1"));
    // Only an exact capital "Y" ticks the box; null, an empty text or "y" leaves it clear.
    chkAutoBackup->setChecked(!enabled.isNull() && enabled.toString() == QLatin1String("Y"));
}

// A cancelled dialog keeps the box as it was: an empty data folder would
// silently switch the data to the program folder at the next Apply.
void frmChangeDatabasePath::selectNewPath(QLineEdit *box)
{
    const QString folder = desktop::chooseFolder(QStringLiteral("Please Select a Folder"));
    if (!folder.isEmpty())
        box->setText(folder);
}

// F2 unlocks the box and stops, as there is nothing to check yet. Enter goes straight to the
// check, and F3 reaches it after a folder is chosen. So F2, a typed existing folder and Enter end
// with the box grey and locked again.
void frmChangeDatabasePath::folderKey(QLineEdit *box, int key)
{
    if (key == Qt::Key_F2) {
        setEditable(box, true);
        return;
    }
    if (key == Qt::Key_F3) {
        const QString folder = desktop::chooseFolder(QStringLiteral("Please select a folder"));
        if (folder.isEmpty())
            return;
        box->setText(folder);
    }
    checkFolder(box);
}

void frmChangeDatabasePath::checkFolder(QLineEdit *box)
{
    // An empty text is not a directory either, so it brings the message. On a refusal the box
    // keeps its text and its editable state, and typing can go on after F2.
    if (QFileInfo(box->text()).isDir()) {
        setEditable(box, false);
        return;
    }
    desktop::message(QStringLiteral("Path is not Valid\nPlease Enter a valid path"),
                     QStringLiteral("Path not Valid"), platform::MsgIcon::Information);
}

void frmChangeDatabasePath::cmdSave_Click()
{
    trapped([this] {
        // Called for its exception alone: with no row to update, the lambda ends here and the save
        // is not attempted.
        pathRow();
        companyscan::SavePathRow(txtPath->text(), txtBackupPath->text(),
                                 chkAutoBackup->isChecked());
        // Reached only when the save has not thrown; otherwise the screen stays open with the
        // entries still in the boxes.
        desktop::message(QStringLiteral("Database Path Successfully Changed"));
        close();
    });
}
