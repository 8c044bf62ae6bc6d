#include "salebookform.h"

#include "data/captions.h"
#include "data/rights.h"
#include "data/vouchers.h"

#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int BookPageSize = 20;

using Column = data::LineColumn<stock::BookRow>;
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;

// The list's columns and their print slots.
const QList<Column> &columns()
{
    using Row = stock::BookRow;
    static const QList<Column> table = {
        {"VoucherID", 75, L, [](const Row &r) { return QString::number(r.voucherId); }},
        {"Date", 90, L, [](const Row &r) { return r.date; }, "t1"},
        {"M/E", 40, L, [](const Row &r) { return r.shiftLetter; }, "T2"},
        {"Code", 60, L, [](const Row &r) { return r.code; }, "T3"},
        {"Farmer", 180, L, [](const Row &r) { return r.farmer; }, "T4"},
        {"Item ", 150, L, [](const Row &r) { return r.item; }, "T5"},
        {"Remarks", 150, L, [](const Row &r) { return r.remarks; }, "T6"},
        {"Qty", 70, R, [](const Row &r) { return r.qty; }, "N2"},
        {"Rate", 70, R, [](const Row &r) { return r.rate; }, "N3"},
        {"Amount", 90, R, [](const Row &r) { return r.amount; }, "N4"},
    };
    return table;
}

} // namespace

frmBookRegister::frmBookRegister(data::Session &session, const stock::BookProfile *profile,
                                 QWidget *parent)
    : ui::BookScreen(profile->screenName, QLatin1String(profile->title), parent),
      m_session(session), m_profile(*profile)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmBookRegister::buildForm, &frmBookRegister::Form_Load);
    // The list is filled each time the window becomes active: when it
    // opens, and when the clerk comes back from an entry opened from it.
    connect(this, &ui::Screen::activated, this, &frmBookRegister::cmdOK_Click);
}

void frmBookRegister::buildForm()
{
    QHBoxLayout *titles =
        ui::TitleRow(this, QLatin1String(m_profile.title), m_profile.regionalLabel);

    ui::PagedList *bookList = makeList(ui::ListColumns(columns()), BookPageSize);
    bookList->view()->header()->setSectionResizeMode(data::ColumnOfSlot(columns(), "T4"),
                                                     QHeaderView::Stretch);

    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose End Date"));
    cboShift = ui::make<QComboBox>(this, "cboShift");
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    QGridLayout *search =
        ui::CaptionedRow(this,
                         {{QStringLiteral("From"), period.from},
                          {QStringLiteral("To"), period.to},
                          {QStringLiteral("Shift"), cboShift},
                          {QStringLiteral("Code"), txtSearch},
                          {QStringLiteral("Account Name"), txtSearch1},
                          {QStringLiteral("Item"), txtSearch2},
                          {QString(), period.ok},
                          {QString(), makeFastSearch(QStringLiteral("Enable &Fast Search"))},
                          {QString(), makeSelectAll()}},
                         4);

    txtQty = makeTotal("txtQty");
    txtBalance = makeTotal("txtBalance");
    QPushButton *cmdBulkDelete = makeBulkDelete([this] { return mayDelete(); });
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    layOutBook(
        titles, search, {cmdBulkDelete, cmdPrint, cmdClose},
        {{QStringLiteral("Total Qty"), txtQty}, {QStringLiteral("Total Amount"), txtBalance}});

    connectForm();
    // Every fill (a query, a page link, PageDown) asks the count first, then
    // its rows; the totals follow the rows now in the list, the amounts
    // added exactly.
    setBookSource();
    setFirstBox(period.from);
}

// The book's rows: the count and a page of the search kept, the deletion of
// the ticked entries, the print of the rows shown, and an entry opened in its
// own screen.
void frmBookRegister::setBookSource()
{
    setSource(
        {{[this] {
              m_shownQty = 0;
              m_shownAmount = {};
              txtBalance->setText(QStringLiteral("0"));
              return stock::CountBook(m_session.company(), m_listed);
          },
          [this](qint64 offset, qint64 limit) {
              QList<ui::ListRow> rows;
              for (const stock::BookRow &row :
                   stock::BookPage(m_session.company(), m_listed, offset, limit)) {
                  m_shownQty += row.qtyValue;
                  m_shownAmount.add(row.amountValue);
                  rows << ui::RowOf(columns(), row.voucherId, row, row.amountValue);
              }
              ShowTotals();
              return rows;
          }},
         [this](const QList<qint64> &ids) {
             return vouchers::EntriesDeletedText(
                 stock::DeleteBookEntries(m_session.company(), m_profile, ids));
         },
         true,
         [this] { print(); },
         [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); }});
}

void frmBookRegister::Form_Load()
{
    showDeleteByRight();
    ui::ApplyRegionalCaptions(
        this, {{m_profile.regionalLabel, m_profile.regionalKey, m_profile.regionalStep}});
    // The texts are for the eye; the filter goes by the entry's position.
    cboShift->addItems(data::ShiftCaptions(true));
    cboShift->setCurrentIndex(0);
    m_session.openCompany();
    initPeriod();
    // Every change of the shift or of a search box searches again; the
    // dates wait for O.K.
    connect(cboShift, &QComboBox::currentIndexChanged, this, &frmBookRegister::cmdOK_Click);
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, &frmBookRegister::cmdOK_Click);
}

QSize frmBookRegister::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

bool frmBookRegister::mayDelete() const
{
    return m_session.may(&m_profile == &stock::SaleBook ? data::rights::StockSale
                                                        : data::rights::StockPurchase,
                         data::Action::Delete);
}

void frmBookRegister::takeSearch()
{
    // What is searched now is what a print heads its rows with.
    m_listed = {&m_profile,          period().from->date(),
                period().to->date(), modVoucherModify::ShiftKey(cboShift->currentIndex(), true),
                txtSearch->text(),   txtSearch1->text(),
                txtSearch2->text()};
}

void frmBookRegister::ShowTotals()
{
    txtQty->setText(stock::TwoDecimals(m_shownQty));
    txtBalance->setText(m_shownAmount.text());
}

void frmBookRegister::print()
{
    std::optional<data::ReportRequest> report = stock::FillBookPrint(
        m_session.company(), m_profile, ui::PrintRowsOf(columns(), list()->shownRows()),
        m_listed.from, m_listed.to);
    if (!report)
        return;
    // Design 617 is the bill book's: its window says which book it shows.
    report->title = windowTitle();
    modVoucherModify::ShowReport(m_session.company(), *report);
}
