/*
 * Reads the commission lines of a period into m_rows and shows them with their totals. FillList is
 * the one place that queries; the list's source only hands out parts of m_rows, so scrolling or
 * redrawing doesn't go back to the database. Loading, activation, typing a code and search() lead
 * to a query, and the print uses the same m_rows with the dates they were read for.
 */
#include "frmcommissionregister.h"

#include "data/captions.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/liststripes.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

frmCommissionRegister::frmCommissionRegister(data::Session &session, QWidget *parent)
    : ui::BookScreen(screens::frmCommissionRegister, QStringLiteral("Commission Book"), parent),
      m_session(session)
{
    // The widgets have to exist before Form_Load fills the period and runs the first query.
    buildAndLoad(&frmCommissionRegister::buildForm, &frmCommissionRegister::Form_Load);
    connect(this, &ui::Screen::activated, this, &frmCommissionRegister::Form_Activate);
}

QSize frmCommissionRegister::sizeHint() const
{
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

void frmCommissionRegister::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("COMMISSION BOOK"), 1.3);
    auto *lblPurchaseRegister = ui::make<QLabel>(this, "lblPurchaseRegister");
    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose End Date"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));

    // Every line of the period at once, without a page bar.
    ui::PagedList *bookList = makeList(ui::ListColumns(billing::CommissionBookColumns()));
    bookList->setPageBarVisible(false);
    QLayout *filtersAndTotals = makeFiltersAndTotals();

    ui::Column{
        ui::Row{title, lblPurchaseRegister, ui::Stretch{}, caption("From"), period.from,
                caption("To"), period.to, period.ok, cmdPrint, cmdClose},
        ui::Grow{bookList},
        filtersAndTotals,
    }
        .attachTo(this);

    connectForm();
    // Name and mobile have no such connection: FillList reads them along with the code whenever
    // something else starts a query.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmCommissionRegister::cmdOK_Click);
    // Done after each fill because new rows replace the striped ones.
    connect(bookList, &ui::PagedList::filled, this,
            [bookList] { modVoucherModify::StripeListView(bookList->view(), false); });
    setSource(bookSource());
    setFirstBox(period.from);
    setPlacement(QPoint(0, 1));
}

// The filter boxes over their captions and above their regional captions,
// then the totals.
QLayout *frmCommissionRegister::makeFiltersAndTotals()
{
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    auto *lblCode = ui::make<QLabel>(this, "lblCode");
    auto *lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    auto *lblMobile = ui::make<QLabel>(this, "lblMobile");
    txtQty = ui::FigureBox(this, "txtQty");
    auto *txtV1 = ui::FigureBox(this, "txtV1");
    auto *txtV2 = ui::FigureBox(this, "txtV2");
    txtSubtotal = ui::FigureBox(this, "txtSubtotal");
    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    const auto under = [&caption](const char *text, QWidget *box, QWidget *below = nullptr) {
        // A box with no label below it gets a stretch in that place, so it stays up beside its
        // caption. "Total Ltrs" is such a case, while "Party Code" has lblCode beneath it.
        return ui::Column{caption(text), box, below ? ui::LayoutItem(below) : ui::Stretch{}};
    };
    return ui::Row{under("Party Code", txtSearch, lblCode),
                   under("Farmer Name", txtSearch1, lblFarmerName),
                   under("Mobile", txtSearch2, lblMobile),
                   ui::Stretch{},
                   under("Total Ltrs", txtQty),
                   under("Average Fat %", txtV1),
                   under("Total Fat Kg", txtV2),
                   under("Subtotal", txtSubtotal)}
        .layout();
}

ui::BookSource frmCommissionRegister::bookSource()
{
    // The lines are read once per query; the list shows them.
    return {{[this] { return qint64(m_rows.size()); },
             [this](qint64 offset, qint64 limit) {
                 QList<ui::ListRow> rows;
                 // mid stops at the end of the rows: with 45 of them, offset 40 and limit 20 give
                 // the last 5, and an offset past the end gives none.
                 for (const billing::CommissionBookRow &row : m_rows.mid(offset, limit))
                     rows << ui::RowOf(billing::CommissionBookColumns(), row.voucherId, row);
                 return rows;
             }},
            {},
            true,
            [this] { print(); },
            [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); }};
}

void frmCommissionRegister::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseRegister", "OT2", 3},
                                     {"lblCode", "Code"},
                                     {"lblFarmerName", "FarmerName"},
                                     {"lblMobile", "Mobile"}});
    m_session.openCompany();
    // Has to come before FillList, which takes its dates from these pickers.
    initPeriod();
    // Set before the first query, so that if it fails the next activation tries again.
    m_loaded = true;
    FillList();
}

void frmCommissionRegister::Form_Activate()
{
    // An activation that arrives before Form_Load has opened the company and set the period is
    // passed over.
    if (m_loaded)
        trapped([this] { FillList(); });
}

void frmCommissionRegister::search()
{
    trapped([this] { FillList(); });
}

void frmCommissionRegister::FillList()
{
    m_rows.clear();
    list()->ShowAll(); // a failing read leaves the list empty
    // Both dates are read once and used for the query and for m_listedFrom and m_listedTo, so the
    // print heading can't differ from the period that was queried.
    const QDate from = period().from->date();
    const QDate to = period().to->date();
    QList<billing::CommissionBookRow> rows = billing::ReadCommissionBook(
        m_session.company(), {from, to, txtSearch->text(), txtSearch1->text(), txtSearch2->text()});
    // Worked out before the rows are moved into m_rows, because the local list must not be relied
    // on after the move.
    const billing::CommissionBookTotals totals = billing::CommissionBookTotalsOf(rows);
    txtQty->setText(totals.litres);
    txtSubtotal->setText(totals.commission);
    // Replaced only after the read and the totals have succeeded. The source reads m_rows, so the
    // ShowAll below must follow this line for the new rows to appear.
    m_rows = std::move(rows);
    m_listedFrom = from;
    m_listedTo = to;
    list()->ShowAll();
}

// Prints from m_rows and the remembered dates, not from the pickers: if the clerk has moved the
// dates without a new query, the heading still fits the rows. When FillCommissionBookPrint returns
// false no report is opened.
void frmCommissionRegister::print()
{
    // The heading states the period the listed rows were queried for.
    if (billing::FillCommissionBookPrint(m_session.company(), m_rows,
                                         billing::CommissionBookHeading(m_listedFrom, m_listedTo)))
        modVoucherModify::ShowReport(m_session.company(), {billing::CommissionBookReportNo});
}
