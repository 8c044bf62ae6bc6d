#include "cashentryform.h"

#include "cashslip.h"
#include "cashsms.h"

#include "data/balances.h"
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
#include "ui/screens.h"
#include "viewer/reportcontrol.h"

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

namespace cash {

namespace {

QLineEdit *centredBox(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignCenter);
    dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
    return box;
}

} // namespace

CashEntryForm::CashEntryForm(data::Session &session, Kind kind, QWidget *parent)
    : ui::DayEntryScreen(
          ProfileOf(kind).screenName, QLatin1String(ProfileOf(kind).heading),
          ui::ErrorBox::Information, session,
          {data::rights::PaymentReceipts, QLatin1String(ProfileOf(kind).entry().word),
           QLatin1String(ProfileOf(kind).entry().numberingColumn), QStringLiteral("Vch No Already exists")},
          parent),
      m_kind(kind), m_profile(ProfileOf(kind))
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

    LVDr = makeDayList("LVDr",
                       {{QStringLiteral("ID"), Qt::AlignLeft, 50},
                        {QStringLiteral("Entry No."), Qt::AlignLeft, 70},
                        {QStringLiteral("Code"), Qt::AlignLeft, 70},
                        {QStringLiteral("Farmer Name"), Qt::AlignLeft, 220},
                        {QLatin1String(m_profile.amountCaption), Qt::AlignRight, 100},
                        {QLatin1String(m_profile.notesHeader), Qt::AlignLeft, 200}},
                       [this](qint64 id) { return DeleteVoucher(session().company(), id); });
    txtTotalPaymentAmt = ui::FigureBox(this, "txtTotalPaymentAmt");
    txtTotalPaymentAmt->setStyleSheet(QStringLiteral("color: red"));

    const QList<QPushButton *> dayButtons = makeDayButtons();
    auto *cmdClose = makeCloseButton(QStringLiteral("&Close"));
    // Close before or after the day buttons, as the kind has it.
    auto *bottom = new QHBoxLayout;
    if (m_profile.closeFirst)
        bottom->addWidget(cmdClose);
    for (QPushButton *button : dayButtons)
        bottom->addWidget(button);
    if (!m_profile.closeFirst)
        bottom->addWidget(cmdClose);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalPaymentAmt);

    layOutFrame(lblHeader, regional, entry, bottom);

    ui::ConnectHandlers(this);
    modCombo::CompleteWhileTyping(cboShortNarration);
    setParts({dtpDate,
              lblDay,
              txtVchNo,
              cmdSave,
              txtPartyCode,
              {lblFarmerName, lblPrintName, lblMobile, lblBalance}});
}

void CashEntryForm::Form_Load()
{
    applyRegionalCaptions(m_profile.regionalLabel, m_profile.entry().captionKey);
    session().openCompany();
    dtpDate->setDate(modVoucherModify::InitDatePicker(*dtpDate));
    setDayButtonsEnabled(true);
    FillNotesList();
    // The focus starts in the date box, whose focus gives the number box
    // its look; a window opened behind another gets it here.
    applyNumberingLook();
    setNew();
    refreshDayList();
}

void CashEntryForm::setHeading(const QString &heading)
{
    if (!heading.isEmpty())
        lblHeader->setText(heading);
}

// ---- showing a stored voucher

bool CashEntryForm::loadStored(qint64 voucherId)
{
    const std::optional<StoredVoucher> stored = LoadVoucher(session().company(), m_kind, voucherId);
    if (!stored)
        return false;
    clearEntry();
    applyNumberingLook();
    txtVchNo->setText(stored->entry.vchNo);
    if (stored->entry.date.isValid() && stored->entry.date != dtpDate->date()) {
        // Opened from a book or a ledger: the list shows the voucher's day.
        dtpDate->setDate(stored->entry.date);
        refreshDayList();
    }
    showWeekday();
    FillNotesList();
    if (!stored->posted) {
        // Shown by its number and date; a save writes both rows anew.
        setStored(voucherId);
        showError(platform::DbError(3021, QStringLiteral("No current record.")));
        return true;
    }
    holdParty(stored->entry.accountId);
    txtPartyCode->setText(stored->entry.partyCode);
    txtAmount->setText(stored->entry.amount);
    cboShortNarration->setEditText(stored->entry.notes);
    lblFarmerName->setText(stored->entry.accountName);
    lblPrintName->setText(stored->printName);
    lblMobile->setText(stored->mobile);
    showPartyBalance();
    return true;
}

