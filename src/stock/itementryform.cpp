/*
 * Runs the entry screen for one item sale or purchase, from typed boxes through an ItemEntry of
 * texts to storage, and back again when a stored entry is shown. The kind given at construction
 * goes along with the load, save, delete and day list calls. Quantity, rate and amount work on
 * each other as the clerk types, while figures set by code start no recalculation. m_storedItem is
 * the state to watch: loadStored sets it, FillItemList prefers it to the box's own choice, and
 * choosing another item empties it. After a save the boxes are cleared before the next number is
 * proposed and the day list read.
 */
#include "itementryform.h"

#include "itemslip.h"
#include "itemsms.h"

#include "data/captions.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/combos.h"
#include "ui/datepickers.h"
#include "ui/daylist.h"
#include "ui/farmerlabels.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"
#include "ui/requests.h"
#include "ui/screens.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace stock {

namespace {

QLineEdit *figureBox(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignRight);
    dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
    return box;
}

} // namespace

// ProfileOf(kind) is asked again for each base argument because m_profile is a member and is set
// only after the base class is built. m_profile is a reference, so the profile must outlive the
// form.
ItemEntryForm::ItemEntryForm(data::Session &session, ItemKind kind, QWidget *parent)
    : ui::DayEntryScreen(ProfileOf(kind).screenName, QLatin1String(ProfileOf(kind).heading),
                         ui::ErrorBox::Information, session,
                         {ProfileOf(kind).rights, QLatin1String(ProfileOf(kind).entry().word),
                          QLatin1String(ProfileOf(kind).entry().numberingColumn),
                          QStringLiteral("Entry No. Already entered")},
                         parent),
      m_kind(kind), m_profile(ProfileOf(kind))
{
    // Form_Load fills boxes that buildForm creates, so the two must stay in this order.
    buildAndLoad(&ItemEntryForm::buildForm, &ItemEntryForm::Form_Load);
}

void ItemEntryForm::buildForm()
{
    const EntryBoxes &b = makeEntryBoxes(QLatin1String(m_profile.heading), m_profile.regionalLabel);
    b.number->setAlignment(Qt::AlignRight);
    dbModule::KeyFilter::install(b.number, dbModule::KeyFilter::Kind::Decimal);
    cboShift = ui::make<QComboBox>(this, "cboShift");
    cboItemName = ui::make<QComboBox>(this, "cboItemName");
    // An open list is a widget of its own and takes the keys itself. The pointer is kept so that
    // eventFilter can tell its events from those of the box.
    m_itemView = cboItemName->view();
    cboItemName->setMinimumContentsLength(18);
    b.notes->setMinimumContentsLength(14);
    txtQty = figureBox(this, "txtQty");
    txtPrice = figureBox(this, "txtPrice");
    txtSubtotal = figureBox(this, "txtSubtotal");

    // Two rows, captions above boxes. The Save button goes into the second row alone, after the
    // nine boxes.
    QList<QList<ui::LayoutItem>> cells{{}, {}};
    const std::pair<const char *, QWidget *> captioned[] = {
        {"Date", b.date}, {"Shift", cboShift},        {"Entry No.", b.number},
        {"Code", b.code}, {"Item Name", cboItemName}, {"Remarks", b.notes},
        {"Qty", txtQty},  {"Rate", txtPrice},         {"Amount", txtSubtotal}};
    for (const auto &[caption, box] : captioned) {
        cells[0].append(new QLabel(QLatin1String(caption), this));
        cells[1].append(box);
    }
    cells[1].append(b.save);
    const ui::Grid boxes(cells);
    // Columns count from 0 at Date, so 4 is Item Name and 5 is Remarks: these two take the spare
    // width. A box put in before them shifts both numbers.
    static_cast<QGridLayout *>(boxes.layout())->setColumnStretch(4, 1);
    static_cast<QGridLayout *>(boxes.layout())->setColumnStretch(5, 1);

    LV1 = makeDayList("LV1", ItemDayColumns(), [this](qint64 id) {
        return DeleteItemEntry(session().company(), m_kind, id);
    });
    // The total boxes must exist before the layout call below, since bottomRow places them.
    txtTotalQty = ui::FigureBox(this, "txtTotalQty");
    txtTotalAmount = ui::FigureBox(this, "txtTotalAmount");

    layOutFrame(ui::Column{boxes, ui::Row{b.weekday, partyLabels(), ui::Stretch{}}}.layout(),
                bottomRow());
    // Connecting comes after all the boxes are made: a signal of a null box would connect to
    // nothing, and installing a filter on one would crash.
    connectBoxes();
    setEntryBoxes();
}

