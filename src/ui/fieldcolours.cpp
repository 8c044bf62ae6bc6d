#include "fieldcolours.h"

#include "mainwindow.h"
#include "screen.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

// The colour the box had before it took the focus, given back when it
// loses it.
constexpr auto HeldColour = "ui.fieldColourBeforeFocus";
// The box had its first showing (and its field colour, when it wanted one).
constexpr auto Painted = "ui.fieldColourPainted";

bool isReadOnly(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->isReadOnly();
    return false;
}

bool isInput(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

// Only the active and inactive looks change: a disabled box keeps the
// style's disabled look. A combo box that takes no typing is drawn as a
// button, so its button colour changes with it.
void setColour(QWidget *box, const QColor &colour)
{
    QPalette palette = box->palette();
    const bool buttonLike = [box] {
        auto *combo = qobject_cast<QComboBox *>(box);
        return combo && !combo->isEditable();
    }();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, colour);
        if (buttonLike)
            palette.setColor(group, QPalette::Button, colour);
    }
    box->setPalette(palette);
}

QColor colourOf(const QWidget *box)
{
    return box->palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

bool isPartOfCompoundInput(const QWidget *widget, const QWidget *screen)
{
    for (const QWidget *w = widget->parentWidget(); w && w != screen; w = w->parentWidget()) {
        if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
            qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
            qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QCalendarWidget *>(w))
            return true;
    }
    return false;
}

bool isColouredBox(const QWidget *widget, const QWidget *screen)
{
    if (!widget || widget == screen || !isInput(widget) || isReadOnly(widget))
        return false;
    if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    return !isPartOfCompoundInput(widget, screen);
}

void paintField(QWidget *box)
{
    if (box->property(Painted).toBool())
        return;
    box->setProperty(Painted, true);
    if (box->palette().isBrushSet(QPalette::Active, QPalette::Base))
        return;
    setColour(box, modVoucherModify::FieldBackColor());
}

void moveFocusColour(QWidget *old, QWidget *now)
{
    if (old && old->property(HeldColour).isValid()) {
        const QColor held = old->property(HeldColour).value<QColor>();
        old->setProperty(HeldColour, QVariant());
        // A colour the screen gave the box meanwhile stays.
        if (colourOf(old) == modVoucherModify::FocusBackColor())
            setColour(old, held);
    }
    const Screen *screen = Screen::of(now);
    if (!screen || !isColouredBox(now, screen))
        return;
    QColor held = colourOf(now);
    // A screen that colours the box with the focus itself left the focus
    // colour on it already; the box goes back to the field colour.
    if (held == modVoucherModify::FocusBackColor())
        held = modVoucherModify::FieldBackColor();
    now->setProperty(HeldColour, held);
    setColour(now, modVoucherModify::FocusBackColor());
}

} // namespace ui
