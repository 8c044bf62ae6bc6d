/*
 * Lists the farmers of a period with their litres and commission, and stores the ticked ones as
 * one commission voucher through the billing functions. A fresh query and a stored voucher both
 * reach the screen through showLines, which puts the lines into m_lines and the list in the same
 * order. The totals and the voucher to save are both built from listedLines, which joins the two
 * again by row number. The mode held by the base class decides what a click on cmdNew does and
 * which controls are open.
 */
#include "frmcommissionentry.h"

#include "ui/tickedlist.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/liststripes.h"
#include "ui/regionalcaptions.h"
#include "ui/trap.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace desktop = platform::desktop;
using billing::CommissionLine;
using platform::MsgIcon;

namespace {

// The order here is also the order of the captions and widths in farmerList and of the strings in
// showLines, so a new column has to be put in at the same place in all of them.
enum Column
{
    ColId,
    ColCode,
    ColName,
    ColMobile,
    ColLitres,
    ColCommission,
};

// The widths the screen was designed with (twips / 15), the ID column wide
// enough for its check box.
QTreeWidget *farmerList(QWidget *parent)
{
    return ui::RowList(parent, "LV1",
                       {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name"),
                        QStringLiteral("Mobile"), QStringLiteral("Ltrs"),
                        QStringLiteral("Commission")},
                       {70, 133, 333, 167, 133, 133}, {ColLitres, ColCommission});
}

} // namespace

frmCommissionEntry::frmCommissionEntry(data::Session &session, QWidget *parent)
    : ui::EntryScreen(screens::frmCommissionEntry, QStringLiteral("Commission"),
                      ui::ErrorBox::Information, parent),
      m_session(session)
{
    // Form_Load sets dates and ticks on widgets that buildForm creates, so the two can't change
    // places.
    buildAndLoad(&frmCommissionEntry::buildForm, &frmCommissionEntry::Form_Load);
}

QSize frmCommissionEntry::sizeHint() const
{
    // Room for every column of the list; the main window's area bounds it.
    return QSize(1000, 560).expandedTo(ui::Screen::sizeHint());
}

