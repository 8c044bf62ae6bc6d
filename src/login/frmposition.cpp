/*
 * Edits the positions of the open company together with their rights, moving between three states:
 * idle, adding and a loaded position. No variable names the state: the caption of cmdAdd tells
 * whether a position is being added, and the hidden id box tells whether one is loaded.
 * cmdAdd_Click and LV1_DblClick leave the idle state, and toIdle brings the form back to it after
 * a save, an update, a deletion or a cancel. The rights travel from the store into the tick boxes
 * through LoadPosition and back through gridRights, while the handlers leave reading and writing
 * to the functions of positions.
 */
#include "frmposition.h"

#include "data/screennames.h"
#include "data/session.h"
#include "ui/buttons.h"
#include "ui/trap.h"

#include "data/dbmodule.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

void info(const QString &text, const QString &title = QString(""))
{
    desktop::message(text, title, MsgIcon::Information);
}

} // namespace

frmPosition::frmPosition(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmPosition, QStringLiteral("Positions and Rights"),
                 ui::ErrorBox::ErrorNo, parent),
      m_session(session)
{
    // Form_Load uses the boxes and the grid that buildForm creates, so the form has to be built
    // before it is loaded.
    buildAndLoad(&frmPosition::buildForm, &frmPosition::Form_Load);
}

// The position's name, with its id never shown.
void frmPosition::positionFrame()
{
    fraPosition = new QGroupBox(QStringLiteral("Position Information"), this);
    txtPositionName = ui::make<QLineEdit>(fraPosition, "txtPositionName");
    // This box is the screen's record of which position is loaded. Empty means none:
    // cmdUpdate_Click and cmdDelete_Click then refuse, and the duplicate check of
    // txtPositionName_LostFocus runs only then.
    txtPositionID = ui::make<QLineEdit>(fraPosition, "txtPositionID");
    txtPositionID->setReadOnly(true);
    txtPositionID->setVisible(false);
    ui::Row{new QLabel(QStringLiteral("Position Name"), fraPosition), txtPositionName,
            txtPositionID}
        .attachTo(fraPosition);
}

// The positions found by a part of their name.
QGroupBox *frmPosition::searchFrame()
{
    auto *fraSearch = new QGroupBox(QStringLiteral("Search"), this);
    txtSearch = ui::make<QLineEdit>(fraSearch, "txtSearch");
    txtSearch->setMaxLength(50);
    LV1 = ui::make<QTreeWidget>(fraSearch, "LV1");
    LV1->setRootIsDecorated(false);
    // The order of the columns matters: LV1_DblClick reads the id back from the text of column 0.
    LV1->setHeaderLabels({QStringLiteral("PositionID"), QStringLiteral("Position Name")});
    ui::Column{new QLabel(QStringLiteral("Position Name"), fraSearch), txtSearch, LV1}.attachTo(
        fraSearch);
    return fraSearch;
}

// The two frame helpers fill the members that the layout, the key filters and the connections
// below use, so they have to run first.
void frmPosition::buildForm()
{
    auto *title = new QLabel(QStringLiteral("USER POSITION ENTRY FORM"), this);

    positionFrame();

    fraRights = new QGroupBox(QStringLiteral("User Rights"), this);
    Grid = ui::make<QTableWidget>(fraRights, "Grid");
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->setVisible(false);
    ui::Column{Grid}.attachTo(fraRights);

    QGroupBox *fraSearch = searchFrame();

    cmdAdd = ui::NamedButton(this, "cmdAdd", QStringLiteral("&Add"));
    cmdUpdate = ui::NamedButton(this, "cmdUpdate", QStringLiteral("&Update"));
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    auto *columns = new QHBoxLayout;
    // The stretch factors 3 and 2 share the width: of 1000 free pixels the left side gets about
    // 600 and the search about 400, as far as the minimum sizes allow.
    columns->addLayout(ui::Column{fraPosition, ui::Grow{fraRights},
                                  ui::Row{cmdAdd, cmdUpdate, cmdDelete, cmdClose}}
                           .layout(),
                       3);
    columns->addWidget(fraSearch, 2);
    ui::Column{title, columns}.attachTo(this);

    dbModule::KeyFilter::install(txtPositionName, dbModule::KeyFilter::Kind::SqlChar);
    dbModule::KeyFilter::install(txtSearch, dbModule::KeyFilter::Kind::SqlChar);

    ui::ConnectHandlers(this);
    // QLineEdit emits editingFinished on Return as well as on a loss of focus, so the handler may
    // also run while the box still has the focus.
    connect(txtPositionName, &QLineEdit::editingFinished, this,
            &frmPosition::txtPositionName_LostFocus);

    setCancelButton(cmdClose);
    setActsOnEnter(LV1);
}

