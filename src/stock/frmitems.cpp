/*
 * Drives the items entry form, whose state decides which boxes and buttons can be used and what
 * the buttons read. An item enters by cmdAdd_Click (new) or ShowItem (stored), and leaves through
 * backToIdle after a save, a delete or a confirmed cancel. The id in hand is kept twice: m_itemId
 * goes to the item functions, while the hidden txtItemID tells the handlers whether there is an
 * item at all. The button handlers and ShowItem run inside trapped, and the reading and writing is
 * left to the functions of itemsmaster.h.
 */
#include "frmitems.h"

#include "itemsmaster.h"

#include "data/screennames.h"
#include "data/session.h"
#include "data/texthelpers.h"
#include "platform/desktop/desktop.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"
#include "ui/regionalcaptions.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace stock {

namespace {

const QString Title = QStringLiteral("Items Entry Form");
const QString NewCaption = QStringLiteral("&New");
const QString SaveCaption = QStringLiteral("&Save");
const QString CloseCaption = QStringLiteral("&Close");
const QString CancelCaption = QStringLiteral("&Cancel");

QLineEdit *itemBox(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    QFont font(QStringLiteral("Trebuchet MS"), 12);
    font.setBold(true);
    box->setFont(font);
    box->setStyleSheet(QStringLiteral("color: #000080"));
    return box;
}

} // namespace

frmItems::frmItems(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmItems, Title, parent), m_session(session)
{
    // Form_Load uses the boxes and buttons that buildForm creates, so the build has to come first.
    buildAndLoad(&frmItems::buildForm, &frmItems::Form_Load);
}