// The day buttons, Close, and the day's and shift's totals.
QLayout *ItemEntryForm::bottomRow()
{
    auto *bottom = new QHBoxLayout;
    for (QPushButton *button : makeDayButtons())
        bottom->addWidget(button);
    bottom->addWidget(makeCloseButton(QStringLiteral("&Close")));
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Qty"), this));
    bottom->addWidget(txtTotalQty);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalAmount);
    return bottom;
}

void ItemEntryForm::connectBoxes()
{
    ui::ConnectHandlers(this);
    // textEdited comes from the clerk's typing and not from setText. That keeps the amount and the
    // rate from setting each other off in a loop.
    connect(txtQty, &QLineEdit::textEdited, this, [this] { ComputeAmount(); });
    connect(txtPrice, &QLineEdit::textEdited, this, [this] { ComputeAmount(); });
    connect(txtSubtotal, &QLineEdit::textEdited, this, [this] { txtSubtotal_KeyUp(); });
    // Another item chosen replaces the stored entry's vanished one.
    connect(cboItemName, &QComboBox::activated, this, [this] { m_storedItem = {}; });
    // Items may have been added while another screen was in front, so the list is read again on
    // return. FillItemList puts the choice back.
    connect(this, &ui::Screen::activated, this, [this] { trapped([this] { FillItemList(); }); });
    for (QWidget *box : {static_cast<QWidget *>(cboShift), static_cast<QWidget *>(cboItemName)})
        box->installEventFilter(this);
    m_itemView->installEventFilter(this);
    // Enter in the open list chooses the entry and is the box's Enter.
    modCombo::OpensOnFocus(cboItemName, [this](bool picked) {
        if (picked)
            m_storedItem = {};
        trapped([this] { cboItemName_Enter(); });
        ui::moveFocus(this, cboItemName, ui::Move::NextBox);
    });
}

// The shift captions and the company come first, because the later steps read them. Date and shift
// are set before the number is proposed and the day list read, as the list is that of the date and
// shift shown.
void ItemEntryForm::Form_Load()
{
    applyRegionalCaptions(m_profile.regionalLabel, m_profile.entry().captionKey);
    cboShift->addItems(data::ShiftCaptions());
    clearEntry();
    session().openCompany();
    boxes().date->setDate(modVoucherModify::InitDatePicker(*boxes().date));
    FillItemList();
    cboItemName->setCurrentIndex(-1);
    fillNotes();
    cboShift->setCurrentIndex(data::ShiftIndexAt(QTime::currentTime()));
    setNew();
    proposeNumber();
    refreshDayList();
}

// ---- showing a stored entry

bool ItemEntryForm::holdsEntry() const
{
    // A stored entry counts even with its boxes emptied. For a new one the number is no sign of
    // typing, since the screen proposes it itself, and the item stays chosen from the entry
    // before.
    if (isStored())
        return true;
    for (const QLineEdit *box : {boxes().code, txtQty, txtPrice, txtSubtotal})
        if (!box->text().isEmpty())
            return true;
    return false;
}

void ItemEntryForm::showRequested(const screens::EntryRequest &request)
{
    // The heading is taken even when no entry is asked for, that is with an id of 0 or less.
    setHeading(request.heading);
    if (request.voucherId <= 0)
        return;
    // The entry asked for is already here: it is not read again, so changes typed into it stay.
    if (isStored() && voucherId() == request.voucherId)
        return;
    // The entry in hand is given up only when the clerk says so.
    if (holdsEntry() && !askCancel())
        return;
    ShowEntry(request.voucherId);
    // The entry may not have been shown. The requested date and shift must then not land on
    // whatever the screen holds instead.
    if (!isStored() || voucherId() != request.voucherId)
        return;
    if (request.date.isValid())
        boxes().date->setDate(request.date);
    if (request.shift)
        cboShift->setCurrentIndex(*request.shift);
}

