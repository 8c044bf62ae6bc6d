#include "frmmilkrates.h"

#include "platform/core/numbers.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/background.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"
#include "ui/regionalcaptions.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

const QString Caption = QStringLiteral("MILK RATE LIST");
// Sizes of the form, the grid and the import panel in pixels (15 twips each).
constexpr QSize FormSize(1014, 565);
constexpr QSize PanelSize(673, 353);
constexpr int MinimumColumnWidth = 44;

// Enter alone: with Ctrl or Alt it is another key.
bool isPlainEnter(const QKeyEvent *event)
{
    return ui::isEnter(event->key()) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Restores the pointer, the import button and the progress bar however the
// import ends.
class ImportRun
{
public:
    ImportRun(QPushButton *button, QProgressBar *bar, int rows) : m_button(button), m_bar(bar)
    {
        m_button->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_bar->setRange(0, std::max(rows, 1));
        m_bar->setValue(0);
        m_bar->show();
    }
    ~ImportRun()
    {
        QApplication::restoreOverrideCursor();
        if (m_bar)
            m_bar->hide();
        if (m_button)
            m_button->setEnabled(true);
    }
    ImportRun(const ImportRun &) = delete;
    ImportRun &operator=(const ImportRun &) = delete;

private:
    QPointer<QPushButton> m_button;
    QPointer<QProgressBar> m_bar;
};

// Rate cells take numbers only, typed as in every other number box.
class RateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *box = qobject_cast<QLineEdit *>(editor)) {
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
        }
        return editor;
    }
};

QLabel *label(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// A heading in bold, larger than the form's text by the points given.
QLabel *heading(QWidget *parent, const QString &text, int larger)
{
    auto *l = label(parent, text);
    QFont font = l->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + larger);
    l->setFont(font);
    return l;
}

// The rate chart's cells, each edited where it stands.
QTableWidget *rateGrid(QWidget *parent)
{
    auto *grid = ui::make<QTableWidget>(parent, "Grid");
    grid->setItemDelegate(new RateDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(MinimumColumnWidth);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Tab leaves the grid for the buttons; the arrows and Enter move in it.
    grid->setTabKeyNavigation(false);
    return grid;
}

} // namespace

frmMilkRates::frmMilkRates(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmMilkRates, Caption, parent), m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    Form_Load();
}

void frmMilkRates::buildLayout()
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(FormSize);
    setPlacement(QPoint(0, 1));

    auto *title = heading(this, Caption, 4);
    lblRateList = ui::make<QLabel>(this, "lblRateList");

    cboMilkType = ui::make<QComboBox>(this, "cboMilkType");
    auto *cmdSave = ui::NamedButton(this, "cmdSave", QStringLiteral("&Save"));
    auto *cmdExcel = ui::NamedButton(this, "cmdExcel", QStringLiteral("From E&xcel"));
    auto *cmdClose = makeCloseButton();

    Grid = rateGrid(this);
    gridArea = new QWidget(this);
    ui::Column{Grid}.withoutMargins().attachTo(gridArea);
    fraImport = static_cast<QFrame *>(importPanel());
    gridArea->installEventFilter(this);

    ui::Column{
        ui::Row{ui::Column{title, lblRateList}, ui::Space{24},
                label(this, QStringLiteral("Milk Type")), cboMilkType, ui::Stretch{},
                ui::Row{cmdSave, cmdExcel, cmdClose}},
        ui::Grow{gridArea},
    }
        .attachTo(this);
    setFirstBox(Grid);
    // Enter in the grid moves between its cells; in the milk type it goes
    // down to the grid, never on to Save.
    setActsOnEnter(Grid);
    setActsOnEnter(cboMilkType);
    setActsOnEnter(txtChallanDBPath);

    connect(cboMilkType, &QComboBox::currentIndexChanged, this, &frmMilkRates::cboMilkType_Click);
    ui::ConnectHandlers(this);
}

// The yellow import panel, laid over the middle of the grid while it shows.
QWidget *frmMilkRates::importPanel()
{
    auto *panel = ui::make<QFrame>(gridArea, "fraImport");
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette yellow = panel->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 128));
    panel->setPalette(yellow);
    panel->resize(PanelSize);

    txtChallanDBPath = ui::make<QLineEdit>(panel, "txtChallanDBPath");
    txtChallanDBPath->setReadOnly(true);
    cmdSelectExcelFile = ui::NamedButton(panel, "cmdSelectExcelFile", QStringLiteral("S&elect"));
    cmdImportData = ui::NamedButton(panel, "cmdImportData", QStringLiteral("&Import From Excel"));
    auto *cmdBack = ui::NamedButton(panel, "cmdBack", QStringLiteral("&Back"));
    ProgressBar1 = ui::make<QProgressBar>(panel, "ProgressBar1");
    ProgressBar1->hide();

    auto *grid = new QGridLayout(panel);
    grid->addWidget(heading(panel, QStringLiteral("EXCEL DATA IMPORT UTILITY "), 2), 0, 0, 1, 3);
    grid->addWidget(label(panel, QStringLiteral("Step 1.")), 1, 0);
    grid->addWidget(
        label(panel, QStringLiteral("Select Excel File that contains purchase items data")), 1, 1,
        1, 2);
    grid->addWidget(label(panel, QStringLiteral("Excel File Path")), 2, 0);
    grid->addWidget(txtChallanDBPath, 2, 1);
    grid->addWidget(cmdSelectExcelFile, 2, 2);
    grid->addWidget(label(panel, QStringLiteral("For Buffalo Select: Buffalo Rates.xls")), 3, 1);
    grid->addWidget(label(panel, QStringLiteral("For Cow Select: Cow Rates.xls")), 4, 1);
    grid->addWidget(label(panel, QStringLiteral("Step 2.")), 5, 0);
    grid->addWidget(label(panel, QStringLiteral("Confirm and import")), 5, 1);
    grid->addWidget(cmdImportData, 6, 1);
    grid->addWidget(ProgressBar1, 7, 0, 1, 3);
    grid->addWidget(cmdBack, 8, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    panel->hide();
    return panel;
}

