#include "cashentryform.h"

#include "cashslip.h"
#include "cashsms.h"

#include "data/balances.h"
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
#include "ui/mainwindow.h"
#include "ui/regionalcaptions.h"
#include "ui/screens.h"
#include "viewer/reportcontrol.h"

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

namespace cash {

namespace {

const QString InvalidCode = QStringLiteral("Please Enter a Valid Party Code");

QLineEdit *centredBox(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignCenter);
    dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
    return box;
}

} // namespace

CashEntryForm::CashEntryForm(data::Session &session, Kind kind, QWidget *parent)
    : ui::EntryScreen(ProfileOf(kind).screenName, QLatin1String(ProfileOf(kind).heading),
                      ui::ErrorBox::Information, parent),
      m_session(session), m_kind(kind), m_profile(ProfileOf(kind))
{
    buildAndLoad(&CashEntryForm::buildForm, &CashEntryForm::Form_Load);
}

void CashEntryForm::buildForm()
{
    lblHeader = ui::Heading(this, QLatin1String(m_profile.heading), 1.5, "lblHeader");
    auto *regional = ui::make<QLabel>(this, m_profile.regionalLabel);
    dtpDate = ui::DatePicker(this, "dtpDate", QStringLiteral("Click to Choose Date"));
    lblDay = ui::make<QLabel>(this, "lblDay");
    txtVchNo = centredBox(this, "txtVchNo");
    txtPartyCode = centredBox(this, "txtPartyCode");
    txtAmount = centredBox(this, "txtAmount");
    cboShortNarration = ui::make<QComboBox>(this, "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setCompleter(nullptr);
    // Room for a note as the clerk writes it.
    cboShortNarration->setMinimumWidth(240);
    cmdSave = ui::NamedButton(this, "cmdSave", SaveCaption);
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    lblPrintName = ui::make<QLabel>(this, "lblPrintName");
    lblMobile = ui::make<QLabel>(this, "lblMobile");
    lblBalance = ui::make<QLabel>(this, "lblBalance");

    auto *entry = new QGridLayout;
    const QString captions[] = {QStringLiteral("Date"), QStringLiteral("Entry No."),
                                QStringLiteral("Code"), QLatin1String(m_profile.amountCaption),
                                QStringLiteral("Notes")};
    for (int i = 0; i < 5; ++i)
        entry->addWidget(new QLabel(captions[i], this), 0, i);
    entry->addWidget(dtpDate, 1, 0);
    entry->addWidget(txtVchNo, 1, 1);
    entry->addWidget(txtPartyCode, 1, 2);
    entry->addWidget(txtAmount, 1, 3);
    entry->addWidget(cboShortNarration, 1, 4);
    entry->addWidget(cmdSave, 1, 5);
    entry->addWidget(lblDay, 2, 0);
    entry->addWidget(lblFarmerName, 2, 1, 1, 2);
    entry->addWidget(lblPrintName, 2, 3, 1, 2);
    entry->addWidget(lblMobile, 3, 1, 1, 2);
    entry->addWidget(lblBalance, 3, 3, 1, 2);
    entry->setColumnStretch(4, 1);

    m_dayRows = new ui::DayRowsModel({{QStringLiteral("ID"), Qt::AlignLeft, 50},
                                      {QStringLiteral("Entry No."), Qt::AlignLeft, 70},
                                      {QStringLiteral("Code"), Qt::AlignLeft, 70},
                                      {QStringLiteral("Farmer Name"), Qt::AlignLeft, 220},
                                      {QLatin1String(m_profile.amountCaption), Qt::AlignRight, 100},
                                      {QLatin1String(m_profile.notesHeader), Qt::AlignLeft, 200}},
                                     this);
    LVDr = ui::make<QTreeView>(this, "LVDr");
    LVDr->setRootIsDecorated(false);
    LVDr->setUniformRowHeights(true);
    LVDr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVDr->setModel(m_dayRows);
    LVDr->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    const int widths[] = {50, 70, 70, 220, 100};
    for (int i = 0; i < 5; ++i)
        LVDr->header()->resizeSection(i, widths[i]);
    txtTotalPaymentAmt = ui::FigureBox(this, "txtTotalPaymentAmt");
    txtTotalPaymentAmt->setStyleSheet(QStringLiteral("color: red"));

    const std::pair<const char *, const char *> days[] = {
        {"cmdFirst", "|<<"}, {"cmdPrev", "<<"}, {"cmdNext", ">>"}, {"cmdLast", ">>|"}};
    for (const auto &[name, caption] : days)
        m_dayButtons << ui::NamedButton(this, name, QLatin1String(caption));
    const Move moves[] = {Move::First, Move::Previous, Move::Next, Move::Last};
    for (int i = 0; i < 4; ++i)
        connect(m_dayButtons.at(i), &QPushButton::clicked, this,
                [this, move = moves[i]] { moveDay(move); });
    auto *cmdClose = makeCloseButton(QStringLiteral("&Close"));
    // Close before or after the day buttons, as the kind has it.
    auto *bottom = new QHBoxLayout;
    if (m_profile.closeFirst)
        bottom->addWidget(cmdClose);
    for (QPushButton *button : std::as_const(m_dayButtons))
        bottom->addWidget(button);
    if (!m_profile.closeFirst)
        bottom->addWidget(cmdClose);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalPaymentAmt);

    auto *title = new QHBoxLayout;
    title->addWidget(lblHeader);
    title->addWidget(regional);
    title->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addLayout(entry);
    layout->addWidget(LVDr, 1);
    layout->addLayout(bottom);

    ui::ConnectHandlers(this);
    connect(LVDr, &QTreeView::doubleClicked, this, &CashEntryForm::LVDr_DblClick);
    connect(cboShortNarration, &QComboBox::editTextChanged, this,
            [this] { modCombo::AutoCompleteCombo(cboShortNarration); });
    for (QWidget *box : {static_cast<QWidget *>(dtpDate), static_cast<QWidget *>(txtVchNo),
                         static_cast<QWidget *>(LVDr)})
        box->installEventFilter(this);
    cboShortNarration->lineEdit()->installEventFilter(this);
    // The code box answers Enter with its lookup; the list opens its row.
    setActsOnEnter(txtPartyCode);
    setActsOnEnter(LVDr);
    claimKeys({Qt::Key_F2, Qt::Key_F3});
    setFirstBox(dtpDate);
    setModeButton(cmdSave);
}