bool ItemEntryForm::loadStored(qint64 voucherId)
{
    // Clearing comes before the read, so a failed load leaves no figures of the previous entry
    // behind.
    clearEntry();
    const std::optional<StoredItemEntry> stored =
        LoadItemEntry(session().company(), m_kind, voucherId);
    if (!stored) {
        // Nothing of it in hand: the screen holds a new entry.
        setNew();
        showError(platform::DbError(3021, QStringLiteral("No current record.")));
        return false;
    }
    applyNumberingLook();
    const ItemEntry &e = stored->entry;
    boxes().code->setText(e.partyCode);
    // The account id is held even when the party is no longer stored; only the party's details
    // below depend on hasParty.
    holdParty(e.accountId);
    boxes().number->setText(e.vchNo);
    if (e.date.isValid())
        boxes().date->setDate(e.date);
    if (stored->shiftIndex >= 0)
        cboShift->setCurrentIndex(stored->shiftIndex);
    if (stored->hasParty)
        showParty(e.accountId);
    // Must be set before FillItemList, which selects this item in the box, or adds it when it is
    // gone from the list.
    m_storedItem = {e.itemId, e.itemName};
    FillItemList();
    fillNotes();
    // Set after the list of remarks is filled, as text, because the stored remark need not be one
    // of the list's.
    boxes().notes->setEditText(e.remarks);
    // setText does not start the calculation, so stored figures show as they were saved: an amount
    // of 100 for 3 at 33.33 stays 100 and does not become 99.99.
    txtQty->setText(e.qty);
    txtPrice->setText(e.price);
    txtSubtotal->setText(e.amount);
    return true;
}

// ---- saving

ItemEntryForm::Item ItemEntryForm::chosenItem() const
{
    // With nothing chosen the result is id 0 and an empty name, which FillItemList reads as no
    // choice.
    if (cboItemName->currentIndex() < 0)
        return {};
    return {modCombo::GetComboItemData(cboItemName), cboItemName->currentText()};
}

ItemEntry ItemEntryForm::gatherEntry() const
{
    // Read once, so that id and name belong to the same choice. The figures go on as typed text;
    // nothing is converted or checked here.
    const Item item = chosenItem();
    return {.date = boxes().date->date(),
            .shift = modVoucherModify::ShiftKey(cboShift->currentIndex()),
            .vchNo = boxes().number->text(),
            .partyCode = boxes().code->text(),
            .accountId = partyId(),
            .accountName = boxes().party.name->text(),
            .itemId = item.id,
            .itemName = item.name,
            .remarks = boxes().notes->currentText(),
            .qty = txtQty->text(),
            .price = txtPrice->text(),
            .amount = txtSubtotal->text()};
}

void ItemEntryForm::cmdSave_Click()
{
    // The number box holds the focus while the button is off.
    savePartyEntry([this] { SaveEntry(); }, boxes().number);
}

void ItemEntryForm::SaveEntry()
{
    // An empty result means that nothing was stored. afterSave clears the boxes, so it must not
    // run then.
    const std::optional<qint64> stored = saveInHand([this](qint64 inHand) {
        return SaveItemEntry(session().company(), m_kind, gatherEntry(), inHand);
    });
    if (stored)
        afterSave(*stored);
}

// The entry is stored: the party's SMS, the confirmation and the print
// follow, each showing its own failure, and whatever they do the screen
// moves on to the next entry on the same date and shift.
void ItemEntryForm::afterSave(qint64 voucherId)
{
    // The SMS goes first because its status text is part of the confirmation.
    const QString status = SendEntrySms(session(), m_kind, voucherId);
    desktop::message(QLatin1String(m_profile.savedMessage) + status, QString(""),
                     MsgIcon::Information);
    printAfterSave(voucherId);
    // clearEntry empties the number and the totals, so proposing and refreshing come after it.
    // Each is trapped by itself: a failed number does not keep the day list from being read.
    setNew();
    clearEntry();
    fillNotes();
    trapped([this] { proposeNumber(); });
    trapped([this] { refreshDayList(); });
    focusBox(boxes().number);
}

void ItemEntryForm::printAfterSave(qint64 voucherId)
{
    // A print failure must end here. Let through, it would skip the clearing in afterSave and
    // leave the stored entry in the boxes.
    trapped([&] {
        if (!may(data::Action::Print) || !session().options().asksBeforeBill())
            return;
        if (!desktop::askYesNo(QStringLiteral("Do you want to Print Bill"),
                               QStringLiteral("Bill Print"), MsgIcon::Question))
            return;
        if (m_kind == ItemKind::Sale)
            PrintSaleSlip(session().company(), voucherId);
        else
            PrintBill(session().company(), voucherId, session().options().printsDesignDirect());
    });
}

// ---- clearing, lists, numbers

void ItemEntryForm::clearEntry()
{
    // Date, shift and item are left alone, which is how they carry over to the next entry.
    for (QLineEdit *box :
         {boxes().number, boxes().code, txtQty, txtPrice, txtSubtotal, txtTotalQty, txtTotalAmount})
        box->clear();
    // clear() drops the listed remarks as well as the text, so callers that go on with an entry
    // call fillNotes afterwards.
    boxes().notes->clear();
    boxes().notes->setEditText(QString());
    clearParty();
}

