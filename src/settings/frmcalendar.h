#pragma once

#include "ui/screen.h"

#include <QDate>
#include <QStringList>

namespace calendar {

constexpr int Cells = 42; // six weeks of seven days, Sunday first
constexpr int FirstYear = 1899;
constexpr int LastYear = 2101;

int DaysInMonth(int year, int month);

// One month laid out on the grid: day d of a month whose 1st falls on
// weekday w (Sunday = 1) stands in cell w - 2 + d; the other cells are
// hidden (an empty caption). Captions are three characters wide ("  5",
// " 12"). todayCell is the cell of today when the month is today's, else -1.
struct MonthGrid
{
    int firstWeekday = 1;
    int days = 0;
    QStringList captions; // Cells entries
    int todayCell = -1;
};
MonthGrid LayMonth(int year, int month, const QDate &today);

} // namespace calendar

// A month calendar to look dates up in: steps through months and years and
// marks one day, which stays marked by its number from month to month.
class frmCalendar : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmCalendar(QWidget *parent = nullptr);

    int shownYear() const;
    int shownMonth() const;
    QString markedDay() const { return m_marked; }

public slots:
    void MonthUp_Click();

private slots:
    void MonthDn_Click();
    void YearDn_Click();
    void YearUp_Click();
    void MonthList_Click();

private:
    void buildControls();
    QGridLayout *dayGrid();
    void Form_Load();
    void ShowMonth();
    void MarkDay(const QString &caption);
    void dateLabel_Click(int cell);

    QLabel *MonthYearLabel = nullptr;
    QComboBox *MonthList = nullptr;
    QComboBox *YearList = nullptr;
    QList<QPushButton *> m_cells;
    QString m_marked;
    bool m_loading = false;
};