void CashEntryForm::Form_Load()
{
    showSaveButton(may(data::Action::Add));
    ui::ApplyRegionalCaptions(this, {{m_profile.regionalLabel, m_profile.entry().captionKey, 3},
                                     {"lblPrintName", nullptr, 5}});
    m_session.openCompany();
    dtpDate->setDate(modVoucherModify::InitDatePicker(*dtpDate));
    setNavigation(true);
    FillNotesList();
    // The focus starts in the date box, whose focus gives the number box
    // its look; a window opened behind another gets it here.
    ApplyNumberingLook();
    setNew();
    RefreshDayList();
}

void CashEntryForm::setHeading(const QString &heading)
{
    if (!heading.isEmpty())
        lblHeader->setText(heading);
}

bool CashEntryForm::may(data::Action action) const
{
    return m_session.may(data::rights::PaymentReceipts, action);
}

void CashEntryForm::showSaveButton(bool shown)
{
    cmdSave->setVisible(shown);
}

void CashEntryForm::setNavigation(bool enabled)
{
    for (QPushButton *button : std::as_const(m_dayButtons))
        button->setEnabled(enabled);
}

// ---- showing a stored voucher

void CashEntryForm::ShowVoucher(qint64 voucherId)
{
    bool viewable = false;
    trapped([&] { viewable = may(data::Action::View); });
    if (viewable)
        showStoredEntry(voucherId);
}

bool CashEntryForm::loadStored(qint64 voucherId)
{
    const std::optional<StoredVoucher> stored = LoadVoucher(m_session.company(), m_kind, voucherId);
    if (!stored)
        return false;
    showSaveButton(may(data::Action::Modify));
    ClearFields();
    ApplyNumberingLook();
    txtVchNo->setText(stored->entry.vchNo);
    if (stored->entry.date.isValid() && stored->entry.date != dtpDate->date()) {
        // Opened from a book or a ledger: the list shows the voucher's day.
        dtpDate->setDate(stored->entry.date);
        RefreshDayList();
    }
    FillNotesList();
    if (!stored->posted) {
        // Shown by its number and date; a save writes both rows anew.
        setStored(voucherId);
        showError(platform::DbError(3021, QStringLiteral("No current record.")));
        return true;
    }
    m_accountId = stored->entry.accountId;
    txtPartyCode->setText(stored->entry.partyCode);
    txtAmount->setText(stored->entry.amount);
    cboShortNarration->setEditText(stored->entry.notes);
    lblFarmerName->setText(stored->entry.accountName);
    lblPrintName->setText(stored->printName);
    lblMobile->setText(stored->mobile);
    return true;
}

// ---- saving

