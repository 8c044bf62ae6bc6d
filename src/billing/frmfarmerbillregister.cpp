/*
 * Shows the stored bills of a period page by page, filtered by code, account name and bill number.
 * takeSearch fixes the dates and filters in m_listed, and the count, the pages and the print's
 * period all come from that copy, so they agree even if a picker is moved afterwards. Each fill
 * collects its bills in m_shown, from which the totals are added up; they cover the bills in the
 * list, not all that were found.
 */
#include "frmfarmerbillregister.h"

#include "data/captions.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/forms.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// With 45 bills found there are three pages, the last one with 5.
constexpr int BillBookPageSize = 20;

using Column = data::LineColumn<billing::BillHeader>;
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;

// The list's columns and their print slots.
const QList<Column> &columns()
{
    using Row = billing::BillHeader;
    // Built at the first call and shared from then on by the list, its rows and the print.
    // VoucherID and To name no print slot. Slot T4 is also how buildForm finds the column to
    // stretch, so it can't be renamed here alone. The amount is written by ExactSum, as the total
    // is, so both are formatted alike.
    static const QList<Column> table = {
        {"VoucherID", 75, L, [](const Row &r) { return QString::number(r.voucherId); }},
        {"Date", 85, L, [](const Row &r) { return r.date.toString(QStringLiteral("dd-MM-yyyy")); },
         "t1"},
        {"Bill No.", 60, L, [](const Row &r) { return r.vchNo; }, "T2"},
        {"Code", 50, L, [](const Row &r) { return r.partyCode; }, "T3"},
        {"Farmer", 180, L, [](const Row &r) { return r.accountName; }, "T4"},
        {"Mobile", 95, L, [](const Row &r) { return r.mobile; }, "T5"},
        {"From", 85, L, [](const Row &r) { return r.fromText; }, "T6"},
        {"To", 85, L, [](const Row &r) { return r.toText; }},
        {"Qty", 75, R, [](const Row &r) { return numbers::formatFixed(r.litres, 2); }, "N2"},
        {"Fat Kg", 65, R, [](const Row &r) { return numbers::formatFixed(r.fatKg, 2); }, "N3"},
        {"Amount", 90, R, [](const Row &r) { return numbers::ExactSum::of(r.amount).text(); },
         "N4"},
    };
    return table;
}

} // namespace

frmFarmerBillRegister::frmFarmerBillRegister(data::Session &session, QWidget *parent)
    : ui::BookScreen(screens::frmFarmerBillRegister, QStringLiteral("Bill Book"), parent),
      m_session(session)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmFarmerBillRegister::buildForm, &frmFarmerBillRegister::Form_Load);
    // Form_Load runs no query itself; the list is first filled when the screen is activated, and
    // again at each later activation.
    connect(this, &ui::Screen::activated, this, &frmFarmerBillRegister::cmdOK_Click);
}

void frmFarmerBillRegister::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseBook", "FarmerBillRegister", 6}});
    m_session.openCompany();
    initPeriod();
}

void frmFarmerBillRegister::buildForm()
{
    QHBoxLayout *titles = ui::TitleRow(this, QStringLiteral("BILL BOOK"), "lblPurchaseBook");
    // Made before the search bar, which places these pickers and their O.K. button among its own
    // boxes.
    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose End Date"));
    QGridLayout *search = makeSearchBar(period);

    ui::PagedList *bookList = makeList(ui::ListColumns(columns()), BillBookPageSize);
    // Every column stays in view, the Amount last of them: the farmer's
    // name takes what the others leave of the list's width.
    bookList->view()->header()->setSectionResizeMode(data::ColumnOfSlot(columns(), "T4"),
                                                     QHeaderView::Stretch);

    txtQty = makeTotal("txtQty", false);
    txtFatKg = makeTotal("txtFatKg", false);
    txtBalance = makeTotal("txtBalance", false);
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    layOutBook(titles, search, {cmdPrint, cmdClose},
               {{QStringLiteral("Total Qty"), txtQty},
                {QStringLiteral("Total Fat Kg"), txtFatKg},
                {QStringLiteral("Total Amount"), txtBalance}});

    // A change in any of the three boxes starts a query, so typing a four-letter code runs four.
    // makeSearchBar has to have created the boxes by now.
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, &frmFarmerBillRegister::cmdOK_Click);
    connectForm();
    setSource(bookSource());
    setFirstBox(txtSearch);
}

