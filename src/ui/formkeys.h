#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace login {

// A button whose object name is the control's name.
QPushButton *NamedButton(QWidget *parent, const char *name, const QString &caption);
// The buttons side by side.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);

// The keys a form sees before its controls: Enter moves to the next control as
// Tab does, Esc presses the form's cancel button. A screen's own keys (a list
// that opens on Enter, function keys) go first through `preview`, which
// returns true when it handled the key.
class FormKeys : public QObject
{
public:
    explicit FormKeys(QWidget *form);

    // Installs the filter on the form and every control it holds now.
    void watchChildren();

    std::function<bool(QWidget *target, QKeyEvent *event)> preview;
    QPointer<QAbstractButton> cancelButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
};

} // namespace login
