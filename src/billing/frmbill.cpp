/*
 * Shows one stored bill at a time in read-only boxes, with buttons to move between bills, print,
 * preview and delete. loadStored reads a bill, empties the screen and passes the bill to fill,
 * which keeps it in m_bill and the farmer's other ledger movements in m_movements. Printing and
 * the delete question work from these kept copies, not from a new read. The database work itself
 * lies in the billing functions; this class joins them to the entry screen's loading, moving and
 * deleting steps.
 */
#include "frmbill.h"

#include "data/screennames.h"
#include "data/session.h"
#include "data/texthelpers.h"
#include "platform/desktop/desktop.h"
#include "ui/bookscreen.h"
#include "ui/buttons.h"
#include "ui/datebox.h"
#include "ui/datepickers.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/liststripes.h"
#include "ui/trap.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace {

constexpr auto BillTitle = "BILL";

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit *shownBox(QWidget *parent, const char *name)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

} // namespace

frmBill::frmBill(data::Session &session, QWidget *parent)
    : ui::EntryScreen(screens::frmBill, QLatin1String(BillTitle), ui::ErrorBox::InformationSign,
                      parent),
      m_session(session)
{
    // Closing the window destroys it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setPlacement(QPoint(0, 1));
    // The report rows are cleared first, so that the design does not run over rows left from an
    // earlier bill. It is run last, once this bill's rows are in place.
    m_printer = [this](const billing::BillReport &report, bool toPrinter) {
        billing::ClearBillReport();
        billing::AppendBillReportRows(m_session.company(), report);
        billing::RunFarmerBillDesign(toPrinter, report.billNo);
    };
    buildForm();
    // Needs the finished form, as it sets dtpDate. The company is opened before the date is
    // initialised.
    trapped([this] {
        m_session.openCompany();
        dtpDate->setDate(modVoucherModify::InitDatePicker(*dtpDate));
    });
}

void frmBill::buildForm()
{
    auto *lblHeader = ui::Heading(this, QLatin1String(BillTitle), 1.4, "lblHeader");

    // The boxes must exist before the layout below is put together, since it takes their pointers.
    makeBillBoxes();
    auto *cmdFirst = ui::NamedButton(this, "cmdFirst", QStringLiteral("|<<"));
    auto *cmdPrev = ui::NamedButton(this, "cmdPrev", QStringLiteral("<<"));
    auto *cmdNext = ui::NamedButton(this, "cmdNext", QStringLiteral(">>"));
    auto *cmdLast = ui::NamedButton(this, "cmdLast", QStringLiteral(">>|"));
    cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdPrint->setToolTip(QStringLiteral("Print the bill on the printer"));
    auto *cmdPreview = ui::NamedButton(this, "cmdPreview", QStringLiteral("Pre&view"));
    cmdPreview->setToolTip(QStringLiteral("Show the bill in a preview window"));
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));

    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    ui::Column{
        ui::Row{ui::Stretch{}, lblHeader, ui::Stretch{}},
        ui::Grid{{caption("Date"), dtpDate,
                  ui::Row{caption("Bill No."), txtVchNo, caption("From"), txtFromDate,
                          caption("To"), txtToDate, ui::Stretch{}}},
                 {caption("Code"), txtPartyCode, lblFarmerName}},
        ui::Grow{LV1},
        ui::Row{caption("Total Ltrs."), lblTotalLiters, ui::Space{24}, caption("FAT Kg"), lblFatKG,
                ui::Stretch{}, caption("Total Amount:"), txtTotalAmount},
        ui::Row{caption("Remarks"), ui::Grow{txtLongNarration}},
        ui::Row{cmdFirst, cmdPrev, cmdNext, cmdLast, ui::Stretch{}, cmdPrint, cmdPreview, cmdDelete,
                cmdClose},
    }
        .attachTo(this);

    ui::ConnectHandlers(this);
    // Both buttons run the same path; the flag alone decides between the printer and the preview
    // window.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintBill(true); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { PrintBill(false); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmBill::deleteEntry);
    setMoveButtons(cmdFirst, cmdPrev, cmdNext, cmdLast);
    setFirstBox(cmdNext);
}

// The boxes that show the bill; none of them is typed in.
void frmBill::makeBillBoxes()
{
    dtpDate = ui::make<ui::DateBox>(this, "dtpDate");
    dtpDate->setReadOnly(true);
    dtpDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    txtVchNo = shownBox(this, "txtVchNo");
    txtPartyCode = shownBox(this, "txtPartyCode");
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    QFont bold = lblFarmerName->font();
    bold.setBold(true);
    lblFarmerName->setFont(bold);
    txtFromDate = shownBox(this, "txtFromDate");
    txtToDate = shownBox(this, "txtToDate");
    txtLongNarration = shownBox(this, "txtLongNarration");

    // The hidden first column holds the billed milk entry's VoucherID.
    LV1 = ui::RowList(this, "LV1", ui::ListColumns(billing::BillLineColumns()));
    LV1->setColumnHidden(0, true);

    lblTotalLiters = ui::make<QLabel>(this, "lblTotalLiters");
    lblFatKG = ui::make<QLabel>(this, "lblFatKG");
    txtTotalAmount = shownBox(this, "txtTotalAmount");
    txtTotalAmount->setAlignment(Qt::AlignRight);
    txtTotalAmount->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    txtTotalAmount->setText(QStringLiteral("0.00"));
}

// expandedTo takes the larger value in each direction: a base hint of 1200 by 500 gives 1200 by
// 560.
QSize frmBill::sizeHint() const
{
    // Room for every column of the lines; the main window's area bounds it
    // on a smaller screen.
    return QSize(1100, 560).expandedTo(ui::Screen::sizeHint());
}

