/*
 * Makes push buttons that can be found by object name and lines them up left to right.
 */
#include "buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QPushButton *NamedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    // Starts without a parent, so the caller owns it until it is put into a widget or layout.
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

} // namespace ui
