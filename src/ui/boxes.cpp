#include "boxes.h"

#include "datebox.h"
#include "datepickers.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>

namespace ui {

QLineEdit *FigureBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    box->setPalette(palette);
    return box;
}

void HoldChars(QWidget *box, int chars)
{
    const QFontMetrics metrics = box->fontMetrics();
    // The text's room plus the box's frame and margins: a line box's own
    // size hint is the room of 17 "x" and those.
    const int frame = box->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    box->setMinimumWidth(metrics.averageCharWidth() * chars + std::max(frame, 12));
}

QDateEdit *DatePicker(QWidget *parent, const char *name, const QString &toolTip)
{
    auto *picker = new DateBox(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLatin1String(ui::DatePickerFormat));
    picker->setToolTip(toolTip);
    return picker;
}

} // namespace ui