void frmCommissionEntry::buildForm()
{
    // Comes first because the layout below takes fraInformation and the O.K. connection takes
    // m_period.ok; both are still null or unset before this call.
    makeInformation();
    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    LV1 = farmerList(this);
    txtTotalDr = ui::FigureBox(this, "txtTotalDr");
    txtTotalCr = ui::FigureBox(this, "txtTotalCr");
    auto *cmdNew = ui::NamedButton(this, "cmdNew", QStringLiteral("&New"));
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    ui::Column{
        fraInformation,
        ui::Grow{LV1},
        ui::Row{ui::Stretch{}, caption("Total Ltrs"), txtTotalDr, caption("Total Commission"),
                txtTotalCr},
        ui::Row{ui::Stretch{}, cmdNew, cmdDelete, cmdClose},
    }
        .attachTo(this);

    ui::ConnectHandlers(this);
    connect(m_period.ok, &QPushButton::clicked, this,
            [this] { trapped([this] { FillFarmerList(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmCommissionEntry::deleteEntry);
    // Qt sends itemChanged for changes made by code as well as by the clerk, and for each column,
    // so LV1_ItemCheck has to sort out the ones that matter.
    connect(LV1, &QTreeWidget::itemChanged, this, &frmCommissionEntry::LV1_ItemCheck);

    setFirstBox(cmdNew);
    // Nothing in hand: the button starts a new entry.
    setModeButton(cmdNew, QStringLiteral("&New"));
    setPlacement(QPoint(2, 2));
}

// The frame of the entry's date and period, open while an entry is in hand.
void frmCommissionEntry::makeInformation()
{
    fraInformation = ui::make<QFrame>(this, "fraInformation");
    fraInformation->setFrameShape(QFrame::StyledPanel);
    auto *heading = ui::Heading(fraInformation, QStringLiteral("COMMISSION"), 1.3);
    auto *lblBalanceList = ui::make<QLabel>(fraInformation, "lblBalanceList");
    dtpDate = ui::DatePicker(fraInformation, "dtpDate", QStringLiteral("Click to Choose Date"));
    m_period = ui::MakePeriodPickers(fraInformation, QStringLiteral("Click to Choose Date"),
                                     QStringLiteral("&O.K."));
    chkSelectAll =
        ui::make<QCheckBox>(fraInformation, "chkSelectAll", QStringLiteral("Select &All"));

    const auto caption = [this](const char *text) {
        return new QLabel(QLatin1String(text), fraInformation);
    };
    ui::Column{
        ui::Row{heading, lblBalanceList, ui::Stretch{}},
        ui::Row{ui::Grid{{caption("Entry Date"), caption("From Date"), caption("To Date")},
                         {dtpDate, m_period.from, m_period.to, m_period.ok, chkSelectAll}},
                ui::Stretch{}},
    }
        .attachTo(fraInformation);
}

void frmCommissionEntry::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblBalanceList", "OT1", 3}});
    m_session.openCompany();
    for (QDateEdit *picker : {dtpDate, m_period.from, m_period.to})
        picker->setDate(modVoucherModify::InitDatePicker(*picker));
    // The list is still empty here; the box only fixes what showLines will give to the rows of the
    // first listing.
    chkSelectAll->setChecked(true);
    // Stays last: going idle runs modeChanged, which closes the frame and cmdDelete once
    // everything in them is set up.
    setIdle();
}

void frmCommissionEntry::modeChanged(Mode mode)
{
    // Disabling the frame also disables its children, so the dates, O.K. and Select All can't be
    // used until an entry is in hand. Delete needs a stored voucher and stays off for a new one.
    fraInformation->setEnabled(mode != Mode::Idle);
    cmdDelete->setEnabled(mode == Mode::Stored);
}

void frmCommissionEntry::cmdNew_Click()
{
    // The first click only opens a new entry and moves to the date; saving takes a second click,
    // when the mode is no longer Idle.
    if (mode() == Mode::Idle) {
        setNew();
        dtpDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    trapped([this] { SaveEntry(); });
}

void frmCommissionEntry::SaveEntry()
{
    using Status = billing::CommissionSaveResult::Status;
    ShowTotals();
    // Unticked lines go along too, each with its ticked flag, so SaveCommission gets the whole
    // list as it is shown.
    const billing::CommissionVoucher voucher{voucherId(), dtpDate->date(), m_period.from->date(),
                                             m_period.to->date(), listedLines()};
    const billing::CommissionSaveResult result =
        billing::SaveCommission(m_session.company(), voucher);
    // With nothing to charge the mode stays as it was, so the clerk can tick farmers and click
    // again. A voucher that has vanished turns the entry into a new one, and the next click then
    // saves it as such instead of updating a missing id.
    switch (result.status) {
    case Status::NothingToCharge:
        return;
    case Status::VoucherMissing:
        desktop::message(
            QStringLiteral("This entry has been deleted meanwhile and can not be updated"),
            desktop::programTitle(), MsgIcon::Information);
        setNew();
        return;
    case Status::Saved:
        break;
    }
    // The voucher is stored: from now on the same click updates it.
    setStored(result.voucherId);
}

bool frmCommissionEntry::loadStored(qint64 voucherId)
{
    const std::optional<billing::CommissionVoucher> voucher =
        billing::LoadCommission(m_session.company(), voucherId);
    if (!voucher)
        return false;
    // A stored date that isn't valid leaves its picker at the date it already shows; the same goes
    // for the two period dates.
    if (voucher->date.isValid())
        dtpDate->setDate(voucher->date);
    if (voucher->from.isValid())
        m_period.from->setDate(voucher->from);
    if (voucher->to.isValid())
        m_period.to->setDate(voucher->to);
    showLines(voucher->lines);
    return true;
}

void frmCommissionEntry::FillFarmerList()
{
    showLines(
        billing::FillFarmerList(m_session.company(), m_period.from->date(), m_period.to->date()));
}

void frmCommissionEntry::showLines(const QList<CommissionLine> &lines)
{
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const CommissionLine &line : lines)
        rows << QStringList{line.id,     line.code,   line.name,
                            line.mobile, line.litres, line.commission};
    // Adding rows can raise itemChanged for each of them. The flag keeps those from reaching
    // ShowTotals while the list is half filled.
    m_filling = true;
    LV1->clear();
    // Replaced while the list is empty and before rows are added, so no row ever stands without
    // its line in m_lines.
    m_lines = lines;
    ui::AddTickableRows(LV1, rows, {ColLitres, ColCommission});
    modVoucherModify::StripeListView(LV1, false);
    m_filling = false;
    // Called after the flag is down, since SelectAll raises and lowers m_filling itself. The ticks
    // come from the Select All box, whatever the lines carry in ticked, and the totals are brought
    // up to date on the way.
    SelectAll();
    if (LV1->topLevelItemCount() > 0)
        LV1->setCurrentItem(LV1->topLevelItem(0));
}

QList<CommissionLine> frmCommissionEntry::listedLines() const
{
    // The list shows the lines put in last, in their order, with the
    // clerk's ticks.
    QList<CommissionLine> lines;
    lines.reserve(LV1->topLevelItemCount());
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        // Row i must be line i, so the list must not be sorted or have rows removed on its own.
        // With three rows and the second unticked, three lines come back and only the second has
        // ticked false.
        CommissionLine line = m_lines.at(i);
        line.ticked = ui::IsTicked(LV1, i);
        lines << line;
    }
    return lines;
}

void frmCommissionEntry::chkSelectAll_Click()
{
    trapped([this] { SelectAll(); });
}

// Every row takes the state of the Select All box.
void frmCommissionEntry::SelectAll()
{
    // Without the flag, ticking 200 rows could work out the totals 200 times; this way it is done
    // once, at the end.
    m_filling = true;
    ui::TickAll(LV1, chkSelectAll->isChecked());
    m_filling = false;
    ShowTotals();
}

void frmCommissionEntry::LV1_ItemCheck(QTreeWidgetItem *, int column)
{
    // The tick box sits in the ID column, so a change in another column can't alter what is
    // charged.
    if (!m_filling && column == ColId)
        trapped([this] { ShowTotals(); });
}

void frmCommissionEntry::ShowTotals()
{
    const billing::CommissionTotals totals = billing::ShowTotals(listedLines());
    txtTotalDr->setText(totals.litres);
    txtTotalCr->setText(totals.commission);
}

std::optional<ui::EntryScreen::Question> frmCommissionEntry::deleteQuestion()
{
    return Question{QStringLiteral("Are you sure to delete this Voucher...?"),
                    QStringLiteral("Delete")};
}

bool frmCommissionEntry::deleteStored(qint64 voucherId)
{
    billing::DeleteCommission(m_session.company(), voucherId);
    return true;
}

void frmCommissionEntry::entryDeleted()
{
    desktop::message(QStringLiteral("Entries deleted successfully...!"), desktop::programTitle(),
                     MsgIcon::None);
    // Runs once the message has been answered; the screen goes away rather than returning to idle.
    close();
}