// Returns true for the keys it has acted on and false for the rest. Down in the search box and
// Backspace in the list carry the focus between the two, so a position can be found and opened
// without the mouse.
bool frmPosition::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    if (target == LV1 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        LV1_DblClick();
        return true;
    }
    if (target == txtSearch && key == Qt::Key_Down) {
        LV1->setFocus();
        return true;
    }
    if (target == LV1 && key == Qt::Key_Backspace) {
        txtSearch->setFocus();
        return true;
    }
    return false;
}

// The company has to be open before showAll reads the positions from it. The frames are shut last,
// which leaves the form idle with the list ready for a choice.
void frmPosition::Form_Load()
{
    ClearTextBoxes();
    m_session.openCompany();
    BuildRightsGrid();
    showAll();
    setFramesEnabled(false);
}

// Emptying the id box also means that no position is loaded any more.
void frmPosition::ClearTextBoxes()
{
    txtPositionName->clear();
    txtPositionID->clear();
    txtSearch->clear();
}

// Gives a fresh grid with every right ticked, which is what a new position starts from.
// LoadPosition calls it too, so that no tick of the position shown before is left over.
void frmPosition::BuildRightsGrid()
{
    // clear() deletes the old items and the headers but keeps the row and column counts, so both
    // headers and items are made again below.
    Grid->clear();
    QStringList headers{QStringLiteral("Entry")};
    headers += positions::Actions();
    Grid->setColumnCount(static_cast<int>(headers.size()));
    Grid->setHorizontalHeaderLabels(headers);
    // The entry names show whole; the five rights share the rest.
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Grid->setRowCount(static_cast<int>(positions::Entries().size()));
    for (int row = 0; row < Grid->rowCount(); ++row) {
        auto *entry = new QTableWidgetItem(positions::Entries().at(row));
        // Without the editable flag the entry name cannot be typed over; gridRights reads it back
        // as the name of the rights row.
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Grid->setItem(row, 0, entry);
        // The fixed five has to match the length of positions::Actions(), which sets the column
        // count, and the five flags of EntryRights::allowed.
        for (int column = 1; column <= 5; ++column) {
            auto *box = new QTableWidgetItem;
            box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            box->setCheckState(Qt::Checked);
            Grid->setItem(row, column, box);
        }
    }
    fitGridRows();
}

// The grid is as tall as its nine rows, so none hides below a scroll bar.
void frmPosition::fitGridRows()
{
    Grid->resizeRowsToContents();
    // The frame counts twice, for the top and the bottom edge. With a header of 24, a frame of 1
    // and nine rows of 30 pixels the height is 24 + 2 + 270 = 296.
    int height = Grid->horizontalHeader()->sizeHint().height() + 2 * Grid->frameWidth();
    for (int row = 0; row < Grid->rowCount(); ++row)
        height += Grid->rowHeight(row);
    Grid->setMinimumHeight(height);
}

// The tree owns its items, so clear() frees the old ones and those made here need no delete.
void frmPosition::FillPositionList(const QList<positions::Position> &list)
{
    LV1->clear();
    for (const positions::Position &position : list)
        new QTreeWidgetItem(LV1, {QString::number(position.id), position.name});
    // Making the first row current gives LV1_DblClick something to open as soon as the list has
    // the focus. An empty list has no current item, and LV1_DblClick then does nothing.
    if (LV1->topLevelItemCount() > 0)
        LV1->setCurrentItem(LV1->topLevelItem(0));
}

