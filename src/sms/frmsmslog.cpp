/*
 * Shows the SMS log as a read-only grid, filtered by a range of days and three search texts. The
 * constructor builds the widgets and then loads the log once; after that cmdOK_Click loads it
 * again with whatever the filter boxes hold at that moment. Each load empties the grid, reads the
 * matching entries from the SMS database and writes them out row by row. The column order is fixed
 * by PrepareGrid, and LoadLog must fill the cells in the same order.
 */
#include "frmsmslog.h"

#include "smslog.h"

#include "data/dbmodule.h"
#include "data/screennames.h"
#include "ui/buttons.h"
#include "ui/datebox.h"
#include "ui/datepickers.h"
#include "ui/forms.h"
#include "ui/layouting.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new ui::DateBox(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDate(modVoucherModify::InitDatePicker(*picker));
    return picker;
}

// The log's rows, read and never edited.
QTableWidget *logTable(QWidget *parent)
{
    auto *table = ui::make<QTableWidget>(parent, "Grid");
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setMinimumSize(760, 360);
    return table;
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Leaves out the editable flag, so the item itself refuses edits besides the table's own
    // NoEditTriggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

frmSMSLog::frmSMSLog(QWidget *parent)
    : ui::Screen(screens::frmSMSLog, QStringLiteral("SMS LOG"), parent)
{
    buildForm();
    trapped([this] { Form_Load(); });
}

void frmSMSLog::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("SMS LOG"), 1.4, "lblTitle");

    dtpFromDate = datePicker(this, "dtpFromDate");
    dtpToDate = datePicker(this, "dtpToDate");
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    auto *cmdOK = ui::NamedButton(this, "cmdOK", QStringLiteral("&OK"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    // The log has no printed form.
    cmdPrint->setEnabled(false);
    auto *cmdClose = makeCloseButton();

    const auto caption = [this](const char *text) { return new QLabel(QLatin1String(text), this); };
    const ui::Grid filters{
        {caption("From"), dtpFromDate, caption("To"), dtpToDate},
        {caption("Send To"), txtSearch, caption("SMS Content"), txtSearch1, caption("Result"),
         txtSearch2, nullptr, ui::Row{cmdOK, cmdPrint, cmdClose}},
    };
    // Column 6 is the empty cell (nullptr) of the second row. Giving it the spare width keeps the
    // filter boxes compact and pushes the buttons in column 7 to the right edge.
    static_cast<QGridLayout *>(filters.layout())->setColumnStretch(6, 1);
    Grid = logTable(this);
    PrepareGrid();
    ui::Column{title, filters, ui::Grow{Grid}}.attachTo(this);

    // Comes last, when all the named widgets exist; cmdOK_Click has no connect of its own here.
    ui::ConnectHandlers(this);
}

void frmSMSLog::PrepareGrid()
{
    // clear() removes the items and headings but keeps the table's dimensions, so the rows are
    // dropped separately and the headings set again below.
    Grid->clear();
    Grid->setRowCount(0);
    const QStringList headings = {QStringLiteral("Date"), QStringLiteral("Time"),
                                  QStringLiteral("Send To"), QStringLiteral("SMS Content"),
                                  QStringLiteral("Result")};
    Grid->setColumnCount(static_cast<int>(headings.size()));
    Grid->setHorizontalHeaderLabels(headings);
    QHeaderView *header = Grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The message text takes the width the other columns leave, which is why column 3 gets no
    // fixed width below.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    Grid->setColumnWidth(0, 100);
    Grid->setColumnWidth(1, 100);
    Grid->setColumnWidth(2, 140);
    Grid->setColumnWidth(4, 200);
}

void frmSMSLog::Form_Load()
{
    dbModule::OpenSmsDb(); // a failure has shown its box; the query then reports its own
    LoadLog();
}

void frmSMSLog::LoadLog()
{
    // Emptied before the query runs, so if the read throws, no rows of an earlier filter stay on
    // screen beside the new filter values.
    PrepareGrid();
    const QList<smslog::Entry> entries = smslog::Read(
        dbModule::SmsDatabase(), {dtpFromDate->date(), dtpToDate->date(), txtSearch->text(),
                                  txtSearch1->text(), txtSearch2->text()});
    // The C locale keeps AM and PM in English whatever the system's language: 14:05:09 shows as
    // "02:05:09 PM".
    const QLocale english = QLocale::c();
    // The rows must exist before the loop, because setItem places nothing in a row beyond the
    // count.
    Grid->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < Grid->rowCount(); ++row) {
        const smslog::Entry &entry = entries.at(row);
        Grid->setItem(row, 0, cell(entry.date.toString(QLatin1String(ui::DatePickerFormat))));
        Grid->setItem(row, 1, cell(english.toString(entry.time, QStringLiteral("hh:mm:ss AP"))));
        Grid->setItem(row, 2, cell(entry.sendTo));
        Grid->setItem(row, 3, cell(entry.content));
        Grid->setItem(row, 4, cell(entry.result));
    }
}

void frmSMSLog::cmdOK_Click()
{
    trapped([this] { LoadLog(); });
}
