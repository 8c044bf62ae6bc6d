#include "itementryform.h"

#include "itemslip.h"
#include "itemsms.h"

#include "data/balances.h"
#include "data/captions.h"
#include "data/lookups.h"
#include "data/numbering.h"
#include "data/session.h"
#include "platform/core/numbers.h"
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
#include "ui/regionalcaptions.h"
#include "ui/requests.h"
#include "ui/screennames.h"
#include "ui/screens.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace stock {

namespace {

const QString InvalidCode = QStringLiteral("Please Enter a Valid Party Code");
const QString ItemsQuery = QStringLiteral("SELECT ItemID, ItemName FROM Items ORDER BY ItemName");

QLineEdit *numberBox(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignRight);
    dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
    return box;
}

} // namespace

ItemEntryForm::ItemEntryForm(data::Session &session, ItemKind kind, QWidget *parent)
    : ui::EntryScreen(ProfileOf(kind).screenName, QLatin1String(ProfileOf(kind).heading),
                      ui::ErrorBox::Information, parent),
      m_session(session), m_kind(kind), m_profile(ProfileOf(kind))
{
    buildAndLoad(&ItemEntryForm::buildForm, &ItemEntryForm::Form_Load);
}

void ItemEntryForm::buildForm()
{
    lblHeader = ui::Heading(this, QLatin1String(m_profile.heading), 1.5, "lblHeader");
    auto *regional = ui::make<QLabel>(this, m_profile.regionalLabel);
    dtpDate = ui::DatePicker(this, "dtpDate", QStringLiteral("Click to Choose Date"));
    lblDay = ui::make<QLabel>(this, "lblDay");
    cboShift = ui::make<QComboBox>(this, "cboShift");
    txtVchNo = numberBox(this, "txtVchNo");
    txtPartyCode = ui::make<QLineEdit>(this, "txtPartyCode");
    txtPartyCode->setAlignment(Qt::AlignCenter);
    cboItemName = ui::make<QComboBox>(this, "cboItemName");
    m_itemView = cboItemName->view();
    cboItemName->setMinimumContentsLength(18);
    cboShortNarration = ui::make<QComboBox>(this, "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setCompleter(nullptr);
    cboShortNarration->setMinimumContentsLength(14);
    txtQty = numberBox(this, "txtQty");
    txtPrice = numberBox(this, "txtPrice");
    txtSubtotal = numberBox(this, "txtSubtotal");
    cmdSave = ui::NamedButton(this, "cmdSave", SaveCaption);
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    lblPrintName = ui::make<QLabel>(this, "lblPrintName");
    lblMobile = ui::make<QLabel>(this, "lblMobile");
    lblBalance = ui::make<QLabel>(this, "lblBalance");

    auto *entry = new QGridLayout;
    const std::pair<const char *, QWidget *> boxes[] = {
        {"Date", dtpDate},      {"Shift", cboShift},        {"Entry No.", txtVchNo},
        {"Code", txtPartyCode}, {"Item Name", cboItemName}, {"Remarks", cboShortNarration},
        {"Qty", txtQty},        {"Rate", txtPrice},         {"Amount", txtSubtotal}};
    int column = 0;
    for (const auto &[caption, box] : boxes) {
        entry->addWidget(new QLabel(QLatin1String(caption), this), 0, column);
        entry->addWidget(box, 1, column++);
    }
    entry->addWidget(cmdSave, 1, column);
    entry->addWidget(lblDay, 2, 0);
    entry->addWidget(lblFarmerName, 2, 2, 1, 3);
    entry->addWidget(lblPrintName, 2, 5, 1, 3);
    entry->addWidget(lblMobile, 3, 2, 1, 3);
    entry->addWidget(lblBalance, 3, 5, 1, 3);
    entry->setColumnStretch(4, 1);
    entry->setColumnStretch(5, 1);

    m_dayRows = new ui::DayRowsModel(ItemDayColumns(), this);
    LV1 = ui::make<QTreeView>(this, "LV1");
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->setModel(m_dayRows);
    LV1->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    const QList<ui::ListColumn> columns = ItemDayColumns();
    for (int i = 0; i < columns.size(); ++i)
        LV1->header()->resizeSection(i, columns.at(i).width);
    LV1->setColumnHidden(0, true);
    txtTotalQty = ui::FigureBox(this, "txtTotalQty");
    txtTotalAmount = ui::FigureBox(this, "txtTotalAmount");

    const std::pair<const char *, const char *> days[] = {
        {"cmdFirst", "|<<"}, {"cmdPrev", "<<"}, {"cmdNext", ">>"}, {"cmdLast", ">>|"}};
    const Move moves[] = {Move::First, Move::Previous, Move::Next, Move::Last};
    auto *bottom = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        QPushButton *button = ui::NamedButton(this, days[i].first, QLatin1String(days[i].second));
        connect(button, &QPushButton::clicked, this, [this, move = moves[i]] { moveDay(move); });
        bottom->addWidget(button);
    }
    bottom->addWidget(makeCloseButton(QStringLiteral("&Close")));
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Qty"), this));
    bottom->addWidget(txtTotalQty);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalAmount);

    auto *title = new QHBoxLayout;
    title->addWidget(lblHeader);
    title->addWidget(regional);
    title->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addLayout(entry);
    layout->addWidget(LV1, 1);
    layout->addLayout(bottom);

    ui::ConnectHandlers(this);
    connect(LV1, &QTreeView::doubleClicked, this, &ItemEntryForm::LV1_DblClick);
    connect(cboShortNarration, &QComboBox::editTextChanged, this,
            [this] { modCombo::AutoCompleteCombo(cboShortNarration); });
    connect(txtQty, &QLineEdit::textEdited, this, [this] { ComputeAmount(); });
    connect(txtPrice, &QLineEdit::textEdited, this, [this] { ComputeAmount(); });
    connect(txtSubtotal, &QLineEdit::textEdited, this, [this] { txtSubtotal_KeyUp(); });
    // Another item chosen replaces the stored entry's vanished one.
    connect(cboItemName, &QComboBox::activated, this, [this] { m_storedItem = {}; });
    connect(this, &ui::Screen::activated, this, [this] { trapped([this] { FillItemList(); }); });
    for (QWidget *box : {static_cast<QWidget *>(dtpDate), static_cast<QWidget *>(txtVchNo),
                         static_cast<QWidget *>(cboShift), static_cast<QWidget *>(cboItemName)})
        box->installEventFilter(this);
    m_itemView->installEventFilter(this);
    cboShortNarration->lineEdit()->installEventFilter(this);
    setActsOnEnter(LV1);
    setActsOnEnter(txtPartyCode);
    claimKeys({Qt::Key_F2, Qt::Key_F3});
    setFirstBox(dtpDate);
    setModeButton(cmdSave);
}