// A bill that is not there leaves the viewer empty.
bool frmBill::loadStored(qint64 voucherId)
{
    // Read before the screen is cleared: if the read throws, the bill shown so far stays with its
    // kept data.
    const std::optional<billing::StoredBill> bill =
        billing::ReadBill(m_session.company(), voucherId);
    ClearBill();
    if (!bill)
        return false;
    fill(*bill);
    return true;
}

// Expects a cleared screen, because the lines are appended to LV1 and not put in place of old
// ones.
void frmBill::fill(const billing::StoredBill &bill)
{
    // Kept before anything is shown, because ShowTotals takes the lines from m_bill and not from
    // the parameter.
    m_bill = bill;
    m_movements.clear();
    dtpDate->setDate(bill.date);
    txtVchNo->setText(bill.vchNo);
    txtLongNarration->setText(bill.longNarration);
    txtPartyCode->setText(bill.partyCode);
    lblFarmerName->setText(bill.accountName);
    txtFromDate->setText(bill.fromText);
    txtToDate->setText(bill.toText);
    QList<QTreeWidgetItem *> items;
    const QList<data::LineColumn<billing::BillLine>> &columns = billing::BillLineColumns();
    for (const billing::BillLine &line : bill.lines) {
        // The cell texts and the alignments come from the same column table as the list's
        // headings, so the column numbers agree. The hidden id column is filled as well.
        auto *item = new QTreeWidgetItem(data::Texts(columns, line));
        for (int c = 0; c < columns.size(); ++c)
            item->setTextAlignment(c, columns.at(c).alignment | Qt::AlignVCenter);
        items << item;
    }
    // The list takes ownership of the items here. Striping follows, as it works on rows already in
    // the list.
    LV1->addTopLevelItems(items);
    modVoucherModify::StripeListView(LV1, false);
    ShowTotals();
    // The period is stored as text and may not parse. In that case m_movements stays empty, as
    // cleared above, and the bill is still shown. The read comes last, so if it fails the bill is
    // already on screen.
    const QDate from = data::ParseDateText(bill.fromText);
    const QDate to = data::ParseDateText(bill.toText);
    if (from.isValid() && to.isValid())
        m_movements = billing::ReadOtherMovements(m_session.company(), bill.accountId, from, to,
                                                  bill.voucherId);
}

// Drops the kept bill together with the boxes, so that printing and the delete question find
// nothing to act on. Clearing LV1 also deletes its items.
void frmBill::ClearBill()
{
    setIdle();
    m_bill.reset();
    m_movements.clear();
    for (QLineEdit *box :
         {txtVchNo, txtPartyCode, txtFromDate, txtToDate, txtLongNarration, txtTotalAmount})
        box->clear();
    lblFarmerName->clear();
    LV1->clear();
}

// Without a bill the totals are those of an empty list, which leaves litres and fat kg empty.
void frmBill::ShowTotals()
{
    const billing::BillTotals totals =
        billing::TotalsOf(m_bill ? m_bill->lines : QList<billing::BillLine>());
    lblTotalLiters->setText(totals.litres);
    lblFatKG->setText(totals.fatKg);
    txtTotalAmount->setText(totals.amount);
}

// The value of Move serves as the index, so the array must keep the order of Move's enumerators:
// First is 0 and Last is 3. A new kind of move needs an entry here too.
std::optional<qint64> frmBill::neighbour(Move move, qint64 from)
{
    static constexpr billing::BillMove moves[] = {billing::BillMove::First,
                                                  billing::BillMove::Previous,
                                                  billing::BillMove::Next, billing::BillMove::Last};
    return billing::MoveAmongBills(m_session.company(), moves[int(move)], from);
}

// With no bill shown there is no question to ask. The type comes from the stored bill, and each \r
// starts a new line of the message.
std::optional<ui::EntryScreen::Question> frmBill::deleteQuestion()
{
    if (!m_bill)
        return std::nullopt;
    return Question{QStringLiteral("Date: ") +
                        dtpDate->date().toString(QLatin1String("dd-MM-yyyy")) +
                        QStringLiteral("\rType: ") + m_bill->transactionType +
                        QStringLiteral("\rAre you sure you want to Delete this Voucher?"),
                    windowTitle()};
}

// A failed delete ends in the plain information box, not in the viewer's box
// with the sign.
bool frmBill::deleteStored(qint64 voucherId)
{
    // Stays false when DeleteBill throws, because the assignment is then never reached; a failure
    // and a bill already gone both report that nothing was deleted.
    bool deleted = false;
    ui::Trapped(ui::ErrorBox::Information,
                [&] { deleted = billing::DeleteBill(m_session.company(), voucherId); });
    return deleted;
}

void frmBill::entryDeleted()
{
    ClearBill();
    // ClearBill does not touch these two labels, so they are emptied here.
    lblTotalLiters->clear();
    lblFatKG->clear();
    // No bill is left on screen to print or delete. The message comes last, when the viewer
    // already stands empty.
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    desktop::message(QStringLiteral("Voucher Deleted."), QStringLiteral("Deleted"),
                     MsgIcon::Information);
}

// Does nothing when no bill is shown or the bill has no lines. The report is built inside the
// trap, so a failure there ends in the same message box as one while printing.
void frmBill::PrintBill(bool toPrinter)
{
    if (!m_bill || m_bill->lines.isEmpty())
        return;
    ui::Trapped(ui::ErrorBox::Information,
                [&] { m_printer(billing::ReprintReport(*m_bill, m_movements), toPrinter); });
}
