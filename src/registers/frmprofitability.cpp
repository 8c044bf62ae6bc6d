#include "frmprofitability.h"

#include "data/dbmodule.h"
#include "data/reports.h"
#include "ui/background.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"
#include "ui/showreport.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <future>
#include <optional>

namespace {

void fill(QTreeWidget *list, const registers::ReportRows &rows)
{
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : rows) {
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < row.size(); ++c) {
            if (list->headerItem()->textAlignment(c) & Qt::AlignRight)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        items << item;
    }
    list->addTopLevelItems(items);
}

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

QTreeWidget *sideList(QWidget *parent, const char *name)
{
    return ui::RowList(parent, name, {QStringLiteral("Particulars"), QStringLiteral("Value")},
                       {170, 90}, {1});
}

} // namespace

frmProfitability::frmProfitability(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmProfitability, QStringLiteral("PROFITABILITY REPORT"), parent),
      m_session(session)
{
    setPlacement(QPoint(2, 2));
    buildAndLoad(&frmProfitability::buildForm, &frmProfitability::Form_Load);
}

void frmProfitability::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("PROFITABILITY REPORT"), 1.3, "Label11");
    auto *regional = ui::make<QLabel>(this, "lblPurchaseBook");
    m_period = ui::MakePeriodPickers(this, QStringLiteral("Click to Choose End Date"),
                                     QStringLiteral("O.K."));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(cmdClose);

    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(regional);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(m_period.from);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(m_period.to);
    top->addWidget(m_period.ok);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);

    lv14 = ui::RowList(this, "lv14",
                       {QStringLiteral("Milk Type"), QStringLiteral("Shift"),
                        QStringLiteral("Prch Ltrs."), QStringLiteral("Prch Value."),
                        QStringLiteral("Sale Ltrs."), QStringLiteral("Sale Value"),
                        QStringLiteral("Profit / Loss")},
                       {110, 100, 120, 130, 120, 130, 130}, {2, 3, 4, 5, 6});
    lv15 = sideList(this, "lv15");
    lv16 = sideList(this, "lv16");
    lv17 = sideList(this, "lv17");
    auto *sides = new QHBoxLayout;
    for (QTreeWidget *list : {lv15, lv16, lv17})
        sides->addWidget(list);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lv14, 3);
    layout->addLayout(sides, 2);
    ui::ConnectHandlers(this);
    setFirstBox(m_period.from);
}

void frmProfitability::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseBook", "Profitability", 3}});
    m_session.openCompany();
    m_period.from->setDate(modVoucherModify::InitDatePicker(*m_period.from));
    m_period.to->setDate(modVoucherModify::InitDatePicker(*m_period.to));
    cmdOK_Click();
}

QSize frmProfitability::sizeHint() const
{
    return QSize(1000, 560).expandedTo(ui::Screen::sizeHint());
}

void frmProfitability::cmdOK_Click()
{
    const QDate from = m_period.from->date(), to = m_period.to->date();
    m_from = from;
    m_to = to;
    for (QTreeWidget *list : {lv14, lv15, lv16, lv17})
        list->clear();
    // The milk lines are read once for the three lists that show them; the
    // balances stand on their own, so one failing read leaves the other's
    // lists standing. Over a year each read is a walk of its own table: both
    // run behind the bar, the milk lines on a connection of their own
    // meanwhile.
    std::optional<registers::ReportRows> balances;
    std::optional<registers::MilkLists> milk;
    std::exception_ptr balancesFailed, milkFailed;
    trapped([&] {
        ui::ReadInBackground(
            QStringLiteral("Working out the profitability ..."), m_session.company(),
            [&](const platform::Database &db, const ui::Progress &progress) {
                std::future<registers::MilkLists> ahead;
                if (!db.path().isEmpty() && db.transactionDepth() == 0) {
                    ahead = std::async(std::launch::async, [path = db.path(), from, to] {
                        platform::Database own =
                            platform::Database::open(path, platform::Database::Mode::ReadOnly);
                        registers::MilkLists lists = registers::ReadMilkLists(own, from, to);
                        own.close();
                        return lists;
                    });
                }
                try {
                    balances = registers::FillBalances(db, from, to);
                } catch (...) {
                    balancesFailed = std::current_exception();
                }
                progress(50);
                try {
                    milk = ahead.valid() ? ahead.get() : registers::ReadMilkLists(db, from, to);
                } catch (...) {
                    milkFailed = std::current_exception();
                }
                progress(100);
            });
    });
    trapped([&] {
        if (balancesFailed)
            std::rethrow_exception(balancesFailed);
        if (balances)
            fill(lv16, *balances);
    });
    trapped([&] {
        if (milkFailed)
            std::rethrow_exception(milkFailed);
        if (!milk)
            return;
        fill(lv14, milk->milk);
        fill(lv15, milk->statistics);
        fill(lv17, milk->trading);
    });
}

registers::ProfitabilityLists frmProfitability::lists() const
{
    return {shownRows(lv14), shownRows(lv15), shownRows(lv16), shownRows(lv17)};
}

void frmProfitability::cmdPrint_Click()
{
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