void frmMilkRates::placeImportPanel()
{
    const QSize size = PanelSize.boundedTo(gridArea->size());
    fraImport->setGeometry(QRect(
        QPoint((gridArea->width() - size.width()) / 2, (gridArea->height() - size.height()) / 2),
        size));
    fraImport->raise();
}

bool frmMilkRates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridArea && event->type() == QEvent::Resize)
        placeImportPanel();
    return ui::Screen::eventFilter(watched, event);
}

void frmMilkRates::Form_Load()
{
    trapped([this] {
        ApplyLanguageCaptions();
        if (!m_session.openCompany())
            return;
        {
            const QSignalBlocker quiet(cboMilkType);
            cboMilkType->setCurrentIndex(0);
        }
        // The buffalo chart, whether or not the item was selected before.
        FillGrid();
    });
    ProgressBar1->hide();
}

// The regional caption line and the milk type list; each step that fails
// is skipped. Items that the language pack leaves empty show the English
// words, so the list never offers an empty choice.
void frmMilkRates::ApplyLanguageCaptions()
{
    ui::ApplyRegionalCaptions(
        this, {{"lblRateList", "MilkPurchase", 5}, {.control = "cboMilkType", .sized = false}});
    const QSignalBlocker quiet(cboMilkType);
    cboMilkType->clear();
    cboMilkType->addItems(data::MilkTypeCaptions());
}

QString frmMilkRates::milkType() const
{
    return rates::chartMilkType(cboMilkType->currentIndex());
}

void frmMilkRates::cboMilkType_Click()
{
    trapped([this] { FillGrid(); });
}

// The grid of the chosen milk type as its axes and the stored chart give
// it. Axis settings that cannot give a chart leave the grid empty, with a
// message saying which setting to mend.
void frmMilkRates::FillGrid()
{
    m_chartShown = false;
    showChart({});
    try {
        showChart(rates::readChart(m_session.company(), milkType()));
        m_chartShown = true;
    } catch (const rates::ChartAxisError &error) {
        desktop::message(error.message(), desktop::programTitle(), MsgIcon::Warning);
    }
}

void frmMilkRates::showChart(const rates::ChartGrid &chart)
{
    Grid->setUpdatesEnabled(false);
    const QSignalBlocker quiet(Grid);
    Grid->clear();
    Grid->setRowCount(chart.rowCount());
    Grid->setColumnCount(chart.rowCount() > 0 || chart.columnCount() > 0 ? chart.columnCount() + 1
                                                                         : 0);
    if (Grid->columnCount() > 0) {
        QStringList headings{QString()};
        headings += chart.snf;
        Grid->setHorizontalHeaderLabels(headings);
    }
    const QColor locked = palette().color(QPalette::Button);
    for (int r = 0; r < chart.rowCount(); ++r) {
        auto *fat = new QTableWidgetItem(chart.fat.at(r));
        fat->setFlags(Qt::ItemIsEnabled);
        fat->setTextAlignment(Qt::AlignCenter);
        fat->setBackground(locked);
        Grid->setItem(r, 0, fat);
        for (int c = 0; c < chart.columnCount(); ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, c + 1, cell);
        }
    }
    showCells(chart);
    Grid->setUpdatesEnabled(true);
    // The second row's first rate cell, as the chart has always opened.
    const int row = std::min(1, Grid->rowCount() - 1);
    if (row >= 0 && Grid->columnCount() > 1)
        Grid->setCurrentCell(row, 1);
}

void frmMilkRates::showCells(const rates::ChartGrid &chart)
{
    for (int r = 0; r < std::min(chart.rowCount(), Grid->rowCount()); ++r) {
        const QStringList &row = chart.cells.at(r);
        for (int c = 0; c < std::min<int>(row.size(), Grid->columnCount() - 1); ++c)
            if (QTableWidgetItem *cell = Grid->item(r, c + 1))
                cell->setText(row.at(c));
    }
}

