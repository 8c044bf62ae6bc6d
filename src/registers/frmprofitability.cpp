/*
 * Shows the milk trade's profit or loss for a period in four lists and prints them. O.K. empties
 * the lists and reads the balances and the milk lines as two separate jobs, in parallel where the
 * database allows it. Each job brings back either its lists or its exception, and the window then
 * fills or reports each one by itself. Printing takes the texts from the lists and the period from
 * the last O.K., so the two belong together.
 */
#include "frmprofitability.h"

#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "data/session.h"
#include "ui/background.h"
#include "ui/layouting.h"
#include "ui/showreport.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <exception>
#include <future>
#include <optional>

namespace {

void fill(QTreeWidget *list, const registers::ReportRows &rows)
{
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : rows)
        items << ui::ListItem(list, row);
    list->addTopLevelItems(items);
}

// Reads the rows back from the widget, so a print carries the same texts as the screen.
registers::ReportRows shownRows(const QTreeWidget *list)
{
    registers::ReportRows rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->topLevelItem(i)->text(c);
        rows << texts;
    }
    return rows;
}

// What the two reads of the lists gave: each one's lists, or its failure.
struct ListReads
{
    // After readLists() each job has either its value or its exception set. If the background run
    // fails before that, all four stay empty and cmdOK_Click() fills nothing.
    std::optional<registers::ReportRows> balances;
    std::optional<registers::MilkLists> milk;
    std::exception_ptr balancesFailed, milkFailed;
};

// The milk lines are read once for the three lists that show them; the
// balances stand on their own, so one failing read leaves the other's
// lists standing. Over a year each read is a walk of its own table: the
// milk lines are read on a connection of their own meanwhile.
ListReads readLists(const platform::Database &db, const ui::Progress &progress, const QDate &from,
                    const QDate &to)
{
    ListReads reads;
    std::future<registers::MilkLists> ahead;
    // A second connection needs a file to open, and it would not see changes that an open
    // transaction has yet to commit. In either case the future stays invalid and the milk lines
    // are read on db, after the balances.
    if (!db.path().isEmpty() && db.transactionDepth() == 0) {
        // The path and dates are captured by value, so the other thread shares nothing with this
        // one and uses only its own read-only connection.
        ahead = std::async(std::launch::async, [path = db.path(), from, to] {
            platform::Database own =
                platform::Database::open(path, platform::Database::Mode::ReadOnly);
            registers::MilkLists lists = registers::ReadMilkLists(own, from, to);
            own.close();
            return lists;
        });
    }
    // Caught here so that a failure of the balances does not skip collecting the milk lists below.
    try {
        reads.balances = registers::FillBalances(db, from, to);
    } catch (...) {
        reads.balancesFailed = std::current_exception();
    }
    progress(50);
    try {
        // get() waits for the other thread and throws again whatever was thrown there, so both
        // ways of reading fail into the same catch.
        reads.milk = ahead.valid() ? ahead.get() : registers::ReadMilkLists(db, from, to);
    } catch (...) {
        reads.milkFailed = std::current_exception();
    }
    progress(100);
    return reads;
}

QTreeWidget *sideList(QWidget *parent, const char *name)
{
    return ui::RowList(parent, name, {QStringLiteral("Particulars"), QStringLiteral("Value")},
                       {170, 90}, {1});
}

} // namespace

frmProfitability::frmProfitability(data::Session &session, QWidget *parent)
    : ui::PeriodScreen(session, screens::frmProfitability, QStringLiteral("PROFITABILITY REPORT"),
                       parent)
{
    setPlacement(QPoint(2, 2));
    setOpeningSize(QSize(1000, 560));
    buildAndLoad(&frmProfitability::buildForm, &frmProfitability::Form_Load);
}

void frmProfitability::buildForm()
{
    const Titles heading = makeHeading({"lblPurchaseBook", "Profitability", 3});
    const ui::PeriodPickers &period =
        makePeriod(QStringLiteral("Click to Choose End Date"),
                   QStringLiteral("Click to Choose End Date"), QStringLiteral("O.K."));
    auto *cmdPrint = makePrint();
    auto *cmdClose = makeClose();
    lv14 = ui::RowList(this, "lv14",
                       {QStringLiteral("Milk Type"), QStringLiteral("Shift"),
                        QStringLiteral("Prch Ltrs."), QStringLiteral("Prch Value."),
                        QStringLiteral("Sale Ltrs."), QStringLiteral("Sale Value"),
                        QStringLiteral("Profit / Loss")},
                       {110, 100, 120, 130, 120, 130, 130}, {2, 3, 4, 5, 6});
    lv15 = sideList(this, "lv15");
    lv16 = sideList(this, "lv16");
    lv17 = sideList(this, "lv17");

    // The position of the rows counts: the heading is item 0, the milk table 1 and the side lists
    // 2, the index the stretch below is set for.
    const ui::Column form{
        ui::Row{heading.title, heading.regional, ui::Stretch{},
                new QLabel(QStringLiteral("From"), this), period.from,
                new QLabel(QStringLiteral("To"), this), period.to, period.ok, cmdPrint, cmdClose},
        ui::Grow{lv14, 3},
        ui::Row{lv15, lv16, lv17},
    };
    // The side lists take two parts of the height to the milk table's three.
    static_cast<QBoxLayout *>(form.layout())->setStretch(2, 2);
    form.attachTo(this);
    ui::ConnectHandlers(this);
    setFirstBox(period.from);
}

void frmProfitability::Form_Load()
{
    loadPeriod();
    cmdOK_Click();
}

void frmProfitability::cmdOK_Click()
{
    const QDate from = period().from->date(), to = period().to->date();
    // Kept for the print, which must state the period of the lists even when the date boxes have
    // been changed since.
    m_from = from;
    m_to = to;
    // Emptied before reading, so that a failed read leaves a blank list and not the figures of an
    // earlier period.
    for (QTreeWidget *list : {lv14, lv15, lv16, lv17})
        list->clear();
    ListReads reads;
    trapped([&] {
        ui::ReadInBackground(QStringLiteral("Working out the profitability ..."),
                             m_session.company(),
                             [&](const platform::Database &db, const ui::Progress &progress) {
                                 reads = readLists(db, progress, from, to);
                             });
    });
    // Each result has its own trapped(), so an error in the balances is dealt with here and the
    // milk lists below are still filled.
    trapped([&] {
        if (reads.balancesFailed)
            std::rethrow_exception(reads.balancesFailed);
        if (reads.balances)
            fill(lv16, *reads.balances);
    });
    trapped([&] {
        if (reads.milkFailed)
            std::rethrow_exception(reads.milkFailed);
        if (!reads.milk)
            return;
        fill(lv14, reads.milk->milk);
        fill(lv15, reads.milk->statistics);
        fill(lv17, reads.milk->trading);
    });
}

registers::ProfitabilityLists frmProfitability::lists() const
{
    // Filled by position, so the order must follow the fields of ProfitabilityLists.
    return {shownRows(lv14), shownRows(lv15), shownRows(lv16), shownRows(lv17)};
}

void frmProfitability::cmdPrint_Click()
{
    // An empty milk table, as after a failed milk read, prints nothing, even when lv16 has rows.
    if (lv14->topLevelItemCount() == 0)
        return;
    trapped([&] {
        if (!dbModule::OpenCompanyListDb())
            return;
        registers::FillProfitabilityPrint(dbModule::CompanyListDatabase(), m_session.company(),
                                          lists(), m_from, m_to);
        modVoucherModify::ShowReport(m_session.company(), data::ExternalReport(QLatin1String(
                                                              registers::ProfitabilityDesign)));
    });
}