void ItemEntryForm::Form_Load()
{
    showSaveButton(may(data::Action::Add));
    ui::ApplyRegionalCaptions(this, {{m_profile.regionalLabel, m_profile.entry().captionKey, 3},
                                     {"lblPrintName", nullptr, 5}});
    cboShift->addItems(modVoucherModify::ShiftCaptions());
    ClearEntry();
    m_session.openCompany();
    dtpDate->setDate(modVoucherModify::InitDatePicker(*dtpDate));
    FillItemList();
    cboItemName->setCurrentIndex(-1);
    FillRemarksList();
    cboShift->setCurrentIndex(modVoucherModify::ShiftIndexAt(QTime::currentTime()));
    setNew();
    NextEntryNumber();
    RefreshDayList();
}

bool ItemEntryForm::may(data::Action action) const
{
    return m_session.may(m_profile.rights, action);
}

void ItemEntryForm::showSaveButton(bool shown)
{
    cmdSave->setVisible(shown);
}

// ---- showing a stored entry

bool ItemEntryForm::holdsEntry() const
{
    if (isStored())
        return true;
    for (const QLineEdit *box : {txtPartyCode, txtQty, txtPrice, txtSubtotal})
        if (!box->text().isEmpty())
            return true;
    return false;
}

void ItemEntryForm::showRequested(const screens::EntryRequest &request)
{
    if (!request.heading.isEmpty())
        lblHeader->setText(request.heading);
    if (request.voucherId <= 0)
        return;
    if (isStored() && voucherId() == request.voucherId)
        return;
    // The entry in hand is given up only when the clerk says so.
    if (holdsEntry() && !askCancel())
        return;
    ShowEntry(request.voucherId);
    if (!isStored() || voucherId() != request.voucherId)
        return;
    if (request.date.isValid())
        dtpDate->setDate(request.date);
    if (request.shift)
        cboShift->setCurrentIndex(*request.shift);
}

