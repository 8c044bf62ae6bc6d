#include "boxes.h"

#include "datepickers.h"

#include <QDateEdit>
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

QDateEdit *DatePicker(QWidget *parent, const char *name, const QString &toolTip)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLatin1String(modVoucherModify::DatePickerFormat));
    picker->setToolTip(toolTip);
    return picker;
}

} // namespace ui