// The name becomes read-only because the rights are looked up by it; cmdAdd_Click makes it
// writable again.
void frmPosition::LoadPosition(const positions::Position &position)
{
    txtPositionID->setText(QString::number(position.id));
    txtPositionName->setText(position.name);
    txtPositionName->setReadOnly(true);
    BuildRightsGrid();
    const positions::Rights rights = positions::LoadRights(m_session.company(), position.name);
    // Row n of the loaded rights goes to row n of the grid, so both must keep the order of
    // positions::Entries(). Grid rows beyond the loaded ones stay ticked, as BuildRightsGrid left
    // them.
    for (int row = 0; row < rights.size(); ++row)
        for (int i = 0; i < 5; ++i)
            Grid->item(row, i + 1)
                ->setCheckState(rights.at(row).allowed[i] ? Qt::Checked : Qt::Unchecked);
}

// The reverse of LoadPosition: column 0 gives the entry's name and column i + 1 the flag
// allowed[i], so a tick in column 3 sets allowed[2].
positions::Rights frmPosition::gridRights() const
{
    positions::Rights rights;
    for (int row = 0; row < Grid->rowCount(); ++row) {
        positions::EntryRights entry{Grid->item(row, 0)->text(), {}};
        for (int i = 0; i < 5; ++i)
            entry.allowed[i] = Grid->item(row, i + 1)->checkState() == Qt::Checked;
        rights.append(entry);
    }
    return rights;
}

void frmPosition::showAll()
{
    FillPositionList(positions::List(m_session.company()));
}

// Disabling a group box disables all it holds. The search frame is left out, so a position can be
// picked while the form is idle.
void frmPosition::setFramesEnabled(bool enabled)
{
    fraPosition->setEnabled(enabled);
    fraRights->setEnabled(enabled);
}

bool frmPosition::nameGiven()
{
    if (!txtPositionName->text().isEmpty())
        return true;
    info(QStringLiteral("Fill up Position Name"));
    txtPositionName->setFocus();
    return false;
}

// The caption is the state itself, so the text here must stay the same as the one cmdAdd_Click
// sets, ampersand included.
bool frmPosition::adding() const
{
    return cmdAdd->text() == QLatin1String("&Save");
}

// Setting the captions back is what ends an addition. The ticks stay as they are in the disabled
// grid, since both ways out of the idle state build it anew.
void frmPosition::toIdle()
{
    cmdAdd->setText(QStringLiteral("&Add"));
    cmdAdd->setEnabled(true);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdClose->setText(QStringLiteral("&Close"));
    ClearTextBoxes();
    setFramesEnabled(false);
}

void frmPosition::cmdAdd_Click()
{
    trapped([this] {
        if (!adding()) {
            // The frames are opened before the focus is set, because a disabled box does not take
            // it.
            setFramesEnabled(true);
            cmdDelete->setEnabled(false);
            cmdUpdate->setEnabled(false);
            ClearTextBoxes();
            // Lifts the read-only state that LoadPosition may have left; toIdle does not reset it.
            txtPositionName->setReadOnly(false);
            txtPositionName->setFocus();
            cmdAdd->setText(QStringLiteral("&Save"));
            cmdClose->setText(QStringLiteral("&Cancel"));
            BuildRightsGrid();
            return;
        }
        const QString name = txtPositionName->text();
        if (!nameGiven())
            return;
        // The name is checked again here: leaving the box is not the only way
        // to reach Save, and two positions of one name would share rights rows.
        const std::optional<qint64> id = positions::Add(m_session.company(), name, gridRights());
        // Without an id nothing is reset: the form stays in the adding state with its name and
        // ticks, so another name can be tried.
        if (!id) {
            info(QStringLiteral("Master Already Exists"),
                 QStringLiteral("Can Not Create Position"));
            txtPositionName->setFocus();
            return;
        }
        // Has to come before the message below, since the name check looks at this box.
        txtPositionID->setText(QString::number(*id));
        showAll();
        info(QStringLiteral("New Position has been Added."));
        toIdle();
    });
}

