#include "cashentryform.h"

#include "cashslip.h"
#include "cashsms.h"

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
#include "ui/mainwindow.h"
#include "ui/screens.h"
#include "viewer/reportcontrol.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace cash {

namespace {

void centreFigures(QLineEdit *box)
{
    box->setAlignment(Qt::AlignCenter);
    dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
}

} // namespace

CashEntryForm::CashEntryForm(data::Session &session, Kind kind, QWidget *parent)
    : ui::DayEntryScreen(ProfileOf(kind).screenName, QLatin1String(ProfileOf(kind).heading),
                         ui::ErrorBox::Information, session,
                         {data::rights::PaymentReceipts,
                          QLatin1String(ProfileOf(kind).entry().word),
                          QLatin1String(ProfileOf(kind).entry().numberingColumn),
                          QStringLiteral("Vch No Already exists")},
                         parent),
      m_kind(kind), m_profile(ProfileOf(kind))
{
    buildAndLoad(&CashEntryForm::buildForm, &CashEntryForm::Form_Load);
}

void CashEntryForm::buildForm()
{
    const EntryBoxes &b = makeEntryBoxes(QLatin1String(m_profile.heading), m_profile.regionalLabel);
    txtAmount = ui::make<QLineEdit>(this, "txtAmount");
    for (QLineEdit *box : {b.number, b.code, txtAmount})
        centreFigures(box);
    // Room for a note as the clerk writes it.
    b.notes->setMinimumWidth(240);

    const auto caption = [this](const QString &text) { return new QLabel(text, this); };
    const ui::Grid boxes{{caption(QStringLiteral("Date")), caption(QStringLiteral("Entry No.")),
                          caption(QStringLiteral("Code")),
                          caption(QLatin1String(m_profile.amountCaption)),
                          caption(QStringLiteral("Notes"))},
                         {b.date, b.number, b.code, txtAmount, b.notes, b.save}};
    static_cast<QGridLayout *>(boxes.layout())->setColumnStretch(4, 1);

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

    layOutFrame(ui::Column{boxes, ui::Row{b.weekday, partyLabels(), ui::Stretch{}}}.layout(),
                bottomRow());
    ui::ConnectHandlers(this);
    setEntryBoxes();
}

// The day buttons with Close before or after them, as the kind has it, and
// the day's total.
QLayout *CashEntryForm::bottomRow()
{
    const QList<QPushButton *> dayButtons = makeDayButtons();
    auto *cmdClose = makeCloseButton(QStringLiteral("&Close"));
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
    return bottom;
}

void CashEntryForm::Form_Load()
{
    applyRegionalCaptions(m_profile.regionalLabel, m_profile.entry().captionKey);
    session().openCompany();
    boxes().date->setDate(modVoucherModify::InitDatePicker(*boxes().date));
    setDayButtonsEnabled(true);
    fillNotes();
    // The focus starts in the date box, whose focus gives the number box
    // its look; a window opened behind another gets it here.
    applyNumberingLook();
    setNew();
    refreshDayList();
}

// ---- showing a stored voucher

bool CashEntryForm::loadStored(qint64 voucherId)
{
    const std::optional<StoredVoucher> stored = LoadVoucher(session().company(), m_kind, voucherId);
    if (!stored)
        return false;
    clearEntry();
    applyNumberingLook();
    boxes().number->setText(stored->entry.vchNo);
    if (stored->entry.date.isValid() && stored->entry.date != boxes().date->date()) {
        // Opened from a book or a ledger: the list shows the voucher's day.
        boxes().date->setDate(stored->entry.date);
        refreshDayList();
    }
    showWeekday();
    fillNotes();
    if (!stored->posted) {
        // Shown by its number and date; a save writes both rows anew.
        setStored(voucherId);
        showError(platform::DbError(3021, QStringLiteral("No current record.")));
        return true;
    }
    holdParty(stored->entry.accountId);
    boxes().code->setText(stored->entry.partyCode);
    txtAmount->setText(stored->entry.amount);
    boxes().notes->setEditText(stored->entry.notes);
    boxes().party.name->setText(stored->entry.accountName);
    boxes().party.printName->setText(stored->printName);
    boxes().party.mobile->setText(stored->mobile);
    showPartyBalance();
    return true;
}

// ---- saving

CashEntry CashEntryForm::gatherEntry() const
{
    return {
        boxes().date->date(),       boxes().number->text(), boxes().code->text(),        partyId(),
        boxes().party.name->text(), txtAmount->text(),      boxes().notes->currentText()};
}

void CashEntryForm::cmdSave_Click()
{
    savePartyEntry([this] { SaveVoucher(); });
}

void CashEntryForm::SaveVoucher()
{
    const std::optional<qint64> stored = saveInHand([this](qint64 inHand) {
        return cash::SaveVoucher(session().company(), m_kind, gatherEntry(), inHand);
    });
    if (stored)
        afterSave(*stored);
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
            focusBox(boxes().code);
            return;
        }
    }
    setNew();
    clearEntry();
    fillNotes();
    proposeNumber();
    focusBox(boxes().code);
}

// ---- clearing, lists, numbers

void CashEntryForm::clearEntry()
{
    // The day's total stays: it is the list's, which shows the day.
    for (QLineEdit *box : {boxes().number, boxes().code, txtAmount})
        box->clear();
    boxes().notes->clear();
    boxes().notes->setEditText(QString());
    boxes().weekday->clear();
    clearParty();
}

void CashEntryForm::refreshDayList()
{
    DayList list = ReadDayList(session().company(), m_kind, boxes().date->date());
    dayRows()->setRows(std::move(list.lines));
    txtTotalPaymentAmt->setText(list.total);
}

// ---- the farmer

void CashEntryForm::FindFarmer()
{
    // Enter in an empty code box goes down to the day's list, where Enter
    // opens an entry and Delete deletes one.
    if (boxes().code->text().isEmpty()) {
        LVDr->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (takeParty(QStringLiteral("No Party Found of this code"), MsgIcon::Information))
        ui::moveFocus(this, boxes().code, ui::Move::NextBox);
}

// ---- keys and focus

bool CashEntryForm::previewKey(QWidget *target, QKeyEvent *event)
{
    // Typing an entry by the keyboard keeps the operator on this day.
    if (ui::isPlainEnter(event))
        setDayButtonsEnabled(false);
    if (codeBoxKey(target, event, boxes().save, [this] { FindFarmer(); }))
        return true;
    return ui::DayEntryScreen::previewKey(target, event);
}

} // namespace cash
