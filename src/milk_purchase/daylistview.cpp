/*
 * Shows a shift's milk lines in a list, with a strip of totals and a hideable average panel below,
 * and lets the user open or delete a line. The constructor builds the widgets, and setKind then
 * picks the entry type, the rights entry and the strip's form, so it belongs before the first
 * refresh. refresh reads the day, replaces rows and figures, and remembers database, date and
 * shift for a later delete. Keys and clicks arrive through eventFilter or Qt signals and end in
 * the openEntry and entryDeleted signals. The free functions at the end apply captions and
 * visibility to the widgets of a given screen, found by object name.
 */
#include "daylistview.h"

#include "milkentry.h"

#include "data/rights.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/liststripes.h"
#include "ui/regionalcaptions.h"
#include "ui/trap.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

namespace milk_purchase {

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace {

// Heading widths are given in twips, 1440 to the inch, so 15 to a pixel at 96 dpi: a width of 1500
// becomes 100 pixels.
constexpr int TwipsPerPixel = 15;
const QColor RowLines(0xED, 0xF3, 0xF3);
const QColor DarkGrey(0x40, 0x40, 0x40);

QLabel *caption(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// Shared by the check before the question and the one after the delete, so both refusals read
// alike.
QString billMessage(const QString &billNo)
{
    return QStringLiteral("This entry has been posted in Bill No. : ") + billNo +
           QStringLiteral(" and can not be deleted\nFirst Delete its bill and then try again");
}

} // namespace

DayListView::DayListView(QWidget *parent) : QWidget(parent)
{
    LV1 = new QTreeView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setItemsExpandable(false);
    LV1->setUniformRowHeights(true);
    LV1->setAllColumnsShowFocus(true);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter lets this widget see Enter, Delete and focus changes before the tree handles
    // them.
    LV1->installEventFilter(this);
    m_model = new ui::DayRowsModel({}, LV1);
    LV1->setModel(m_model);
    // setHeadings writes to m_model, so the model has to exist by now. These headings stay until
    // applyListColumns finds others.
    setHeadings(DayListHeadings(false));
    // The row lines are drawn by a delegate that needs a row to be set up;
    // it stays on the list when the rows are replaced.
    m_model->setRows({DayListRow{}});
    modVoucherModify::StripeListView(LV1, false, RowLines);
    m_model->setRows({});
    connect(LV1, &QTreeView::doubleClicked, this, [this] { LV1_DblClick(); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LV1, 1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(buildStrip());
    layout->addWidget(buildAveragePanel());
}

QWidget *DayListView::buildStrip()
{
    auto *strip = new QWidget(this);
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);
    cmdAverage = new QPushButton(QStringLiteral("See Average"), strip);
    cmdAverage->setObjectName(QStringLiteral("cmdAverage"));
    cmdAverage->setAutoFillBackground(true);
    // The button's colours tell whether the panel is open; grey matches the panel, which
    // buildAveragePanel leaves hidden.
    paintAverageButton(false);
    connect(cmdAverage, &QPushButton::clicked, this, &DayListView::cmdAverage_Click);
    grid->addWidget(cmdAverage, 1, 0);

    // Each figure under its caption: {caption, box name, box}.
    const std::tuple<const char *, const char *, QLineEdit **> figures[] = {
        {"Total Ltrs", "txtTotalQty", &txtTotalQty},
        {"Avg. Fat %", "txtAvgFat", &txtAvgFat},
        {"Total Fat Kg", "txtTotalFatKG", &txtTotalFatKG},
        {"Avg. SNF %", "txtAvgSNF", &txtAvgSNF},
        {"Total SNF Kg", "txtTotalSNFKg", &txtTotalSNFKg},
        {"Subtotal", "txtTotalAmount", &txtTotalAmount}};
    int column = 1;
    // Each tuple holds the address of a member pointer, so the loop creates the box and fills the
    // member in one go. setKind later finds the captions by their text, so a caption reworded here
    // must be reworded there too.
    for (const auto &[text, name, box] : figures) {
        *box = ui::FigureBox(strip, name);
        grid->addWidget(caption(strip, QLatin1String(text)), 0, column);
        grid->addWidget(*box, 1, column++);
    }
    return strip;
}

QFrame *DayListView::buildAveragePanel()
{
    fraAverage = new QFrame(this);
    fraAverage->setObjectName(QStringLiteral("fraAverage"));
    fraAverage->setFrameShape(QFrame::Box);
    auto *grid = new QGridLayout(fraAverage);
    grid->addWidget(caption(fraAverage, QStringLiteral("Milk Wise Average")), 0, 0, 1, 2);
    lblClose = new QLabel(QStringLiteral("x"), fraAverage);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->installEventFilter(this);
    grid->addWidget(lblClose, 0, 2, Qt::AlignRight);
    grid->addWidget(caption(fraAverage, QStringLiteral("BM")), 1, 1);
    grid->addWidget(caption(fraAverage, QStringLiteral("CM")), 1, 2);

    // A figure of each milk type a row: {caption, buffalo's, cow's}.
    struct Figure
    {
        const char *name;
        QLineEdit **box;
    };
    const std::tuple<const char *, Figure, Figure> rows[] = {
        {"FAT %", {"txtAvgFatBM", &txtAvgFatBM}, {"txtAvgFatCM", &txtAvgFatCM}},
        {"CLR %", {"txtAvgCLRBM", &txtAvgCLRBM}, {"txtAvgCLRCM", &txtAvgCLRCM}},
        {"SNF %", {"txtAvgSNFBM", &txtAvgSNFBM}, {"txtAvgSNFCM", &txtAvgSNFCM}},
        {"Ltr.", {"txtBMLtr", &txtBMLtr}, {"txtCMLtr", &txtCMLtr}}};
    int row = 2;
    for (const auto &[text, bm, cm] : rows) {
        grid->addWidget(caption(fraAverage, QLatin1String(text)), row, 0);
        *bm.box = ui::FigureBox(fraAverage, bm.name);
        *cm.box = ui::FigureBox(fraAverage, cm.name);
        grid->addWidget(*bm.box, row, 1);
        grid->addWidget(*cm.box, row++, 2);
    }
    // The explicit hide keeps the panel closed when the parent is shown, and makes isHidden() true
    // for the first click on the button.
    fraAverage->hide();
    return fraAverage;
}

// Headings are matched to row texts by position, so they must come in DayListColumn order. A
// column of width 0 is hidden but its text stays in the row, which is how an id can be carried
// unseen.
void DayListView::setHeadings(const QList<DayListHeading> &headings)
{
    QList<ui::ListColumn> columns;
    columns.reserve(headings.size());
    for (const DayListHeading &h : headings)
        columns.append({h.text, h.alignment, h.widthTwips / TwipsPerPixel});
    m_model->setColumns(columns);
    for (int c = 0; c < columns.size(); ++c) {
        LV1->setColumnHidden(c, columns.at(c).width == 0);
        LV1->setColumnWidth(c, columns.at(c).width);
    }
}

// With no headings returned, or an error while reading them, the columns already set remain.
void DayListView::applyListColumns(const platform::Database &db)
{
    ui::Trapped(ui::ErrorBox::Information, [&] {
        if (const auto headings = SetListColumns(db))
            setHeadings(*headings);
    });
}

void DayListView::setKind(const DayListKind &kind)
{
    m_kind = kind;
    if (!kind.saleStrip)
        return;
    // The casts give the braced list one element type; a button and two line edits would not
    // deduce one by themselves.
    for (QWidget *w : {static_cast<QWidget *>(cmdAverage), static_cast<QWidget *>(txtAvgSNF),
                       static_cast<QWidget *>(txtTotalSNFKg)})
        w->hide();
    // The captions were not kept as members, so they are looked up among the labels of the strip,
    // which is the parent of txtAvgFat. The two SNF captions go with their boxes, and the fat
    // caption is reworded because the sale shows a plain mean.
    for (QLabel *label : txtAvgFat->parentWidget()->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Avg. SNF %") ||
            label->text() == QLatin1String("Total SNF Kg"))
            label->hide();
        else if (label->text() == QLatin1String("Avg. Fat %"))
            label->setText(QStringLiteral("Average Fat %"));
    }
}

// The three arguments are stored before the read, so even after a failed read a later delete works
// on the database, date and shift last asked for.
void DayListView::refresh(const platform::Database &db, const QDate &date, const QString &shift)
{
    m_db = db;
    m_date = date;
    m_shift = shift;
    // The rows arrive in one step and replace the old ones in one reset; a
    // failed read leaves the list empty and the figures as they were.
    std::optional<DayList> day;
    ui::Trapped(ui::ErrorBox::Information,
                [&] { day = ReadDayList(db, date, shift, m_kind.transactionType); });
    // The rows are moved out of the day here. showFigures may still use it afterwards because it
    // reads the totals and the two averages, not the rows.
    m_model->setRows(day ? std::move(day->rows) : QList<DayListRow>{});
    if (day)
        showFigures(*day);
}

// The result is empty when no line is current, so callers have to test it before use.
std::optional<DayListRow> DayListView::currentRow() const
{
    const QModelIndex current = LV1->currentIndex();
    return current.isValid() ? m_model->row(current.row()) : std::nullopt;
}

void DayListView::showFigures(const DayList &day)
{
    const DayListTotals &t = day.totals;
    txtTotalQty->setText(t.totalQty);
    // The sale's figure counts each row equally, the other one is weighted: 10 litres with 0.4 kg
    // and 30 with 1.8 kg give 5.50 by weight, but rows of 4 % and 6 % give a mean of 5.00.
    txtAvgFat->setText(m_kind.saleStrip ? t.meanFat : t.avgFat);
    txtTotalFatKG->setText(t.totalFatKg);
    txtAvgSNF->setText(t.avgSnf);
    txtTotalSNFKg->setText(t.totalSnfKg);
    txtTotalAmount->setText(t.totalAmount);
    txtAvgFatBM->setText(day.bm.fat);
    txtAvgCLRBM->setText(day.bm.clr);
    txtAvgSNFBM->setText(day.bm.snf);
    txtBMLtr->setText(day.bm.litres);
    txtAvgFatCM->setText(day.cm.fat);
    txtAvgCLRCM->setText(day.cm.clr);
    txtAvgSNFCM->setText(day.cm.snf);
    txtCMLtr->setText(day.cm.litres);
}

// A default DayList holds empty texts throughout, so every figure box goes blank; the rows in the
// list are left alone.
void DayListView::clearFigures()
{
    showFigures(DayList{});
}

// isHidden() reports the panel's own state. isVisible() would also be false while the surrounding
// screen is not shown.
bool DayListView::isAverageShown() const
{
    return !fraAverage->isHidden();
}

void DayListView::paintAverageButton(bool panelShown)
{
    QPalette palette = cmdAverage->palette();
    palette.setColor(QPalette::Button, panelShown ? Qt::white : DarkGrey);
    palette.setColor(QPalette::ButtonText, panelShown ? Qt::black : Qt::white);
    cmdAverage->setPalette(palette);
}

// The state is read once before the change, so panel and button colours are set from the same
// value.
void DayListView::cmdAverage_Click()
{
    const bool show = fraAverage->isHidden();
    fraAverage->setVisible(show);
    paintAverageButton(show);
}

void DayListView::lblClose_Click()
{
    fraAverage->hide();
    paintAverageButton(false);
}

// Enter in the list comes here too, through previewKey. Without a current line no signal is sent.
void DayListView::LV1_DblClick()
{
    if (const std::optional<DayListRow> row = currentRow())
        emit openEntry(row->voucherId);
}

// True means the key is used up and the tree does not get it. Delete is used up even when nothing
// is deleted, while Enter without a current line is passed on.
bool DayListView::previewKey(QWidget *target, QKeyEvent *event)
{
    if (target != LV1)
        return false;
    if (event->key() == Qt::Key_Delete) {
        LV1_KeyDown(event->key());
        return true;
    }
    if (!ui::isEnter(event->key()) || !LV1->currentIndex().isValid())
        return false;
    LV1_DblClick();
    return true;
}

void DayListView::LV1_KeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    ui::Trapped(ui::ErrorBox::Information, [this] { deleteCurrent(); });
}

// The checks run from open database through right and current line to bill, so the user is asked
// to confirm only when none of them has already ruled the delete out.
void DayListView::deleteCurrent()
{
    if (!m_db.isOpen())
        return;
    if (!data::may(m_db, m_position, m_kind.rightsEntry, data::Action::Delete))
        return;
    const std::optional<DayListRow> row = currentRow();
    if (!row)
        return;
    // The id is kept apart because the signal after the delete still needs it.
    const qint64 id = row->voucherId;
    if (const auto bill = BillHolding(m_db, id)) {
        desktop::message(billMessage(*bill), QStringLiteral("Can not delete"),
                         MsgIcon::Information);
        return;
    }
    const QString question = QStringLiteral("Are you sure to delete this entry\nEntry No. : ") +
                             row->texts.value(ColEntry) + QStringLiteral("\nCode : ") +
                             row->texts.value(ColCode) + QStringLiteral("\nName : ") +
                             row->texts.value(ColName);
    if (!desktop::askYesNo(question, QStringLiteral("Confirm Delete")))
        return;
    // The result is tested again although the bill was checked above, since the question can stay
    // open for any length of time.
    const DeleteResult result = DeleteEntry(m_db, id);
    if (!result.deleted) {
        // A bill made between the question and the delete holds it now.
        if (!result.billNo.isEmpty())
            desktop::message(billMessage(result.billNo), QStringLiteral("Can not delete"),
                             MsgIcon::Information);
        return;
    }
    desktop::message(QStringLiteral("Entry has been deleted successfully"), desktop::programTitle(),
                     MsgIcon::Information);
    // The signal goes out before the refresh, so a directly connected slot runs while the list
    // still shows the deleted line.
    emit entryDeleted(id);
    refresh(m_db, m_date, m_shift);
}

// FocusIn is announced and then handled as usual, so the tree still takes the focus. For key
// presses the answer of previewKey decides whether the tree sees them.
bool DayListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV1) {
        if (event->type() == QEvent::FocusIn)
            emit listFocused();
        else if (event->type() == QEvent::KeyPress)
            return previewKey(LV1, static_cast<QKeyEvent *>(event));
    } else if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        lblClose_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The forms turn the index of these two boxes into a shift or milk type key, so translated items
