#pragma once

#include "data/listrows.h"
#include "widgetsfwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <initializer_list>
#include <utility>

class QObject;

namespace ui {

// A control of a form, made on its parent under the control's name (its
// object name, which tests and the screen's handlers find it by). The
// arguments before the parent go to the widget's constructor:
// make<QLabel>(this, "lblCode", text), make<QCheckBox>(frame, "chkAll", text).
template <class Widget, class... Args>
Widget *make(QWidget *parent, const char *name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A box that filters a list as it is typed; it takes a name's length.
inline constexpr int SearchBoxLength = 50;
QLineEdit *SearchBox(QWidget *parent, const char *name);

// A screen's heading: bold, its font scale times the form's; named when a
// name is given.
QLabel *Heading(QWidget *parent, const QString &text, double scale, const char *name = nullptr);

// The period a list or a run covers: the From and To date boxes
// ("dtpFromDate", "dtpToDate", with the tooltip) and the button that applies
// it ("cmdOK", with its caption).
struct PeriodPickers
{
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;
    QPushButton *ok = nullptr;
};
PeriodPickers MakePeriodPickers(QWidget *parent, const QString &toolTip, const QString &okCaption);

// A list's search bar: the boxes in a row, each under its caption (an empty
// caption: none), the column `wide` taking twice the room of the others and
// an empty column after them the rest of the width.
QGridLayout *CaptionedRow(QWidget *parent, const QList<std::pair<QString, QWidget *>> &boxes,
                          int wide);

using data::DayRow;
using data::ListColumn;

// A flat list of rows chosen one at a time: no tree lines, every row as high
// as the others, the columns' headings, widths and alignments. Its texts are
// not edited in place.
QTreeWidget *RowList(QWidget *parent, const char *name, const QList<ListColumn> &columns);
// The same from the headings and the widths (pixels), with the figures'
// columns aligned right.
QTreeWidget *RowList(QWidget *parent, const char *name, const QStringList &headers,
                     const QList<int> &widths, const QList<int> &rightAligned = {});

// Binds a form's handlers to its controls by the controls' names, as their
// event procedures: a slot <control>_Click() to a button's clicked,
// <control>_Change() to a text box's textChanged and <control>_DblClick() to
// a list's itemDoubleClicked. Controls are looked for among the form's
// descendants; a handler whose control the form lacks is left unbound, and
// so are the controls in boundByForm (a box whose handler answers another
// signal). Call it once, after the form is built.
void ConnectHandlers(QWidget *form, std::initializer_list<const QObject *> boundByForm = {});

} // namespace ui