void ItemEntryForm::ShowEntry(qint64 voucherId)
{
    bool viewable = false;
    trapped([&] { viewable = may(data::Action::View); });
    if (viewable)
        showStoredEntry(voucherId);
}

bool ItemEntryForm::loadStored(qint64 voucherId)
{
    showSaveButton(may(data::Action::Modify));
    ClearEntry();
    const std::optional<StoredItemEntry> stored =
        LoadItemEntry(m_session.company(), m_kind, voucherId);
    if (!stored) {
        // Nothing of it in hand: the screen holds a new entry.
        setNew();
        showSaveButton(may(data::Action::Add));
        showError(platform::DbError(3021, QStringLiteral("No current record.")));
        return false;
    }
    if (numbering::ReadMode(m_session.company(),
                            QLatin1String(m_profile.entry().numberingColumn)) ==
        QLatin1String(numbering::NotRequired))
        showNotRequired();
    const ItemEntry &e = stored->entry;
    txtPartyCode->setText(e.partyCode);
    m_accountId = e.accountId;
    txtVchNo->setText(e.vchNo);
    if (e.date.isValid())
        dtpDate->setDate(e.date);
    if (stored->shiftIndex >= 0)
        cboShift->setCurrentIndex(stored->shiftIndex);
    if (stored->hasParty) {
        showFarmer(e.accountId);
    }
    m_storedItem = {e.itemId, e.itemName};
    FillItemList();
    FillRemarksList();
    cboShortNarration->setEditText(e.remarks);
    txtQty->setText(e.qty);
    txtPrice->setText(e.price);
    txtSubtotal->setText(e.amount);
    return true;
}

// ---- saving

ItemEntryForm::Item ItemEntryForm::chosenItem() const
{
    if (cboItemName->currentIndex() < 0)
        return {};
    return {modCombo::GetComboItemData(cboItemName), cboItemName->currentText()};
}

ItemEntry ItemEntryForm::gatherEntry() const
{
    const Item item = chosenItem();
    return {.date = dtpDate->date(),
            .shift = modVoucherModify::ShiftKey(cboShift->currentIndex()),
            .vchNo = txtVchNo->text(),
            .partyCode = txtPartyCode->text(),
            .accountId = m_accountId,
            .accountName = lblFarmerName->text(),
            .itemId = item.id,
            .itemName = item.name,
            .remarks = cboShortNarration->currentText(),
            .qty = txtQty->text(),
            .price = txtPrice->text(),
            .amount = txtSubtotal->text()};
}