CashEntry CashEntryForm::gatherEntry() const
{
    return {dtpDate->date(),
            txtVchNo->text(),
            txtPartyCode->text(),
            m_accountId,
            lblFarmerName->text(),
            txtAmount->text(),
            cboShortNarration->currentText()};
}

void CashEntryForm::cmdSave_Click()
{
    if (m_saving)
        return;
    if (m_accountId <= 0) {
        desktop::message(InvalidCode, QStringLiteral("Invalid Party Code"), MsgIcon::Information);
        txtPartyCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_saving = true;
    cmdSave->setEnabled(false);
    trapped([this] { SaveVoucher(); });
    cmdSave->setEnabled(true);
    m_saving = false;
}

void CashEntryForm::SaveVoucher()
{
    using Status = SaveResult::Status;
    const qint64 inHand = isStored() ? voucherId() : 0;
    // A new voucher needs the Add right; a stored one was offered by Modify.
    if (inHand == 0 && !may(data::Action::Add))
        return;
    const SaveResult result = cash::SaveVoucher(m_session.company(), m_kind, gatherEntry(), inHand);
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

// The voucher is stored: the party's SMS and the slip follow, each showing
// its own failure, and the screen moves on to the next entry on the same
// date. A slip the printer did not take leaves the stored voucher on the
// screen instead, so that it is not taken for printed and its slip can be
// printed again by saving it once more.
void CashEntryForm::afterSave(qint64 voucherId)
{
    SendEntrySms(m_session, m_kind, voucherId);
    modReportControl::PrintRun slip;
    trapped([&] {
        if (!may(data::Action::Print) || !SlipDesignPresent(m_kind))
            return;
        if (desktop::askYesNo(QStringLiteral("Do you wish to print Slip"),
                              QStringLiteral("Slip Print...?"), MsgIcon::Question))
            PrintSlip(m_session.company(), m_kind, voucherId);
    });
    setNavigation(true);
    if (slip.stopped()) {
        // Only ever as the stored voucher, never as typed boxes a second
        // save would store again.
        showStoredEntry(voucherId);
        if (isStored()) {
            focusBox(txtPartyCode);
            return;
        }
    }
    setNew();
    ClearFields();
    FillNotesList();
    NextEntryNumber();
    showSaveButton(may(data::Action::Add));
    focusBox(txtPartyCode);
}

// ---- clearing, lists, numbers

void CashEntryForm::ClearFields()
{
    for (QLineEdit *box : {txtVchNo, txtPartyCode, txtAmount, txtTotalPaymentAmt})
        box->clear();
    cboShortNarration->clear();
    cboShortNarration->setEditText(QString());
    lblDay->clear();
    clearFarmer();
    RefreshDayList();
}

void CashEntryForm::clearFarmer()
{
    m_accountId = 0;
    farmerLabels().clear();
}

ui::FarmerLabels CashEntryForm::farmerLabels() const
{
    return {lblFarmerName, lblPrintName, lblMobile, lblBalance};
}

void CashEntryForm::FillNotesList()
{
    const QString typed = cboShortNarration->currentText();
    modCombo::SkipAutoComplete() = true;
    cboShortNarration->clear();
    cboShortNarration->addItems(EarlierNotes(m_session.company(), m_kind));
    cboShortNarration->setEditText(typed);
    modCombo::SkipAutoComplete() = false;
}

void CashEntryForm::RefreshDayList()
{
    DayList list = ReadDayList(m_session.company(), m_kind, dtpDate->date());
    m_dayRows->setRows(std::move(list.lines));
    txtTotalPaymentAmt->setText(list.total);
}

void CashEntryForm::NextEntryNumber()
{
    const NumberProposal proposal = ProposeNumber(m_session.company(), m_kind, dtpDate->date());
    if (proposal.mode == QLatin1String(numbering::NotRequired)) {
        showNumberNotRequired();
        return;
    }
    if (proposal.number)
        txtVchNo->setText(QString::number(*proposal.number));
}

void CashEntryForm::ApplyNumberingLook()
{
    const QString mode =
        numbering::ReadMode(m_session.company(), QLatin1String(m_profile.entry().numberingColumn));
    if (mode == QLatin1String(numbering::NotRequired))
        showNumberNotRequired();
}

void CashEntryForm::showNumberNotRequired()
{
    // Still typed into by a click, but out of the way of Tab and Enter for
    // the rest of the screen's life.
    txtVchNo->setFocusPolicy(Qt::ClickFocus);
    txtVchNo->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
}

void CashEntryForm::txtVchNo_LostFocus()
{
    if (isStored() || txtVchNo->text().isEmpty())
        return;
    trapped([this] {
        if (!NumberTaken(m_session.company(), m_kind, txtVchNo->text()))
            return;
        desktop::message(QStringLiteral("Vch No Already exists"), QString(), MsgIcon::None);
        txtVchNo->setFocus(Qt::OtherFocusReason);
    });
}

void CashEntryForm::dtpDate_LostFocus()
{
    trapped([this] {
        lblDay->setText(QLatin1Char('(') +
                        QLocale().dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                        QLatin1Char(')'));
        RefreshDayList();
    });
}

// ---- the farmer

void CashEntryForm::FindFarmer()
{
    // Enter in an empty code box goes down to the day's list, where Enter
    // opens an entry and Delete deletes one.
    if (txtPartyCode->text().isEmpty()) {
        LVDr->setFocus(Qt::OtherFocusReason);
        return;
    }
    const qint64 found = AccountOfCode(m_session.company(), numbers::valOf(txtPartyCode->text()));
    if (found == 0) {
        // The farmer chosen before no longer matches the box.
        clearFarmer();
        desktop::message(QStringLiteral("No Party Found of this code"), desktop::programTitle(),
                         MsgIcon::Information);
        txtPartyCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    showFarmer(found);
    ui::moveFocus(this, txtPartyCode, ui::Move::NextBox);
}

void CashEntryForm::showFarmer(qint64 accountId)
{
    m_accountId = accountId;
    farmerLabels().show(m_session, accountId, dtpDate->date());
}

// ---- the day list

void CashEntryForm::LVDr_DblClick()
{
    const std::optional<ui::DayRow> row = m_dayRows->row(LVDr->currentIndex().row());
    if (row)
        ShowVoucher(row->voucherId);
}

void CashEntryForm::deleteFromList()
{
    trapped([this] {
        if (!may(data::Action::Delete))
            return;
        const std::optional<ui::DayRow> row = m_dayRows->row(LVDr->currentIndex().row());
        if (!row)
            return;
        if (!ui::ConfirmEntryDelete(row->texts.value(1), row->texts.value(2), row->texts.value(3)))
            return;
        if (!DeleteVoucher(m_session.company(), row->voucherId)) {
            // Deleted meanwhile from another window: the list drops it.
            RefreshDayList();
            return;
        }
        desktop::message(QStringLiteral("Entry has been deleted successfully"),
                         desktop::programTitle(), MsgIcon::Information);
        // The voucher shown for update is gone: the screen holds a new
        // entry, so Update can never bring it back under its old id.
        if (isStored() && voucherId() == row->voucherId) {
            ClearFields();
            setNew();
            showSaveButton(may(data::Action::Add));
        }
        RefreshDayList();
    });
}

void CashEntryForm::moveDay(Move move)
{
    trapped([&] {
        const std::optional<QDate> day = ui::DayToMoveTo(
            m_session.company(), QLatin1String(m_profile.entry().word), move, dtpDate->date());
        if (!day)
            return;
        dtpDate->setDate(*day);
        // Another day: whatever was typed or shown gives way to a new entry.
        ClearFields();
        setNew();
        showSaveButton(may(data::Action::Add));
    });
}

// ---- keys and focus

bool CashEntryForm::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    if (target == txtPartyCode) {
        if (key == Qt::Key_F2) {
            if (cmdSave->isVisible())
                cmdSave->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_F3) {
            screens::open(QLatin1String(screens::frmAccounts));
            return true;
        }
    }
    if (target == LVDr && key == Qt::Key_Delete) {
        deleteFromList();
        return true;
    }
    if (target == cboShortNarration->lineEdit() &&
        (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        modCombo::SkipAutoComplete() = true;
    if (!ui::isEnter(key) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Typing an entry by the keyboard keeps the operator on this day.
    setNavigation(false);
    if (target == txtPartyCode) {
        trapped([this] { FindFarmer(); });
        return true;
    }
    if (target == LVDr) {
        LVDr_DblClick();
        return true;
    }
    return false;
}

bool CashEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == txtVchNo && !isStored())
        trapped([this] {
            NextEntryNumber();
            txtVchNo->selectAll();
        });
    if (event->type() == QEvent::FocusIn && watched == dtpDate)
        trapped([this] { ApplyNumberingLook(); });
    if (event->type() == QEvent::FocusOut && ui::leftForAnotherBox(event)) {
        if (watched == txtVchNo)
            txtVchNo_LostFocus();
        else if (watched == dtpDate)
            dtpDate_LostFocus();
    }
    return ui::EntryScreen::eventFilter(watched, event);
}

} // namespace cash
