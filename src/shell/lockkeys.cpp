#include "lockkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace shell {

namespace {
// A key press is offered to the window, then to the focus widget and up its
// parents; only the focus widget's (or the active window's) delivery counts.
bool firstDelivery(QObject *watched)
{
    if (!watched->isWidgetType())
        return false;
    QWidget *focus = QApplication::focusWidget();
    auto *widget = static_cast<QWidget *>(watched);
    return focus ? widget == focus : widget->isWindow();
}
} // namespace

LockKeys::LockKeys(QObject *parent) : QObject(parent) {}

bool LockKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && firstDelivery(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat()) {
            switch (key->key()) {
            case Qt::Key_CapsLock:
                m_caps = !m_caps;
                emit changed();
                break;
            case Qt::Key_NumLock:
                m_num = !m_num;
                emit changed();
                break;
            case Qt::Key_Insert:
                m_insert = !m_insert;
                emit changed();
                break;
            default:
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
