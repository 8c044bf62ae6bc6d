/*
 * Supplies the shared pieces of report screens that list data for a period: heading, date boxes,
 * buttons, lists with rows that open, and the form that holds them. A derived screen calls the
 * make functions first, which record the date boxes, O.K. and the regional captions in members. It
 * then lays the pieces out, and loadPeriod uses those records to fill captions and dates. Clicks
 * reach the derived screen through virtual handlers, and keys pass through previewKey before the
 * base screen gets them.
 */
#include "periodscreen.h"

#include "boxes.h"
#include "buttons.h"
#include "datepickers.h"
#include "keyboard.h"
#include "regionalcaptions.h"

#include "data/session.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace ui {

Grid UnderCaptions(QWidget *parent, const QList<std::pair<QString, LayoutItem>> &boxes)
{
    QList<LayoutItem> captions, items;
    for (const auto &[caption, box] : boxes) {
        // An empty caption still adds an item, so both rows have equal length and each caption
        // stays above its own box.
        captions << (caption.isEmpty() ? LayoutItem(nullptr) : new QLabel(caption, parent));
        items << box;
    }
    return Grid(QList<QList<LayoutItem>>{captions, items});
}

QTreeWidgetItem *ListItem(const QTreeWidget *list, const QStringList &texts)
{
    auto *item = new QTreeWidgetItem(texts);
    for (int c = 0; c < texts.size(); ++c) {
        // Only the horizontal part of the heading's alignment is taken over: a heading at right
        // and bottom gives cells at right, centred in height.
        const Qt::Alignment horizontal =
            Qt::Alignment(list->headerItem()->textAlignment(c)) & Qt::AlignHorizontal_Mask;
        if (horizontal && horizontal != Qt::AlignLeft)
            item->setTextAlignment(c, horizontal | Qt::AlignVCenter);
    }
    return item;
}

PeriodScreen::PeriodScreen(data::Session &session, const char *name, const QString &title,
                           QWidget *parent)
    : Screen(name, title, parent), m_session(session)
{
}

QSize PeriodScreen::sizeHint() const
{
    // Takes the larger value of each dimension: 900 x 400 asked for against a needed 700 x 500
    // gives 900 x 500. A size never set is -1 x -1 and so leaves the base hint as it is.
    return m_openingSize.expandedTo(Screen::sizeHint());
}

PeriodScreen::Titles PeriodScreen::makeHeading(const data::RegionalCaption &regional)
{
    // Recorded for loadPeriod, which looks the label up among the captions gathered by then; a
    // heading made after loading would keep no regional text.
    addRegionalCaption(regional);
    return {ui::Heading(this, windowTitle(), 1.3, "Label11"), make<QLabel>(this, regional.control)};
}

const PeriodPickers &PeriodScreen::makePeriod(const QString &fromTip, const QString &toTip,
                                              const QString &okCaption, EnterInTo enter)
{
    // Made before the To date, as Qt's default tab order follows the order in which widgets are
    // created.
    m_period.from = DatePicker(this, "dtpFromDate", fromTip);
    return makeTo(toTip, okCaption, enter);
}

const PeriodPickers &PeriodScreen::makeReportDate(const QString &toolTip, const QString &okCaption)
{
    return makeTo(toolTip, okCaption, EnterInTo::GoesToOk);
}

const PeriodPickers &PeriodScreen::makeTo(const QString &toolTip, const QString &okCaption,
                                          EnterInTo enter)
{
    m_period.to = DatePicker(this, "dtpToDate", toolTip);
    m_period.ok = NamedButton(this, "cmdOK", okCaption);
    // Called through a lambda, so the virtual call reaches the derived screen's handler. The same
    // holds for Print and Close.
    connect(m_period.ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    if (enter == EnterInTo::GoesToOk)
        setEnterGoesTo(m_period.to, m_period.ok);
    // The reference is to the member, so it stays valid as long as the screen and shows later
    // changes.
    return m_period;
}

QPushButton *PeriodScreen::makePrint()
{
    QPushButton *button = NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    connect(button, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    return button;
}

QPushButton *PeriodScreen::makeClose(const QString &caption)
{
    QPushButton *button = NamedButton(this, "cmdClose", caption);
    connect(button, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    setCancelButton(button);
    return button;
}

void PeriodScreen::cmdClose_Click()
{
    close();
}

void PeriodScreen::opensRows(QTreeWidget *list, std::function<void()> open, RowKeys keys)
{
    // The connection takes its own copy of open before the original is moved into m_opening for
    // the keys; the other order would connect an empty function.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [open] { open(); });
    setActsOnEnter(list);
    m_opening.append({list, std::move(open), keys});
}

bool PeriodScreen::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    for (const OpeningList &opening : std::as_const(m_opening)) {
        // The tree's viewport is a widget of its own, so a key aimed at it counts as the list's
        // too.
        if (target != opening.list && target != opening.list->viewport())
            continue;
        if (isEnter(key) || (key == Qt::Key_Space && opening.keys == RowKeys::EnterOrSpace)) {
            // Runs without checking for a current row, so open has to cope with an empty list.
            opening.open();
            return true;
        }
    }
    return Screen::previewKey(target, event);
}

QProgressBar *PeriodScreen::makeProgressBar()
{
    auto *bar = make<QProgressBar>(this, "ProgressBar1");
    bar->setVisible(false);
    return bar;
}

void PeriodScreen::layOutList(const Titles &heading,
                              const QList<std::pair<QString, QWidget *>> &choices,
                              const QList<QWidget *> &buttons, QTreeWidget *list, QProgressBar *bar,
                              const QList<std::pair<QString, LayoutItem>> &figures)
{
    QList<std::pair<QString, QWidget *>> choiceRow = choices;
    // O.K. must exist by now, so makePeriod or makeReportDate comes before this call.
    choiceRow.append({QString(), m_period.ok});
    for (QWidget *button : buttons)
        choiceRow.append({QString(), button});
    Column{
        Row{heading.title, heading.regional, Stretch{}},
        CaptionedRow(this, choiceRow, 0),
        Grow{list},
        Row{Grow{bar}, UnderCaptions(this, figures)},
    }
        .attachTo(this);
}

void PeriodScreen::loadPeriod()
{
    ApplyRegionalCaptions(this, ReadRegionalCaptions(m_captions));
    m_session.openCompany();
    // On a screen with one date the From box is null and is passed over.
    for (QDateEdit *date : {m_period.from, m_period.to})
        if (date)
            date->setDate(modVoucherModify::InitDatePicker(*date));
}

} // namespace ui
