/*
 * Makes named buttons and rows of them, and filters a form's key presses so that Enter and Esc
 * work the form. A key goes to preview first, then to the fixed keys; returning false lets the
 * widget have it. Only controls that exist when watchChildren() runs get the filter, so it is
 * called after the form is built.
 */
#include "formkeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace login {

QPushButton *NamedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

// The form is also the QObject parent, so the filter is deleted with it.
FormKeys::FormKeys(QWidget *form) : QObject(form), m_form(form) {}

void FormKeys::watchChildren()
{
    m_form->installEventFilter(this);
    const auto children = m_form->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

bool FormKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    if (preview && preview(target, key))
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter still counts as Enter; with Ctrl or Alt the key stays with the widget.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // A button with the focus is pressed by Enter, as the operator expects.
        if (auto *button = qobject_cast<QPushButton *>(target)) {
            if (button->isEnabled())
                button->click();
            // Enter on a disabled button is used up too, and does not move the focus.
            return true;
        }
        {
            // As the keystroke Tab: the focus moves on in the form's tab order.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this filter again, preview included, and falls to the default
            // case. sendEvent returns only after delivery, so the event can live on the stack.
            QCoreApplication::sendEvent(target, &tab);
            return true;
        }
    case Qt::Key_Escape:
        if (cancelButton && cancelButton->isEnabled()) {
            cancelButton->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace login