void ItemEntryForm::cmdSave_Click()
{
    if (m_saving)
        return;
    if (m_accountId <= 0) {
        desktop::message(InvalidCode, QStringLiteral("Invalid Party Code"), MsgIcon::Information);
        txtPartyCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_saving = true;
    // The number box takes the focus while the button is off, so that the
    // focus is there for the next entry after the boxes of the save instead
    // of falling on the list.
    txtVchNo->setFocus(Qt::OtherFocusReason);
    cmdSave->setEnabled(false);
    trapped([this] { SaveEntry(); });
    cmdSave->setEnabled(true);
    m_saving = false;
}

void ItemEntryForm::SaveEntry()
{
    using Status = SaveResult::Status;
    const qint64 inHand = isStored() ? voucherId() : 0;
    // A new entry needs the Add right; a stored one was offered by Modify.
    if (inHand == 0 && !may(data::Action::Add))
        return;
    const SaveResult result = SaveItemEntry(m_session.company(), m_kind, gatherEntry(), inHand);
    switch (result.status) {
    case Status::InvalidParty:
        desktop::message(InvalidCode, QStringLiteral("Invalid Party Code"), MsgIcon::Information);
        txtPartyCode->setFocus(Qt::OtherFocusReason);
        return;
    case Status::VoucherMissing:
        desktop::message(
            QStringLiteral("This entry has been deleted meanwhile and can not be updated"),
            desktop::programTitle(), MsgIcon::Information);
        setNew();
        showSaveButton(may(data::Action::Add));
        return;
    case Status::Saved:
        break;
    }
    if (result.renumberedTo)
        desktop::message(numbering::RenumberedText(txtVchNo->text(), *result.renumberedTo),
                         desktop::programTitle(), MsgIcon::Information);
    afterSave(result.voucherId);
}

// The entry is stored: the party's SMS, the confirmation and the print
// follow, each showing its own failure, and whatever they do the screen
// moves on to the next entry on the same date and shift.
void ItemEntryForm::afterSave(qint64 voucherId)
{
    const QString status = SendEntrySms(m_session, m_kind, voucherId);
    desktop::message(QLatin1String(m_profile.savedMessage) + status, QString(""),
                     MsgIcon::Information);
    printAfterSave(voucherId);
    setNew();
    ClearEntry();
    FillRemarksList();
    showSaveButton(may(data::Action::Add));
    trapped([this] { NextEntryNumber(); });
    trapped([this] { RefreshDayList(); });
    focusBox(txtVchNo);
}

void ItemEntryForm::printAfterSave(qint64 voucherId)
{
    trapped([&] {
        if (!may(data::Action::Print) || !m_session.options().asksBeforeBill())
            return;
        if (!desktop::askYesNo(QStringLiteral("Do you want to Print Bill"),
                               QStringLiteral("Bill Print"), MsgIcon::Question))
            return;
        if (m_kind == ItemKind::Sale)
            PrintSaleSlip(m_session.company(), voucherId);
        else
            PrintBill(m_session.company(), voucherId, m_session.options().printsDesignDirect());
    });
}

// ---- clearing, lists, numbers

void ItemEntryForm::ClearEntry()
{
    for (QLineEdit *box :
         {txtVchNo, txtPartyCode, txtQty, txtPrice, txtSubtotal, txtTotalQty, txtTotalAmount})
        box->clear();
    modCombo::SkipAutoComplete() = true;
    cboShortNarration->clear();
    cboShortNarration->setEditText(QString());
    modCombo::SkipAutoComplete() = false;
    clearFarmer();
}

void ItemEntryForm::clearFarmer()
{
    m_accountId = 0;
    farmerLabels().clear();
}

ui::FarmerLabels ItemEntryForm::farmerLabels() const
{
    return {lblFarmerName, lblPrintName, lblMobile, lblBalance};
}

void ItemEntryForm::FillRemarksList()
{
    const QString typed = cboShortNarration->currentText();
    modCombo::SkipAutoComplete() = true;
    cboShortNarration->clear();
    cboShortNarration->addItems(EarlierRemarks(m_session.company(), m_kind));
    cboShortNarration->setEditText(typed);
    modCombo::SkipAutoComplete() = false;
}

void ItemEntryForm::FillItemList()
{
    const Item chosen =
        m_storedItem.id != 0 || !m_storedItem.name.isEmpty() ? m_storedItem : chosenItem();
    cboItemName->clear();
    modCombo::FillCombo(m_session.company(), cboItemName, ItemsQuery);
    if (chosen.id == 0 && chosen.name.isEmpty()) {
        cboItemName->setCurrentIndex(-1);
        return;
    }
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

void ItemEntryForm::RefreshDayList()
{
    ItemDayList list = ReadItemDayList(m_session.company(), m_kind, dtpDate->date(),
                                       modVoucherModify::ShiftKey(cboShift->currentIndex()));
    m_dayRows->setRows(std::move(list.lines));
    txtTotalQty->setText(list.totalQty);
    txtTotalAmount->setText(list.totalAmount);
}

void ItemEntryForm::showNotRequired()
{
    // Still typed into by a click, but out of the way of Tab and Enter.
    txtVchNo->setFocusPolicy(Qt::ClickFocus);
    txtVchNo->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
}

void ItemEntryForm::NextEntryNumber()
{
    const NumberProposal proposal =
        ProposeNumber(m_session.company(), m_kind, dtpDate->date(),
                      modVoucherModify::ShiftKey(cboShift->currentIndex()));
    if (proposal.mode == QLatin1String(numbering::NotRequired)) {
        showNotRequired();
        return;
    }
    if (proposal.number)
        txtVchNo->setText(QString::number(*proposal.number));
}

void ItemEntryForm::txtVchNo_LostFocus()
{
    if (isStored() || txtVchNo->text().isEmpty())
        return;
    trapped([this] {
        if (!NumberTaken(m_session.company(), m_kind, txtVchNo->text()))
            return;
        desktop::message(QStringLiteral("Entry No. Already entered"), QString(""), MsgIcon::None);
        txtVchNo->setFocus(Qt::OtherFocusReason);
    });
}

void ItemEntryForm::dtpDate_LostFocus()
{
    trapped([this] {
        lblDay->setText(QLatin1Char('(') +
                        QLocale::c().dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                        QLatin1Char(')'));
        RefreshDayList();
    });
}

void ItemEntryForm::cboShift_LostFocus()
{
    trapped([this] {
        // A stored entry keeps its number whatever shift it is moved to.
        if (!isStored())
            NextEntryNumber();
        RefreshDayList();
    });
}

// ---- the party, the item and the figures

void ItemEntryForm::txtPartyCode_Enter()
{
    const qint64 found =
        modVoucherModify::AccountOfCode(m_session.company(), numbers::valOf(txtPartyCode->text()));
    if (found == 0) {
        // The party chosen before no longer matches the box.
        clearFarmer();
        desktop::message(QStringLiteral("No Party Found of this Code"), desktop::programTitle(),
                         MsgIcon::None);
        txtPartyCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    showFarmer(found);
    ComputeAmount();
    ui::moveFocus(this, txtPartyCode, ui::Move::NextBox);
}

void ItemEntryForm::showFarmer(qint64 accountId)
{
    m_accountId = accountId;
    farmerLabels().show(m_session, accountId, dtpDate->date());
}

void ItemEntryForm::cboItemName_Enter()
{
    const std::optional<QString> price =
        SalePriceOf(m_session.company(), modCombo::GetComboItemData(cboItemName));
    if (price)
        txtPrice->setText(*price);
}

void ItemEntryForm::ComputeAmount()
{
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

// ---- the day list

void ItemEntryForm::LV1_DblClick()
{
    const std::optional<ui::DayRow> row = m_dayRows->row(LV1->currentIndex().row());
    if (row)
        ShowEntry(row->voucherId);
}

void ItemEntryForm::deleteFromList()
{
    trapped([this] {
        if (!may(data::Action::Delete))
            return;
        const std::optional<ui::DayRow> row = m_dayRows->row(LV1->currentIndex().row());
        if (!row)
            return;
        if (!ui::ConfirmEntryDelete(row->texts.value(1), row->texts.value(2), row->texts.value(3)))
            return;
        DeleteItemEntry(m_session.company(), m_kind, row->voucherId);
        desktop::message(QStringLiteral("Entry has been deleted successfully"),
                         desktop::programTitle(), MsgIcon::Information);
        // The entry shown for update is gone: the screen holds a new entry,
        // so Update can never bring it back under its old id.
        if (isStored() && voucherId() == row->voucherId) {
            ClearEntry();
            setNew();
            showSaveButton(may(data::Action::Add));
        }
        RefreshDayList();
    });
}

void ItemEntryForm::moveDay(Move move)
{
    trapped([&] {
        const std::optional<QDate> day = ui::DayToMoveTo(
            m_session.company(), QLatin1String(m_profile.entry().word), move, dtpDate->date());
        if (!day)
            return;
        dtpDate->setDate(*day);
        // Another day: whatever was typed or shown gives way to a new entry.
        ClearEntry();
        setNew();
        showSaveButton(may(data::Action::Add));
        RefreshDayList();
    });
}

// ---- keys and focus

bool ItemEntryForm::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    if (target == txtPartyCode) {
        if (key == Qt::Key_F2) {
            cboItemName->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_F3) {
            screens::open(QLatin1String(screens::frmAccounts));
            return true;
        }
    }
    if (target == cboItemName && key == Qt::Key_F3) {
        // A blank master: the item typed there is listed when this screen
        // is active again.
        screens::open(QLatin1String(screens::frmItems));
        return true;
    }
    if (target == LV1 && key == Qt::Key_Delete) {
        deleteFromList();
        return true;
    }
    if (target == cboShortNarration->lineEdit() &&
        (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        modCombo::SkipAutoComplete() = true;
    if (!ui::isEnter(key) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (target == txtPartyCode) {
        trapped([this] { txtPartyCode_Enter(); });
        return true;
    }
    if (target == cboItemName)
        trapped([this] { cboItemName_Enter(); });
    if (target == LV1) {
        LV1_DblClick();
        return true;
    }
    return false;
}

bool ItemEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_itemView && type == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        // The open list is the item box: F3 is its key there too.
        cboItemName->hidePopup();
        screens::open(QLatin1String(screens::frmItems));
        return true;
    }
    if (watched == m_itemView && type == QEvent::KeyPress &&
        ui::isEnter(static_cast<QKeyEvent *>(event)->key())) {
        // Enter in the open list chooses the entry and is the box's Enter.
        const int row = m_itemView->currentIndex().row();
        if (row >= 0) {
            cboItemName->setCurrentIndex(row);
            m_storedItem = {};
        }
        cboItemName->hidePopup();
        trapped([this] { cboItemName_Enter(); });
        ui::moveFocus(this, cboItemName, ui::Move::NextBox);
        return true;
    }
    if (type == QEvent::FocusIn) {
        if (watched == txtVchNo && !isStored() && !m_saving)
            trapped([this] {
                NextEntryNumber();
                txtVchNo->selectAll();
            });
        else if (watched == cboItemName && ui::leftForAnotherBox(event) && cboItemName->isVisible())
            modCombo::DropDownCombo(cboItemName);
        else if (watched == dtpDate)
            trapped([this] {
                if (numbering::ReadMode(m_session.company(),
                                        QLatin1String(m_profile.entry().numberingColumn)) ==
                    QLatin1String(numbering::NotRequired))
                    showNotRequired();
            });
    }
    if (type == QEvent::FocusOut && ui::leftForAnotherBox(event)) {
        if (watched == txtVchNo)
            txtVchNo_LostFocus();
        else if (watched == dtpDate)
            dtpDate_LostFocus();
        else if (watched == cboShift)
            cboShift_LostFocus();
    }
    return ui::EntryScreen::eventFilter(watched, event);
}

} // namespace stock
