/*
 * Shows one farmer's milk purchases and sales for a period and leads from there to the printed
 * pass book, the daily slip and the stored entry behind a line. The code box settles the farmer,
 * then O.K. reads the whole statement into m_book. The tables and the totals strip are filled from
 * that object, and both prints and the opening of entries go back to it rather than to the boxes,
 * so typing a new date changes nothing until the next O.K. Work that can fail runs inside trapped,
 * and the old statement is cleared before a new one is read.
 */
#include "frmfarmerpassbook.h"

#include "passbookprint.h"

#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/farmercodebox.h"
#include "ui/keyboard.h"
#include "ui/layouting.h"
#include "ui/showreport.h"
#include "viewer/reportcontrol.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace desktop = platform::desktop;
using passbook::MilkLine;

namespace {

// The columns of the two milk tables: widths in pixels, 0 hidden.
QTreeWidget *milkTable(QWidget *parent, const char *name, const QStringList &hidden)
{
    // The column numbers are shared with passbookmodel.cpp, which fills the cells by index: 0 is
    // the date, 1 the milk label, 2 to 7 the morning, 8 to 13 the evening, 14 and 15 the line's
    // totals. A column added or moved here has to be moved there as well.
    QStringList headers{"Date", "BC"};
    const QStringList shift{"Ltr", "Fat", "Price", "Fat Kg", "Snf Kg", "Amount"};
    headers << shift << shift << QStringList{"Total Ltr", "Total Amt"} << hidden;
    // Sixteen widths for the shown columns; the three zeros appended below stand for the three
    // hidden headings that buildForm passes for both tables.
    const QList<int> widths{66, 46, 53, 53, 66, 53, 53, 80, 53, 53, 66, 53, 53, 80, 66, 80};
    QList<int> right;
    for (int c = 2; c <= 15; ++c)
        right << c;
    QTreeWidget *list = ui::RowList(parent, name, headers, widths + QList<int>{0, 0, 0}, right);
    list->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The hidden columns come last: no shown column takes the rest.
    list->header()->setStretchLastSection(false);
    for (int c = 16; c < passbook::MilkColumns; ++c)
        list->setColumnHidden(c, true);
    return list;
}

// Adds the lines in their given order, one top-level item each, so the position of an item in the
// list equals the index of its line. LV1_DblClick depends on this, so the list must not be sorted
// or given extra rows.
void fillTable(QTreeWidget *list, const QList<MilkLine> &lines)
{
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(lines.size());
    for (const MilkLine &line : lines)
        items << ui::ListItem(list, line.cells);
    list->addTopLevelItems(items);
}

} // namespace

// buildForm is handed over together with Form_Load because loading sets values in widgets that
// building creates.
frmFarmerPassBook::frmFarmerPassBook(data::Session &session, QWidget *parent)
    : ui::PeriodScreen(session, screens::frmFarmerPassBook, QStringLiteral("FARMER PASS BOOK"),
                       parent)
{
    setPlacement(QPoint(0, 1));
    setOpeningSize(QSize(1340, 660));
    buildAndLoad(&frmFarmerPassBook::buildForm, &frmFarmerPassBook::Form_Load);
}

// The order matters: connectCodeBox needs the code box, the period pickers, LV1 and the search
// list, so it comes after the calls that make them. The search list is left out of the column on
// purpose, since it is placed by hand.
void frmFarmerPassBook::buildForm()
{
    const ui::Row top = makeTopRow();
    chkDetailed = ui::make<QCheckBox>(this, "chkDetailed", QStringLiteral("Show Details"));
    chkDirectPrint = ui::make<QCheckBox>(this, "chkDirectPrint", QStringLiteral("Direct Print"));
    makeFarmerLabels();
    ProgressBar1 = makeProgressBar();
    LV1 = milkTable(this, "LV1", {"CLR _m", "CLR -E", "Evening VchNo."});
    LV3 = milkTable(this, "LV3", {"CLR_M", "CLR_E", ""});
    const ui::Grid totals = makeTotalsStrip();
    makeSearchList();

    auto *lblPurchases = ui::make<QLabel>(this, "Label17", QStringLiteral("MILK PURCHASE DETAILS"));
    auto *lblSales = ui::make<QLabel>(this, "Label18", QStringLiteral("MILK SALE DETAILS"));
    ui::Column{
        top,
        ui::Row{lblFarmerName, lblPrintName, lblMobile, ui::Stretch{}, ProgressBar1, chkDetailed,
                chkDirectPrint},
        lblPurchases,
        ui::Grow{LV1},
        lblSales,
        ui::Grow{LV3},
        totals,
    }
        .attachTo(this);

    connectCodeBox();
    claimKeys({Qt::Key_Space, Qt::Key_F3});
    ui::ConnectHandlers(this);
    setFirstBox(txtPartyCode);
}