// The period and the search boxes, each under its caption.
QGridLayout *frmFarmerBillRegister::makeSearchBar(const ui::PeriodPickers &period)
{
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    return ui::CaptionedRow(this,
                            {{QStringLiteral("From"), period.from},
                             {QStringLiteral("To"), period.to},
                             {QStringLiteral("Code"), txtSearch},
                             {QStringLiteral("Account Name"), txtSearch1},
                             {QStringLiteral("Bill No."), txtSearch2},
                             {QString(), period.ok},
                             {QString(), makeFastSearch(QStringLiteral("Enable &Fast Search"))}},
                            3);
}

ui::BookSource frmFarmerBillRegister::bookSource()
{
    // Every fill (a query, a page link, PageDown) asks the count first, then
    // its rows; the totals follow the rows now in the list.
    return {{[this] {
                 // The count opens a fill, so the bills of the last one are dropped here. Without
                 // this, turning from page 1 to page 2 would add the second 20 bills to the first
                 // 20 in the totals. If the count then fails, the totals already stand at zero.
                 m_shown.clear();
                 ShowTotals();
                 return billing::CountBills(m_session.company(), m_listed);
             },
             [this](qint64 offset, qint64 limit) {
                 QList<ui::ListRow> rows;
                 const QList<billing::BillHeader> page =
                     billing::BillPage(m_session.company(), m_listed, offset, limit);
                 // Added rather than assigned, so a fill that asks for its rows in several parts
                 // still ends with totals over all of them.
                 m_shown += page;
                 ShowTotals();
                 for (const billing::BillHeader &row : page)
                     rows << ui::RowOf(columns(), row.voucherId, row, row.amount);
                 return rows;
             }},
            {},
            true,
            [this] { print(); },
            [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); }};
}

QSize frmFarmerBillRegister::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

void frmFarmerBillRegister::takeSearch()
{
    // The three texts go in as code, account name and bill number; being of one type, they could
    // be swapped without the compiler objecting.
    m_listed = {period().from->date(), period().to->date(), txtSearch->text(), txtSearch1->text(),
                txtSearch2->text()};
}

void frmFarmerBillRegister::ShowTotals()
{
    // Litres and fat are added unrounded and rounded once for display, so a total can differ from
    // the sum of the figures shown: two bills of 10.004 litres show as 10.00 each but total 20.01.
    // The amount goes through ExactSum instead of a double, where adding 0.1 ten times doesn't
    // give exactly 1.
    double litres = 0, fatKg = 0;
    numbers::ExactSum amount;
    for (const billing::BillHeader &row : std::as_const(m_shown)) {
        litres += row.litres;
        fatKg += row.fatKg;
        amount.add(row.amount);
    }
    txtQty->setText(numbers::formatFixed(litres, 2));
    txtFatKg->setText(numbers::formatFixed(fatKg, 2));
    txtBalance->setText(amount.text());
}

void frmFarmerBillRegister::print()
{
    // Takes the rows the list holds, so with 45 bills found and the first page shown, 20 are
    // printed. The period is the one queried, from m_listed. The print rows have to be written
    // before ShowReport opens the report on them.
    billing::FillBillBookPrint(m_session.company(), ui::PrintRowsOf(columns(), list()->shownRows()),
                               m_listed.from, m_listed.to);
    modVoucherModify::ShowReport(m_session.company(), {billing::BillBookReportNo});
}