void frmItems::buildForm()
{
    auto *heading = ui::Heading(this, QStringLiteral("ITEMS ENTRY "), 1.4, "lblHeading");
    auto *regional = ui::make<QLabel>(this, "lblItemEntry");
    fraInformation = ui::make<QGroupBox>(this, "fraInformation");
    txtItemName = itemBox(fraInformation, "txtItemName");
    dbModule::KeyFilter::install(txtItemName, dbModule::KeyFilter::Kind::SqlChar);
    txtSalePrice = itemBox(fraInformation, "txtSalePrice");
    dbModule::KeyFilter::install(txtSalePrice, dbModule::KeyFilter::Kind::Decimal);
    // The item's number is state, never shown.
    txtItemID = ui::make<QLineEdit>(this, "txtItemID");
    // cmdUpdate_Click and cmdDelete_Click take an empty box here to mean that no item is in hand,
    // so it must be filled and cleared together with the other boxes.
    txtItemID->setReadOnly(true);
    txtItemID->hide();

    auto *boxes = new QGridLayout(fraInformation);
    boxes->addWidget(new QLabel(QStringLiteral("Item Name"), fraInformation), 0, 0);
    boxes->addWidget(txtItemName, 0, 1);
    boxes->addWidget(ui::make<QLabel>(fraInformation, "lblItemName"), 0, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Rate"), fraInformation), 1, 0);
    boxes->addWidget(txtSalePrice, 1, 1);
    boxes->addWidget(ui::make<QLabel>(fraInformation, "lblRate"), 1, 2);
    boxes->setColumnMinimumWidth(1, 320);

    cmdAdd = ui::NamedButton(this, "cmdAdd", NewCaption);
    cmdUpdate = ui::NamedButton(this, "cmdUpdate", QStringLiteral("&Update"));
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = ui::NamedButton(this, "cmdClose", CloseCaption);
    setCancelButton(cmdClose);

    ui::Column{ui::Row{heading, regional, ui::Stretch{}}, fraInformation,
               ui::ButtonRow({cmdAdd, cmdUpdate, cmdDelete, cmdClose}), ui::Stretch{}}
        .attachTo(this);
    ui::ConnectHandlers(this);
    setFirstBox(cmdAdd);
}

// Reads the Add and Delete rights once and hides the buttons they refuse. The Modify right is read
// in ShowItem, when a stored item comes into hand.
void frmItems::Form_Load()
{
    m_mayAdd = may(data::Action::Add);
    m_mayDelete = may(data::Action::Delete);
    cmdAdd->setVisible(m_mayAdd);
    cmdDelete->setVisible(m_mayDelete);
    ClearTextBoxes();
    setState(State::Idle);
    ui::ApplyRegionalCaptions(
        this, {{"lblItemEntry", "ItemEntry", 3}, {"lblItemName", "ItemName"}, {"lblRate", "Rate"}});
}

bool frmItems::may(data::Action action) const
{
    return m_session.may(data::rights::ItemMasters, action);
}

void frmItems::inform(const QString &text, const QString &title) const
{
    desktop::message(text, title, MsgIcon::Information);
}

// The one place where the state turns into enabled boxes and captions, so a change of m_state
// should go through here. Update and Delete stay enabled in Idle, which is why their handlers test
// for an item themselves. Only Idle resets m_itemId; New is entered from Idle, so the id is 0
// there too.
void frmItems::setState(State state)
{
    m_state = state;
    fraInformation->setEnabled(state != State::Idle);
    cmdAdd->setText(state == State::New ? SaveCaption : NewCaption);
    cmdAdd->setEnabled(state != State::Change);
    cmdUpdate->setEnabled(state != State::New);
    cmdDelete->setEnabled(state != State::New);
    cmdClose->setText(state == State::Idle ? CloseCaption : CancelCaption);
    if (state == State::Idle)
        m_itemId = 0;
}

void frmItems::ClearTextBoxes()
{
    for (QLineEdit *box : {txtItemName, txtSalePrice, txtItemID})
        box->clear();
}

void frmItems::backToIdle(const QString &told)
{
    ClearTextBoxes();
    setState(State::Idle);
    if (!told.isEmpty())
        inform(told, Title);
    focusBox(cmdAdd);
}

void frmItems::ShowItem(qint64 itemId)
{
    trapped([&] {
        // In New the id in hand is 0, so showing a stored item asks before the typed one is lost.
        // In Idle there is nothing to give up and no question comes.
        if (m_state != State::Idle && m_itemId != itemId && !askCancel())
            return;
        if (!may(data::Action::View))
            return;
        // Read before the state or a box is touched: when the item is no longer stored, the form
        // stays as it was.
        const std::optional<StoredItem> item = ReadItem(m_session.company(), itemId);
        if (!item)
            return;
        m_mayModify = may(data::Action::Modify);
        cmdUpdate->setVisible(m_mayModify);
        cmdDelete->setVisible(m_mayDelete);
        setState(State::Change);
        m_itemId = item->itemId;
        txtItemID->setText(QString::number(item->itemId));
        txtItemName->setText(item->name);
        txtSalePrice->setText(item->salePrice);
        focusBox(txtItemName);
    });
}

// One button does two jobs. The first click opens empty boxes and moves to New, where the caption
// becomes "&Save"; the next click, now in New, saves what was typed.
void frmItems::cmdAdd_Click()
{
    trapped([this] {
        if (m_state != State::New) {
            ClearTextBoxes();
            setState(State::New);
            focusBox(txtItemName);
            return;
        }
        // Only the name is required here; the rate goes to AddItem as the text in its box, even
        // when that is empty. The state stays New, so the operator can go on typing.
        if (txtItemName->text().isEmpty()) {
            inform(QStringLiteral("Fill up Items Name"), Title);
            focusBox(txtItemName);
            return;
        }
        const qint64 id = AddItem(m_session.company(), txtItemName->text(), txtSalePrice->text());
        txtItemID->setText(QString::number(id));
        // Told while the new item still stands in the boxes, so backToIdle gets no text. After an
        // update or a delete the boxes are emptied first and the message follows.
        inform(QStringLiteral("New Items has been Added."), Title);
        backToIdle();
    });
}

void frmItems::cmdUpdate_Click()
{
    trapped([this] {
        if (txtItemID->text().isEmpty()) {
            inform(QStringLiteral("No Items to update"), QString(""));
            return;
        }
        if (txtItemName->text().isEmpty()) {
            inform(QStringLiteral("Fill up Items Name"), Title);
            focusBox(txtItemName);
            return;
        }
        // The id comes from m_itemId, which ShowItem took from the stored row, and not from the
        // text of the hidden box.
        UpdateItem(m_session.company(), m_itemId, txtItemName->text(), txtSalePrice->text());
        backToIdle(QStringLiteral("Items Updated"));
    });
}

// Refuses an item in use before asking anything, then asks, then deletes. The question can stand
// open for a while, so DeleteItem's own answer about use is needed as well as the first check.
void frmItems::cmdDelete_Click()
{
    trapped([this] {
        if (txtItemID->text().isEmpty()) {
            inform(QStringLiteral("No Items to Delete."), Title);
            return;
        }
        const platform::Database &db = m_session.company();
        const QString used =
            QStringLiteral("This master has been used in transaction and can not be deleted");
        if (ItemInUse(db, m_itemId)) {
            desktop::message(used, QStringLiteral("Can Not Delete"), MsgIcon::Critical);
            return;
        }
        // Read again so that the question shows the stored name and not an edit still unsaved in
        // the box. If the item has gone meanwhile, the handler ends without a message.
        const std::optional<StoredItem> item = ReadItem(db, m_itemId);
        if (!item)
            return;
        if (!desktop::askYesNo(QStringLiteral("Items Name: ") + item->name +
                                   QStringLiteral("\rAre you sure you want to Delete this Items?"),
                               Title, MsgIcon::Question))
            return;
        // Checked again with the delete, in case a line came meanwhile.
        if (DeleteItem(db, m_itemId) == ItemDeletion::InUse) {
            desktop::message(used, QStringLiteral("Can Not Delete"), MsgIcon::Critical);
            return;
        }
        backToIdle(QStringLiteral("Items Deleted"));
    });
}

void frmItems::cmdClose_Click()
{
    trapped([this] {
        // Only an idle form closes its window. With an item in hand the same button cancels: a yes
        // empties the boxes and the form stays open.
        if (m_state == State::Idle) {
            close();
            return;
        }
        if (askCancel())
            backToIdle();
    });
}

void frmItems::txtItemName_Enter()
{
    const QString name = txtItemName->text();
    // A name typed wholly in capitals is left alone: "UREA" equals its upper case and stays, while
    // "urea" goes through ProperCase. An empty name also equals its upper case and is not touched.
    if (name != name.toUpper())
        txtItemName->setText(modVoucherModify::ProperCase(name));
}

bool frmItems::previewKey(QWidget *target, QKeyEvent *event)
{
    // Tidies the name on a plain Enter in its box; the result is false even then, so the key is
    // not reported as used up here.
    if (target == txtItemName && ui::isPlainEnter(event))
        txtItemName_Enter();
    return false;
}

} // namespace stock