void frmPosition::txtPositionName_LostFocus()
{
    // Once the new position is saved under an id, its own name is no
    // duplicate (the box loses the focus to the "Added" message).
    if (!adding() || !txtPositionID->text().isEmpty())
        return;
    // An empty name only brings the focus back, without a message; nameGiven tells the user when
    // Save is pressed.
    trapped([this] {
        if (txtPositionName->text().isEmpty()) {
            txtPositionName->setFocus();
            return;
        }
        if (positions::NameExists(m_session.company(), txtPositionName->text())) {
            info(QStringLiteral("Master Already Exists"),
                 QStringLiteral("Can Not Create Position"));
            txtPositionName->setFocus();
        }
    });
}

void frmPosition::LV1_DblClick()
{
    trapped([this] {
        // Loading a position would overwrite the name and the ticks of the one being added.
        if (adding()) {
            info(QStringLiteral("Save your transaction first"), desktop::programTitle());
            return;
        }
        QTreeWidgetItem *item = LV1->currentItem();
        if (!item)
            return;
        // The list supplies only the id. The position is read again by it, and one that is no
        // longer found leaves the form untouched.
        const std::optional<positions::Position> position =
            positions::Find(m_session.company(), item->text(0).toLongLong());
        if (!position)
            return;
        setFramesEnabled(true);
        LoadPosition(*position);
        txtPositionName->setFocus();
        txtPositionName->selectAll();
        cmdClose->setText(QStringLiteral("&Cancel"));
        // While a position is loaded no addition can begin, so a filled id box and a new name
        // being typed do not meet. toIdle enables the button again.
        cmdAdd->setEnabled(false);
    });
}

void frmPosition::cmdUpdate_Click()
{
    trapped([this] {
        if (txtPositionID->text().isEmpty()) {
            info(QStringLiteral("No Position to update"));
            return;
        }
        // The box has been read-only since LoadPosition, so the rights are saved under the name
        // they were loaded by.
        const QString name = txtPositionName->text();
        if (!nameGiven())
            return;
        positions::Update(m_session.company(), txtPositionID->text().toLongLong(), name,
                          gridRights());
        toIdle();
        showAll();
        info(QStringLiteral("Position Updated"));
    });
}

void frmPosition::cmdDelete_Click()
{
    trapped([this] {
        if (txtPositionID->text().isEmpty()) {
            info(QStringLiteral("No Position to Delete."));
            return;
        }
        const qint64 id = txtPositionID->text().toLongLong();
        // The stored name is preferred to the one on the screen for the check, the question and
        // the removal; the box serves only when the position is no longer found.
        const std::optional<positions::Position> stored = positions::Find(m_session.company(), id);
        const QString name = stored ? stored->name : txtPositionName->text();
        // Users refer to a position by its name, so one still in use is refused before the
        // question is asked.
        if (positions::InUse(m_session.company(), name)) {
            desktop::message(
                QStringLiteral("This Position has been used in users and can not be deleted"),
                QStringLiteral("Can Not Delete"), MsgIcon::Critical);
            return;
        }
        if (!desktop::askYesNo(QStringLiteral("Position Name: ") + name + QLatin1Char('\n') +
                                   QStringLiteral("Are you sure you want to Delete this Position?"),
                               QString("")))
            return;
        positions::Remove(m_session.company(), id, name);
        toIdle();
        showAll();
        info(QStringLiteral("Position Deleted"));
    });
}

// The caption decides here as well: "&Close" leaves the screen, while "&Cancel", set during an
// addition or for a loaded position, only drops the entries after a question.
void frmPosition::cmdClose_Click()
{
    if (cmdClose->text() == QLatin1String("&Close")) {
        close();
        return;
    }
    if (askCancel())
        toIdle();
}

void frmPosition::txtSearch_Change()
{
    // The list is read again for the text typed so far, and its first match becomes current, so
    // Down and then Enter open that match.
    trapped([this] { FillPositionList(positions::List(m_session.company(), txtSearch->text())); });
}
