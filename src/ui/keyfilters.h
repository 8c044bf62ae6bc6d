#pragma once

#include "widgetsfwd.h"

#include <QObject>

namespace dbModule {

// Key filters of the text boxes. Each takes the typed character code and
// sets it to 0 to cancel the key. They are a typing convenience only:
// values reach SQL as bound parameters whatever a box holds.
void FilterYesNoKey(int &keyAscii);   // y Y n N and Backspace
void FilterSqlCharKey(int &keyAscii); // everything but ' # [ ]
void FilterDecimalKey(int &keyAscii); // digits, point, Backspace
void FilterNumberKey(int &keyAscii);  // digits, point, comma, minus, Backspace

// Hooks the entry screens call on load and unload; they do nothing.
void OnEntryFormLoad();
void OnEntryFormUnload();

// An event filter that runs one of the key filters on the characters typed
// into a box. Enter, Tab and Escape and keys with Ctrl or Alt pass
// untouched (they type nothing into a box and drive the screen).
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        YesNo,
        SqlChar,
        Decimal,
        Number
    };

    KeyFilter(Kind kind, QObject *parent);
    Kind kind() const { return m_kind; }

    // Installs a filter of this kind on the box; the box owns it.
    static KeyFilter *install(QWidget *box, Kind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Kind m_kind;
};

} // namespace dbModule
