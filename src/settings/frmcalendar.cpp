/*
 * Shows one month as a grid of day buttons and lets the user step through months and years and
 * mark a day. The two combo boxes hold the month and year shown; the step buttons merely move
 * their indexes, and the change signal leads to a redraw. LayMonth works out which cell carries
 * which day, ShowMonth puts that on the buttons, and MarkDay then sets the mark by comparing
 * captions. MarkDay has to run after ShowMonth, because it relies on the new captions and on which
 * cells are hidden.
 */
#include "frmcalendar.h"

#include "data/screennames.h"
#include "ui/forms.h"
#include "ui/layouting.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace calendar {

int DaysInMonth(int year, int month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Century years need the second test: 1900 and 2100 have 28 days in February, while 2000
        // divides by 400 and has 29.
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

MonthGrid LayMonth(int year, int month, const QDate &today)
{
    MonthGrid grid;
    // Qt counts Monday as 1 and Sunday as 7; the grid starts on Sunday.
    grid.firstWeekday = QDate(year, month, 1).dayOfWeek() % 7 + 1;
    grid.days = DaysInMonth(year, month);
    grid.captions = QStringList(Cells, QString());
    for (int day = 1; day <= grid.days; ++day) {
        // With the 1st on a Friday (6), day 1 goes to cell 5 and day 31 to cell 35. The latest
        // cell possible is 7 - 2 + 31 = 36, so 42 cells hold any month.
        const int cell = grid.firstWeekday - 2 + day;
        if (cell >= Cells)
            break;
        grid.captions[cell] = QString::number(day).rightJustified(3, QLatin1Char(' '));
    }
    if (today.year() == year && today.month() == month)
        grid.todayCell = grid.firstWeekday - 2 + today.day();
    return grid;
}

} // namespace calendar

namespace {

const QColor TodayColour(255, 224, 192);

} // namespace

frmCalendar::frmCalendar(QWidget *parent)
    : ui::Screen(screens::frmCalendar, QStringLiteral("Calendar"), parent)
{
    buildControls();
    Form_Load();
}

// The weekdays over the month's day cells, seven to a row.
QGridLayout *frmCalendar::dayGrid()
{
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    const char *const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < 7; ++column) {
        auto *label = new QLabel(QStringLiteral("  ") + QLatin1String(weekdays[column]), this);
        grid->addWidget(label, 0, column);
    }
    for (int cell = 0; cell < calendar::Cells; ++cell) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("dateLabel_%1").arg(cell));
        button->setFlat(true);
        // The flat button needs its background filled for the colour of today, set in ShowMonth,
        // to be seen.
        button->setAutoFillBackground(true);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        // Row 0 holds the weekday names, so cell 9 lands in row 2, column 2, under "Tue".
        grid->addWidget(button, 1 + cell / 7, cell % 7);
        connect(button, &QPushButton::clicked, this, [this, cell] { dateLabel_Click(cell); });
        m_cells.append(button);
    }
    return grid;
}