ui::Row frmFarmerPassBook::makeTopRow()
{
    const Titles heading = makeHeading({"lblPassBook", "PassBook", 3});
    auto *lblPartyCode = ui::make<QLabel>(this, "Label9", QStringLiteral("Party Code"));
    txtPartyCode = ui::make<QLineEdit>(this, "txtPartyCode");
    txtPartyCode->setAlignment(Qt::AlignCenter);
    ui::HoldChars(txtPartyCode, 8);
    auto *lblFrom = ui::make<QLabel>(this, "Label6", QStringLiteral("From"));
    auto *lblTo = ui::make<QLabel>(this, "Label5", QStringLiteral("To"));
    // The pickers belong to the base class; connectCodeBox and cmdOK_Click reach them later
    // through period(), so this call has to come before either runs.
    const ui::PeriodPickers &period =
        makePeriod(QStringLiteral("Click to Choose End Date"),
                   QStringLiteral("Click to Choose End Date"), QStringLiteral("&O.K."));
    auto *cmdPrintSlip = ui::NamedButton(this, "cmdPrintSlip", QStringLiteral("&Slip Print"));
    // Escape closes through Close, so the choice of Direct Print is kept.
    return ui::Row{heading.title, heading.regional, ui::Stretch{}, lblPartyCode, txtPartyCode,
                   lblFrom,       period.from,      lblTo,         period.to,    period.ok,
                   makePrint(),   cmdPrintSlip,     makeClose()};
}

void frmFarmerPassBook::makeFarmerLabels()
{
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    QFont big = lblFarmerName->font();
    big.setBold(true);
    // The name is shown 1.4 times as large as the label's own font, so 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblFarmerName->setFont(big);
    lblPrintName = ui::make<QLabel>(this, "lblPrintName");
    addRegionalCaption({"lblPrintName", nullptr, 5});
    lblMobile = ui::make<QLabel>(this, "lblMobile");
}

ui::Grid frmFarmerPassBook::makeTotalsStrip()
{
    // Each row ties a member pointer to its object name and caption. The loop writes the new box
    // through the address, so one row is enough to create, store and lay out a figure; showPanel
    // still needs a line of its own to fill it.
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> boxes[] = {
        {&txtAverageRate, {"txtAverageRate", "Avg. Rate"}},
        {&txtTotal3, {"txtTotal3", "Stock Sale"}},
        {&txtTotal4, {"txtTotal4", "Cash Payment"}},
        {&txtTotalReceipt, {"txtTotalReceipt", "Cash Receipt"}},
        {&txtTotal6, {"txtTotal6", "Old Balance"}},
        {&txtTotal5, {"txtTotal5", "Closing Balance"}},
        {&txtTotal1, {"txtTotal1", "Milk Purchase Qty"}},
        {&txtTotal2, {"txtTotal2", "Milk Purchase Amt"}},
        {&txtTotal11, {"txtTotal11", "Milk Sale Qty"}},
        {&txtTotal12, {"txtTotal12", "Milk Sale Amt"}},
    };
    QList<std::pair<QString, ui::LayoutItem>> strip;
    for (const auto &[box, names] : boxes) {
        *box = ui::FigureBox(this, names.first);
        strip.append({QLatin1String(names.second), *box});
    }
    return ui::UnderCaptions(this, strip);
}

void frmFarmerPassBook::makeSearchList()
{
    // The search list floats over the tables, under the code box.
    fraLV = ui::make<QFrame>(this, "fraLV");
    fraLV->setFrameShape(QFrame::StyledPanel);
    lvwTemp = ui::make<QTreeWidget>(fraLV, "lvwTemp");
    lvwTemp->setRootIsDecorated(false);
    // The list takes the focus by a click only, so Tab goes from the code box to the next field
    // instead of into the list.
    lvwTemp->setFocusPolicy(Qt::ClickFocus);
    ui::Column{lvwTemp}.withoutMargins().attachTo(fraLV);
    // No layout manages the frame, so it needs a size of its own here and a position from
    // placeSearchList.
    fraLV->resize(500, 380);
    fraLV->hide();
}