// must keep the order of the originals. For milk types that is buffalo at 0 and cow at 1.
void ApplyLanguageCaptions(QWidget *screen, const LanguageCaptions &captions)
{
    ui::ApplyRegionalCaptions(screen, captions);
    const std::pair<const char *, const QStringList *> lists[] = {
        {"cboShift", &captions.shiftItems}, {"cboMilkType", &captions.milkTypeItems}};
    for (const auto &[name, items] : lists) {
        if (auto *box = screen->findChild<QComboBox *>(QLatin1String(name))) {
            // Clearing drops the selection, and filling an empty combo box makes its first item
            // current, so an earlier choice is lost. Captions therefore belong before the user's
            // or a stored entry's values.
            box->clear();
            box->addItems(*items);
        }
    }
}

// The map runs from object name to visibility. Names the screen lacks are skipped, and widgets not
// in the map keep their state.
void ApplyInputCaptions(QWidget *screen, const InputCaptions &captions)
{
    for (auto it = captions.visible.cbegin(); it != captions.visible.cend(); ++it) {
        if (auto *w = screen->findChild<QWidget *>(it.key()))
            w->setVisible(it.value());
    }
}

// The inner call is the overload that takes just the database and returns the captions. It runs
// before anything is applied, so if it throws, the screen stays as it was.
void SetInputCaptions(QWidget *screen, const platform::Database &db)
{
    ui::Trapped(ui::ErrorBox::Information,
                [&] { ApplyInputCaptions(screen, SetInputCaptions(db)); });
}

} // namespace milk_purchase