rates::ChartGrid frmMilkRates::gather() const
{
    rates::ChartGrid chart;
    chart.milkType = milkType();
    for (int c = 1; c < Grid->columnCount(); ++c)
        chart.snf << Grid->horizontalHeaderItem(c)->text();
    for (int r = 0; r < Grid->rowCount(); ++r) {
        chart.fat << Grid->item(r, 0)->text();
        QStringList row;
        for (int c = 1; c < Grid->columnCount(); ++c)
            row << Grid->item(r, c)->text();
        chart.cells << row;
    }
    return chart;
}

// Ends the typing in a cell, keeping what was typed.
void frmMilkRates::commitEdit()
{
    QWidget *editor = Grid->indexWidget(Grid->currentIndex());
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = Grid->itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void frmMilkRates::cmdSave_Click()
{
    commitEdit();
    if (!m_chartShown) {
        // An empty grid from unusable settings must never wipe the chart.
        FillGrid();
        return;
    }
    bool saved = false;
    trapped([&] {
        rates::saveChart(m_session.company(), gather());
        saved = true;
    });
    if (saved)
        desktop::message(QStringLiteral("Milk Rates Saved Successfully"));
}

void frmMilkRates::cmdExcel_Click()
{
    placeImportPanel();
    fraImport->show();
    trapped([this] {
        const QString file = dbModule::ProgramPath(milkType() + QStringLiteral(" Rates.xls"));
        if (QFileInfo::exists(file))
            txtChallanDBPath->setText(file);
    });
    cmdSelectExcelFile->setFocus();
}

void frmMilkRates::cmdSelectExcelFile_Click()
{
    trapped([this] {
        const QString file = desktop::openFile(QStringLiteral("Select Excel File"),
                                               QStringLiteral("Excel Files (*.xls *.xlsx)"));
        if (file.isEmpty())
            return;
        txtChallanDBPath->setText(file);
        txtChallanDBPath->setFocus();
    });
}

// Reads the workbook's rates into the chart's cells behind a progress bar;
// what was read before a failure stays in the grid. False (its box shown) on one.
bool frmMilkRates::importWorkbook(const QString &path, rates::ChartGrid &chart)
{
    bool imported = false;
    const ImportRun run(cmdImportData, ProgressBar1, chart.rowCount());
    QPointer<QProgressBar> bar = ProgressBar1;
    trapped([&] {
        try {
            ui::RunInBackground(
                QStringLiteral("Importing rates ..."), [&](const ui::Progress &percent) {
                    rates::importChart(path, chart, [&](int done, int total) {
                        percent(done * 100 / total);
                        QMetaObject::invokeMethod(
                            bar, [bar, done] { bar ? bar->setValue(done) : void(); },
                            Qt::QueuedConnection);
                    });
                });
        } catch (...) {
            // What was read before the failure stays in the grid.
            showCells(chart);
            throw;
        }
        showCells(chart);
        imported = true;
    });
    return imported;
}

void frmMilkRates::cmdImportData_Click()
{
    if (!desktop::askYesNo(
            QStringLiteral("Getting data from excel file may take several minutes to complete\r"
                           "Are you sure to import data from Excel Sheet"),
            QStringLiteral("Confirm Fetch")))
        return;
    const QString path = txtChallanDBPath->text();
    if (path.isEmpty())
        return;
    commitEdit();
    rates::ChartGrid chart = gather();
    if (chart.rowCount() == 0 || chart.columnCount() == 0) {
        desktop::message(QStringLiteral("No rates were imported: the chart has no rows or "
                                        "columns to fill."),
                         desktop::programTitle(), MsgIcon::Information);
        return;
    }
    if (!importWorkbook(path, chart))
        return;
    desktop::message(QStringLiteral("Rates imported successfully"));
    fraImport->hide();
    Grid->setFocus();
}

void frmMilkRates::cmdBack_Click()
{
    fraImport->hide();
    Grid->setFocus();
}

// Enter keeps the keys in the grid: it ends the typing in a cell and moves
// right, and from the last column to the first rate cell of the next row,
// so a clerk fills the chart row by row without leaving the keyboard. In
// the last cell of the chart it stays; Tab or Alt+S go on to save.
bool frmMilkRates::Grid_KeyDown(QKeyEvent *event)
{
    if (!isPlainEnter(event))
        return false;
    commitEdit();
    const int row = Grid->currentRow();
    const int column = Grid->currentColumn();
    if (row < 0 || column < 0)
        return true;
    const int lastColumn = Grid->columnCount() - 1;
    if (column < lastColumn)
        Grid->setCurrentCell(row, column + 1);
    else if (row < Grid->rowCount() - 1 && lastColumn >= 1)
        Grid->setCurrentCell(row + 1, 1);
    return true;
}

bool frmMilkRates::previewKey(QWidget *target, QKeyEvent *event)
{
    if (target == Grid || Grid->isAncestorOf(target))
        return Grid_KeyDown(event);
    if (isPlainEnter(event) && target == cboMilkType) {
        Grid->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (isPlainEnter(event) && target == txtChallanDBPath) {
        cmdImportData->setFocus(Qt::TabFocusReason);
        return true;
    }
    return ui::Screen::previewKey(target, event);
}
