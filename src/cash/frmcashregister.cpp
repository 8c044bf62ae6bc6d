#include "frmcashregister.h"

#include "data/rights.h"
#include "data/session.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int RegisterPageSize = 20;

using Column = data::LineColumn<cash::RegisterRow>;
constexpr Qt::Alignment L = Qt::AlignLeft;

// The list's columns and their print slots; the id column is hidden.
const QList<Column> &columns()
{
    static const QList<Column> table = {
        {"VoucherID", 0, L,
         [](const cash::RegisterRow &r) { return QString::number(r.voucherId); }},
        {"Date", 100, L, [](const cash::RegisterRow &r) { return r.date; }, "t1"},
        {"Code", 80, L, [](const cash::RegisterRow &r) { return r.code; }, "T2"},
        {"Customer ", 200, L, [](const cash::RegisterRow &r) { return r.name; }, "T3"},
        {"Narration", 320, L, [](const cash::RegisterRow &r) { return r.narration; }, "T4"},
        {"Amount", 110, Qt::AlignRight,
         [](const cash::RegisterRow &r) { return numbers::formatFixed(r.amount, 2); }, "N2"},
    };
    return table;
}

} // namespace

frmCashRegister::frmCashRegister(data::Session &session, cash::Kind kind, QWidget *parent)
    : ui::BookScreen(cash::ProfileOf(kind).book.screenName,
                     QLatin1String(cash::ProfileOf(kind).book.title), parent),
      m_session(session), m_profile(cash::ProfileOf(kind).book)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmCashRegister::buildForm, &frmCashRegister::Form_Load);
    // The list is filled each time the window becomes active: when it
    // opens, and when the clerk comes back from an entry opened from it.
    connect(this, &ui::Screen::activated, this, &frmCashRegister::cmdOK_Click);
}

void frmCashRegister::buildForm()
{
    QHBoxLayout *titles =
        ui::TitleRow(this, QLatin1String(m_profile.title), m_profile.regionalLabel);

    ui::PagedList *bookList = makeList(ui::ListColumns(columns()), RegisterPageSize);
    bookList->setPageCaption(QLatin1String(m_profile.pageCaption));
    bookList->view()->header()->setSectionResizeMode(data::ColumnOfSlot(columns(), "T4"),
                                                     QHeaderView::Stretch);

    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose Date"));
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch = ui::SearchBox(this, "txtSearch");
    QGridLayout *search =
        ui::CaptionedRow(this,
                         {{QStringLiteral("From"), period.from},
                          {QStringLiteral("To"), period.to},
                          {QStringLiteral("Code"), txtSearch1},
                          {QStringLiteral("Account Name"), txtSearch},
                          {QString(), period.ok},
                          {QString(), makeFastSearch(QStringLiteral("&Fast Search"))},
                          {QString(), makeSelectAll()}},
                         3);

    txtBalance = makeTotal("txtBalance");
    QPushButton *cmdBulkDelete = makeBulkDelete(
        [this] { return m_session.may(data::rights::PaymentReceipts, data::Action::Delete); });
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = makeCloseButton(QStringLiteral("Close"));
    layOutBook(titles, search, {cmdBulkDelete, cmdPrint, cmdClose},
               {{QStringLiteral("Total"), txtBalance}});

    // Every keystroke in a search box searches again.
    for (QLineEdit *box : {txtSearch, txtSearch1})
        connect(box, &QLineEdit::textChanged, this, &frmCashRegister::cmdOK_Click);
    connectForm();
    // Every fill (a query, a page link, PageDown) asks the count first, then
    // its rows; the total follows the rows now in the list, also those of
    // a fill that failed halfway.
    connect(bookList, &ui::PagedList::filled, this, &frmCashRegister::ShowTotal);
    setBookSource();
    setFirstBox(period.from);
}

// The book's rows: the count and a page of the search kept, the deletion of
// the ticked entries, the print of the rows shown, and an entry opened in its
// own screen.
void frmCashRegister::setBookSource()
{
    setSource(
        {{[this] { return cash::CountRegister(m_session.company(), m_listed); },
          [this](qint64 offset, qint64 limit) {
              QList<ui::ListRow> rows;
              for (const cash::RegisterRow &row :
                   cash::RegisterPage(m_session.company(), m_listed, offset, limit))
                  rows << ui::RowOf(columns(), row.voucherId, row, row.amount);
              return rows;
          }},
         [this](const QList<qint64> &ids) {
             return vouchers::EntriesDeletedText(
                 cash::DeleteEntries(m_session.company(), m_profile, ids));
         },
         true,
         [this] { print(); },
         [this](qint64 voucherId) { modVoucherModify::ModifyVoucher(m_session, voucherId); }});
}

void frmCashRegister::Form_Load()
{
    showDeleteByRight();
    ui::ApplyRegionalCaptions(this, {{m_profile.regionalLabel, m_profile.regionalKey, 3}});
    m_session.openCompany();
    initPeriod();
}

QSize frmCashRegister::sizeHint() const
{
    // 15210 by 8475 twips, bounded by the main window's area.
    return QSize(1014, 565).expandedTo(ui::Screen::sizeHint());
}

void frmCashRegister::takeSearch()
{
    // What is searched now is what a print heads its rows with.
    m_listed = {&m_profile, period().from->date(), period().to->date(), txtSearch1->text(),
                txtSearch->text()};
}

void frmCashRegister::ShowTotal()
{
    txtBalance->setText(numbers::ExactSum::sumOf(list()->shownRows(), &ui::ListRow::figure).text());
}

void frmCashRegister::print()
{
    cash::FillRegisterPrint(m_session.company(), m_profile,
                            ui::PrintRowsOf(columns(), list()->shownRows()), m_listed.from,
                            m_listed.to);
    modVoucherModify::ShowReport(m_session.company(), {cash::RegisterReportNo});
}