// ---- saving

CashEntry CashEntryForm::gatherEntry() const
{
    return {dtpDate->date(),
            txtVchNo->text(),
            txtPartyCode->text(),
            partyId(),
            lblFarmerName->text(),
            txtAmount->text(),
            cboShortNarration->currentText()};
}

void CashEntryForm::cmdSave_Click()
{
    savePartyEntry([this] { SaveVoucher(); });
}

void CashEntryForm::SaveVoucher()
{
    const std::optional<qint64> inHand = saveTarget();
    if (!inHand)
        return;
    const SaveResult result =
        cash::SaveVoucher(session().company(), m_kind, gatherEntry(), *inHand);
    if (saveSucceeded(result, txtVchNo->text()))
        afterSave(result.voucherId);
}

// The voucher is stored: the party's SMS and the slip follow, each showing
// its own failure, and the screen moves on to the next entry on the same
// date. A slip the printer did not take leaves the stored voucher on the
// screen instead, so that it is not taken for printed and its slip can be
// printed again by saving it once more.
void CashEntryForm::afterSave(qint64 voucherId)
{
    SendEntrySms(session(), m_kind, voucherId);
    modReportControl::PrintRun slip;
    trapped([&] {
        if (!may(data::Action::Print) || !SlipDesignPresent(m_kind))
            return;
        if (desktop::askYesNo(QStringLiteral("Do you wish to print Slip"),
                              QStringLiteral("Slip Print...?"), MsgIcon::Question))
            PrintSlip(session().company(), m_kind, voucherId);
    });
    setDayButtonsEnabled(true);
    refreshDayList();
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
    clearEntry();
    FillNotesList();
    proposeNumber();
    focusBox(txtPartyCode);
}

// ---- clearing, lists, numbers

void CashEntryForm::clearEntry()
{
    // The day's total stays: it is the list's, which shows the day.
    for (QLineEdit *box : {txtVchNo, txtPartyCode, txtAmount})
        box->clear();
    cboShortNarration->clear();
    cboShortNarration->setEditText(QString());
    lblDay->clear();
    clearParty();
}

void CashEntryForm::FillNotesList()
{
    modCombo::RefillKeepingText(cboShortNarration, EarlierNotes(session().company(), m_kind));
}

void CashEntryForm::refreshDayList()
{
    DayList list = ReadDayList(session().company(), m_kind, dtpDate->date());
    dayRows()->setRows(std::move(list.lines));
    txtTotalPaymentAmt->setText(list.total);
}

void CashEntryForm::proposeNumber()
{
    const NumberProposal proposal = ProposeNumber(session().company(), m_kind, dtpDate->date());
    offerNumber(proposal.mode, proposal.number);
}

bool CashEntryForm::numberTaken(const QString &vchNo)
{
    return NumberTaken(session().company(), m_kind, vchNo);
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
    if (takeParty(AccountOfCode(session().company(), numbers::valOf(txtPartyCode->text())),
                  QStringLiteral("No Party Found of this code"), MsgIcon::Information))
        ui::moveFocus(this, txtPartyCode, ui::Move::NextBox);
}

// ---- keys and focus

bool CashEntryForm::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    const bool enter =
        ui::isEnter(key) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Typing an entry by the keyboard keeps the operator on this day.
    if (enter)
        setDayButtonsEnabled(false);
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
        if (enter) {
            trapped([this] { FindFarmer(); });
            return true;
        }
    }
    return ui::DayEntryScreen::previewKey(target, event);
}

} // namespace cash
