#pragma once

#include "widgetsfwd.h"

#include <QObject>

namespace ui {

class Screen;

// The keyboard of every screen, as one filter on the application, so that a
// box added later, a combo box's text part or a date box follows the same
// rules as any other. It also keeps the focus in the screen: when the box
// with the focus is disabled or hidden by a save, or a box closes, the focus
// goes back into the screen rather than on to the ribbon.
class Keyboard : public QObject
{
    Q_OBJECT

public:
    // Installs the filter once for the application.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Keyboard(QObject *parent);
    bool keyPress(Screen *screen, QWidget *target, QKeyEvent *event);
    void boxEvent(QWidget *box, QEvent *event);
    void focusChanged(QWidget *old, QWidget *now);
};

enum class Move
{
    Next,     // Tab
    Previous, // Shift+Tab
    NextBox,  // Enter: as Tab, passing over the screen's helper buttons
};

// Return or the keypad's Enter.
bool isEnter(int key);
// Enter as a box takes it: with Ctrl or Alt it is another key.
bool isPlainEnter(const QKeyEvent *event);

// Why a box lost (or took) the focus: leaving it for another box of the
// screen runs its handler; the window losing the focus, or a pop-up
// opening or closing, does not. The event must be a focus event.
bool leftForAnotherBox(const QEvent *event);

// Moves the focus to the box after (or before) the one holding current in
// the screen's visual order, going round at the ends.
void moveFocus(Screen *screen, QWidget *current, Move move);

// A form taller than its window scrolls to show the box.
void scrollTo(Screen *screen, QWidget *box);

} // namespace ui