void frmFarmerPassBook::connectCodeBox()
{
    // The callback tells the code box which account the current statement belongs to, and 0 when
    // there is none. It reads m_book at the time of the call, so it follows every query and every
    // clearing.
    m_codeBox = new ui::FarmerCodeBox(
        m_session.company(), txtPartyCode, fraLV, lvwTemp,
        [this] { return m_book ? m_book->farmer.accountId : qint64(0); }, this);
    connect(m_codeBox, &ui::FarmerCodeBox::farmerChosen, this, &frmFarmerPassBook::showFarmer);
    connect(m_codeBox, &ui::FarmerCodeBox::notFound, this, [this] {
        clearStatement();
        setFarmerLabels({});
    });
    // The list gives way to the period and the tables.
    for (QWidget *w : {static_cast<QWidget *>(period().from), static_cast<QWidget *>(period().to),
                       static_cast<QWidget *>(period().ok), static_cast<QWidget *>(LV1),
                       static_cast<QWidget *>(txtPartyCode)})
        w->installEventFilter(this);
}

void frmFarmerPassBook::Form_Load()
{
    loadPeriod();
    // Only the starting state comes from the options; cmdClose_Click writes the box back when the
    // screen closes.
    chkDirectPrint->setChecked(m_session.options().printsPassBookDirect());
}

// The point (0, height) of the code box is its lower left corner. With the box at 700, 10 in the
// form and 24 pixels high, the frame goes to 700, 34.
void frmFarmerPassBook::placeSearchList()
{
    // Under the code box, over the tables.
    fraLV->move(txtPartyCode->mapTo(this, QPoint(0, txtPartyCode->height())));
    fraLV->raise();
}

// The code box moves when the layout is stretched, and the frame, being outside the layout, has to
// be moved after it.
void frmFarmerPassBook::resizeEvent(QResizeEvent *event)
{
    ui::Screen::resizeEvent(event);
    placeSearchList();
}

// Focus on the code box puts the list back in place; focus on another watched widget hides it. The
// event is then passed on, so the widgets still get their focus as usual. m_codeBox is set before
// the filters are installed, which is why it is used here without a check.
bool frmFarmerPassBook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtPartyCode) {
            placeSearchList();
        } else {
            m_codeBox->hideSearchList();
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

// The code box sees each key first, so its search list can use keys that would otherwise act on
// the form. On LV1, Space is used up here, while Enter opens the entry and still goes on to the
// base class.
bool frmFarmerPassBook::previewKey(QWidget *target, QKeyEvent *event)
{
    if (m_codeBox->previewKey(target, event))
        return true;
    if (target == LV1 && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Space) {
            LV1_DblClick();
            return true;
        }
        // The line's entry opens, then Enter moves on as everywhere.
        if (ui::isEnter(event->key()))
            LV1_DblClick();
    }
    return ui::PeriodScreen::previewKey(target, event);
}

// Drops the data together with what shows it, so a print or a double click after this finds no
// pass book and does nothing. The farmer's labels are left to the caller.
void frmFarmerPassBook::clearStatement()
{
    m_book.reset();
    LV1->clear();
    LV3->clear();
    showPanel({});
}

void frmFarmerPassBook::setFarmerLabels(const passbook::Farmer &farmer)
{
    lblFarmerName->setText(farmer.name);
    lblPrintName->setText(farmer.printName);
    lblMobile->setText(farmer.mobile);
}

// Picking a farmer shows only the labels and the code; the milk is not read until O.K. is pressed.
void frmFarmerPassBook::showFarmer(qint64 accountId)
{
    // Another farmer: nothing of the one shown before stays.
    clearStatement();
    trapped([&] {
        const std::optional<passbook::Farmer> farmer =
            passbook::FarmerById(m_session.company(), accountId);
        if (!farmer)
            return;
        setFarmerLabels(*farmer);
        txtPartyCode->setText(farmer->code);
    });
}

// An empty Panel blanks every box, which is how clearStatement uses it.
void frmFarmerPassBook::showPanel(const passbook::Panel &p)
{
    txtAverageRate->setText(p.averageRate);
    txtTotal3->setText(p.stockSale);
    txtTotal4->setText(p.cashPayment);
    txtTotalReceipt->setText(p.cashReceipt);
    txtTotal6->setText(p.oldBalance);
    txtTotal5->setText(p.closingBalance);
    txtTotal1->setText(p.purchaseQty);
    txtTotal2->setText(p.purchaseAmount);
    txtTotal11->setText(p.saleQty);
    txtTotal12->setText(p.saleAmount);
}

void frmFarmerPassBook::showPassBook(const passbook::PassBook &book)
{
    fillTable(LV1, book.purchases.lines);
    fillTable(LV3, book.sales.lines);
    showPanel(book.panel);
}