void frmCalendar::buildControls()
{
    MonthYearLabel = ui::make<QLabel>(this, "MonthYearLabel");
    MonthYearLabel->setAlignment(Qt::AlignCenter);
    QFont heading = MonthYearLabel->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    MonthYearLabel->setFont(heading);

    QGridLayout *grid = dayGrid();

    MonthList = ui::make<QComboBox>(this, "MonthList");
    for (int month = 1; month <= 12; ++month)
        MonthList->addItem(QString::number(month), month);
    YearList = ui::make<QComboBox>(this, "YearList");
    for (int year = calendar::FirstYear; year <= calendar::LastYear; ++year)
        YearList->addItem(QString::number(year), year);
    auto *MonthDn = ui::make<QPushButton>(this, "MonthDn", QStringLiteral("<"));
    MonthDn->setToolTip(QStringLiteral("Previous month"));
    auto *Monthup = ui::make<QPushButton>(this, "Monthup", QStringLiteral(">"));
    Monthup->setToolTip(QStringLiteral("Next month"));
    auto *YearDn = ui::make<QPushButton>(this, "YearDn", QStringLiteral("<<"));
    YearDn->setToolTip(QStringLiteral("Previous year"));
    auto *YearUp = ui::make<QPushButton>(this, "YearUp", QStringLiteral(">>"));
    YearUp->setToolTip(QStringLiteral("Next year"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MonthYearLabel);
    layout->addLayout(grid);
    layout->addLayout(ui::Row{YearDn, MonthDn, MonthList, YearList, Monthup, YearUp}.layout());
    layout->addWidget(makeCloseButton(), 0, Qt::AlignRight);

    connect(MonthDn, &QPushButton::clicked, this, &frmCalendar::MonthDn_Click);
    connect(Monthup, &QPushButton::clicked, this, &frmCalendar::MonthUp_Click);
    connect(YearDn, &QPushButton::clicked, this, &frmCalendar::YearDn_Click);
    connect(YearUp, &QPushButton::clicked, this, &frmCalendar::YearUp_Click);
    // Connected after both lists are filled, since adding the first item to an empty combo box
    // already changes its index and would ask for a redraw. Both lists share one handler, which
    // reads month and year afresh.
    connect(MonthList, &QComboBox::currentIndexChanged, this, &frmCalendar::MonthList_Click);
    connect(YearList, &QComboBox::currentIndexChanged, this, &frmCalendar::MonthList_Click);
    setFirstBox(MonthList);
}

int frmCalendar::shownYear() const
{
    return YearList->currentData().toInt();
}

int frmCalendar::shownMonth() const
{
    return MonthList->currentData().toInt();
}

void frmCalendar::Form_Load()
{
    // Setting the two lists one after the other would draw a month that is not wanted, so the
    // handler is held off. The draw is then asked for directly, which also covers an index that
    // did not change and sent no signal.
    m_loading = true;
    const QDate today = QDate::currentDate();
    MonthList->setCurrentIndex(today.month() - 1);
    YearList->setCurrentIndex(YearList->findData(today.year()));
    m_loading = false;
    ShowMonth();
    // Today's mark is taken from the grid's caption, so it has the same padding as the button
    // texts that MarkDay compares.
    const calendar::MonthGrid grid = calendar::LayMonth(shownYear(), shownMonth(), today);
    if (grid.todayCell >= 0)
        MarkDay(grid.captions.at(grid.todayCell));
}

void frmCalendar::ShowMonth()
{
    const int year = shownYear();
    const int month = shownMonth();
    MonthYearLabel->setText(QLocale::system().standaloneMonthName(month) + QStringLiteral("  ") +
                            QString::number(year));
    const calendar::MonthGrid grid = calendar::LayMonth(year, month, QDate::currentDate());
    for (int cell = 0; cell < calendar::Cells; ++cell) {
        QPushButton *button = m_cells.at(cell);
        const QString caption = grid.captions.at(cell);
        button->setText(caption);
        button->setVisible(!caption.isEmpty());
        QPalette palette = button->palette();
        // The other cells get the Light colour explicitly, because the same buttons serve every
        // month and an earlier highlight would otherwise stay.
        palette.setColor(QPalette::Button,
                         cell == grid.todayCell ? TodayColour : palette.color(QPalette::Light));
        button->setPalette(palette);
        button->setProperty("today", cell == grid.todayCell);
    }
}

void frmCalendar::MarkDay(const QString &caption)
{
    m_marked = caption;
    for (QPushButton *button : std::as_const(m_cells)) {
        // isHidden tells whether the cell itself was hidden by ShowMonth. isVisible would not do,
        // as it is false for all cells until the screen is shown, and the first mark is set before
        // that.
        if (button->isHidden())
            continue; // hidden cells are left as they are
        const bool marked = !caption.isEmpty() && button->text() == caption;
        button->setFlat(!marked);
        button->setProperty("marked", marked);
    }
}

void frmCalendar::MonthList_Click()
{
    if (m_loading)
        return;
    ShowMonth();
    // The redraw changed the captions, so the mark is set again. With 31 marked, a month of 30
    // days shows no mark, but m_marked keeps the number and it returns in the next month that has
    // a 31st.
    MarkDay(m_marked);
}

void frmCalendar::dateLabel_Click(int cell)
{
    MarkDay(m_cells.at(cell)->text());
}

void frmCalendar::MonthDn_Click()
{
    // January steps back to December of the year before; in January of FirstYear nothing changes.
    if (shownMonth() > 1) {
        MonthList->setCurrentIndex(MonthList->currentIndex() - 1);
    } else if (shownYear() > calendar::FirstYear) {
        // One change at a time redraws twice; the second draw is the month shown.
        MonthList->setCurrentIndex(11);
        YearList->setCurrentIndex(YearList->currentIndex() - 1);
    }
    MonthList->setFocus();
}

void frmCalendar::MonthUp_Click()
{
    if (shownMonth() < 12) {
        MonthList->setCurrentIndex(MonthList->currentIndex() + 1);
    } else if (shownYear() < calendar::LastYear) {
        // December goes on to January of the next year, and in December of LastYear the lists stay
        // put. The month is drawn once with the old year before the year follows.
        MonthList->setCurrentIndex(0);
        YearList->setCurrentIndex(YearList->currentIndex() + 1);
    }
    MonthList->setFocus();
}

void frmCalendar::YearDn_Click()
{
    if (shownYear() > calendar::FirstYear)
        YearList->setCurrentIndex(YearList->currentIndex() - 1);
    YearList->setFocus();
}

void frmCalendar::YearUp_Click()
{
    if (shownYear() < calendar::LastYear)
        YearList->setCurrentIndex(YearList->currentIndex() + 1);
    YearList->setFocus();
}