void ItemEntryForm::FillItemList()
{
    // Taken before clear(), which loses the box's current item.
    const Item chosen =
        m_storedItem.id != 0 || !m_storedItem.name.isEmpty() ? m_storedItem : chosenItem();
    cboItemName->clear();
    try {
        for (const Item &item : ItemChoices(session().company()))
            cboItemName->addItem(item.name, item.id);
    } catch (const platform::DbError &error) {
        // The box of a list that could not be filled: the number and the
        // engine's words.
        desktop::message(QString::number(error.number()) + QLatin1Char('\n') + error.description());
    }
    if (chosen.id == 0 && chosen.name.isEmpty()) {
        // A combo box selects the first item added to it when empty. Without this line an item
        // nobody chose would be saved.
        cboItemName->setCurrentIndex(-1);
        return;
    }
    // The match is by id, so a renamed item shows its present name, and that name is what the next
    // save gathers.
    const int at = cboItemName->findData(chosen.id);
    if (at >= 0) {
        cboItemName->setCurrentIndex(at);
        return;
    }
    // A stored entry's item that is no longer among the items stays its
    // item, by its stored id and name, until another one is chosen.
    cboItemName->addItem(chosen.name, chosen.id);
    cboItemName->setCurrentIndex(cboItemName->count() - 1);
}

void ItemEntryForm::refreshDayList()
{
    ItemDayList list =
        ReadItemDayList(session().company(), m_kind, boxes().date->date(), dayShift());
    dayRows()->setRows(std::move(list.lines));
    txtTotalQty->setText(list.totalQty);
    txtTotalAmount->setText(list.totalAmount);
}

QString ItemEntryForm::dayShift() const
{
    return modVoucherModify::ShiftKey(cboShift->currentIndex());
}

void ItemEntryForm::cboShift_LostFocus()
{
    // The proposed number depends on the shift, so a new entry gets another one; the list follows
    // the shift in either case.
    trapped([this] {
        // A stored entry keeps its number whatever shift it is moved to.
        if (!isStored())
            proposeNumber();
        refreshDayList();
    });
}

// ---- the party, the item and the figures

void ItemEntryForm::txtPartyCode_Enter()
{
    // On an unknown code the focus stays in the code box, so the clerk can correct it.
    if (takeParty(QStringLiteral("No Party Found of this Code"), MsgIcon::None)) {
        ComputeAmount();
        ui::moveFocus(this, boxes().code, ui::Move::NextBox);
    }
}

void ItemEntryForm::cboItemName_Enter()
{
    const std::optional<QString> price =
        SalePriceOf(session().company(), modCombo::GetComboItemData(cboItemName));
    // An item without a price leaves the typed rate standing. Setting it here does not recalculate
    // the amount.
    if (price)
        txtPrice->setText(*price);
}

void ItemEntryForm::ComputeAmount()
{
    // The stock:: prefix is needed: inside the class the plain name finds this method, not the
    // function. No result leaves the amount as it is.
    if (const std::optional<QString> amount =
            stock::ComputeAmount(txtQty->text(), txtPrice->text(), chosenItem().id))
        txtSubtotal->setText(*amount);
}

void ItemEntryForm::txtSubtotal_KeyUp()
{
    if (const std::optional<QString> rate =
            RateFromAmount(txtQty->text(), txtPrice->text(), txtSubtotal->text(), chosenItem().id))
        txtPrice->setText(*rate);
}

// ---- keys and focus

bool ItemEntryForm::previewKey(QWidget *target, QKeyEvent *event)
{
    if (codeBoxKey(target, event, cboItemName, [this] { txtPartyCode_Enter(); }))
        return true;
    if (target == cboItemName && event->key() == Qt::Key_F3) {
        // A blank master: the item typed there is listed when this screen
        // is active again.
        screens::open(QLatin1String(screens::frmItems));
        return true;
    }
    // No return here: Enter fetches the price and then goes on to the base class like any other
    // key.
    if (target == cboItemName && ui::isPlainEnter(event))
        trapped([this] { cboItemName_Enter(); });
    return ui::DayEntryScreen::previewKey(target, event);
}

bool ItemEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The type is tested before the cast, which is valid for key events only.
    if (watched == m_itemView && type == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        // The open list is the item box: F3 is its key there too.
        cboItemName->hidePopup();
        screens::open(QLatin1String(screens::frmItems));
        return true;
    }
    // The event is not swallowed, as the combo box needs its own focus handling too.
    if (type == QEvent::FocusOut && watched == cboShift && ui::leftForAnotherBox(event))
        cboShift_LostFocus();
    return ui::DayEntryScreen::eventFilter(watched, event);
}

} // namespace stock