passbook::PassBook frmFarmerPassBook::readWithProgress(const passbook::Farmer &farmer,
                                                       const QDate &from, const QDate &to,
                                                       bool detailed)
{
    // A period of one day shows no bar.
    const qint64 days = from.daysTo(to);
    if (days > 0) {
        // Both end days count: from the 1st to the 10th daysTo gives 9, and the range runs to 10.
        // The bar stands at 0 during the read and jumps to the end after it.
        ProgressBar1->setRange(0, int(days) + 1);
        ProgressBar1->setValue(0);
        ProgressBar1->show();
    }
    // The destructor hides the bar on every way out, also when the read throws, so a failed query
    // leaves no bar behind.
    struct Hide
    {
        QProgressBar *bar;
        ~Hide() { bar->hide(); }
    } hide{ProgressBar1};
    passbook::PassBook book =
        passbook::ReadPassBook(m_session.company(), farmer, from, to, detailed);
    ProgressBar1->setValue(ProgressBar1->maximum());
    return book;
}

void frmFarmerPassBook::cmdOK_Click()
{
    trapped([&] {
        const QString code = txtPartyCode->text();
        if (code.isEmpty()) {
            desktop::message(QStringLiteral("No Party Code Entered"), desktop::programTitle(),
                             platform::MsgIcon::Information);
            return;
        }
        // The lookup runs again from the typed text, so O.K. works whether or not a farmer was
        // picked from the list.
        const std::optional<passbook::Farmer> farmer =
            passbook::FindFarmerByCode(m_session.company(), code);
        clearStatement();
        if (!farmer) {
            setFarmerLabels({});
            desktop::message(QStringLiteral("No Party Found of this Code"));
            focusBox(txtPartyCode);
            return;
        }
        setFarmerLabels(*farmer);
        const QDate from = period().from->date(), to = period().to->date();
        // Equal dates pass and give a statement of one day. The labels are already set here, so a
        // refused period leaves the farmer's name above empty tables.
        if (from > to) {
            desktop::message(QStringLiteral("Starting Date Should be less than or equal to End "
                                            "Date"));
            return;
        }
        // m_book is assigned only after the whole read has succeeded. If the read throws, it stays
        // empty from the clearing above and no half-read statement can be printed.
        m_book = readWithProgress(*farmer, from, to, chkDetailed->isChecked());
        showPassBook(*m_book);
    });
}

void frmFarmerPassBook::cmdPrint_Click()
{
    if (!m_book || !m_book->hasMilk())
        return;
    trapped([&] {
        // The design is asked for once, so the rows written and the report opened belong to the
        // same one.
        const passbook::PassBookDesign design = passbook::ChosenPassBookDesign();
        // Rows that were not all written are never shown.
        if (!passbook::SendToPrinting(m_session.company(), *m_book, design))
            return;
        modVoucherModify::ShowReport(
            m_session.company(),
            design == passbook::PassBookDesign::External
                ? data::ExternalReport(QLatin1String(passbook::PassBookDesignFile))
                : data::ReportRequest{passbook::BuiltInPassBookNo});
    });
}

// Uses the same guard as the pass book print: without a statement, or with one that holds no milk,
// the button does nothing.
void frmFarmerPassBook::cmdPrintSlip_Click()
{
    if (!m_book || !m_book->hasMilk())
        return;
    trapped([&] {
        // The slip has no built-in design: without the file, the viewer's
        // "report design missing" before anything is written.
        modReportControl::FolderDesign(QLatin1String(passbook::DailySlipDesignFile))();
        if (!passbook::WriteDailySlip(m_session.company(), *m_book))
            return;
        modVoucherModify::ShowReport(m_session.company(), data::ExternalReport(QLatin1String(
                                                              passbook::DailySlipDesignFile)));
    });
}

// Finds the entry through the row's index in the purchase lines, so it serves LV1 alone. The index
// is checked against the list's size before it is used, and an id of 0 means the line has no
// single entry to open.
void frmFarmerPassBook::LV1_DblClick()
{
    if (!m_book || !LV1->currentItem())
        return;
    const int line = LV1->indexOfTopLevelItem(LV1->currentItem());
    if (line < 0 || line >= m_book->purchases.lines.size())
        return;
    // A summary line stands for many entries and opens none.
    const qint64 voucherId = m_book->purchases.lines.at(line).entryToOpen();
    if (voucherId == 0)
        return;
    trapped([&] { modVoucherModify::ModifyVoucher(m_session, voucherId); });
}

void frmFarmerPassBook::cmdClose_Click()
{
    // The choice is stored even when the settings cannot be written: the
    // screen still closes, after the box.
    trapped([&] {
        m_session.saveOptions(data::Options::passBookDirectPrint(chkDirectPrint->isChecked()));
    });
    // Stands outside trapped so that a failure in saving cannot skip it.
    close();
}
