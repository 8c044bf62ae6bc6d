/*
 * Stops characters that a text box should not take. A KeyFilter watches one box, picks the
 * function for its kind and runs it on each character of a key press; a code set to 0 makes it
 * swallow the event before the box sees it. Text that code sets in the box does not come through
 * here.
 */
#include "keyfilters.h"

#include <QKeyEvent>
#include <QWidget>

namespace dbModule {

namespace {
constexpr int Backspace = 8;

void keepRange(int &keyAscii, int low, int high)
{
    // '/' is 47, between '.' at 46 and '0' at 48, so both ranges used below would let it in
    // without the last test.
    const bool inRange = keyAscii >= low && keyAscii <= high && keyAscii != '/';
    if (!inRange && keyAscii != Backspace)
        keyAscii = 0;
}
} // namespace

void FilterYesNoKey(int &keyAscii)
{
    switch (keyAscii) {
    case 'y':
    case 'Y':
    case 'n':
    case 'N':
    case Backspace:
        return;
    default:
        keyAscii = 0;
    }
}

void FilterSqlCharKey(int &keyAscii)
{
    if (keyAscii == '\'' || keyAscii == '#' || keyAscii == '[' || keyAscii == ']')
        keyAscii = 0;
}

void FilterDecimalKey(int &keyAscii)
{
    keepRange(keyAscii, '.', '9');
}

void FilterNumberKey(int &keyAscii)
{
    keepRange(keyAscii, ',', '9');
}

void OnEntryFormLoad() {}
void OnEntryFormUnload() {}

KeyFilter::KeyFilter(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

KeyFilter *KeyFilter::install(QWidget *box, Kind kind)
{
    // The box is the filter's parent, so the filter goes with it. A second call adds a filter
    // instead of replacing the first, and a character must then pass both.
    auto *filter = new KeyFilter(kind, box);
    box->installEventFilter(filter);
    return filter;
}

namespace {

// Enter, Tab and Escape drive the screen, and keys with Ctrl, Alt or Meta
// type nothing into a box: no filter looks at them.
bool drivesTheScreen(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    }
}

using Filter = void (*)(int &keyAscii);

Filter filterOf(KeyFilter::Kind kind)
{
    switch (kind) {
    case KeyFilter::Kind::YesNo:
        return FilterYesNoKey;
    case KeyFilter::Kind::SqlChar:
        return FilterSqlCharKey;
    case KeyFilter::Kind::Decimal:
        return FilterDecimalKey;
    case KeyFilter::Kind::Number:
        return FilterNumberKey;
    }
    // Each Kind has returned by now; a new one needs its own case above, as reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Must come before the filter: Enter's text is a carriage return, code 13, which the number
    // filters would set to 0 and so swallow.
    if (drivesTheScreen(key))
        return false;
    // Arrows, Delete and Home type no text: editing keys pass.
    const Filter filter = filterOf(m_kind);
    for (const QChar ch : key->text()) {
        int code = ch.unicode();
        filter(code);
        // One refused character drops the whole event, with whatever else its text holds. A key
        // with empty text never gets here and passes.
        if (code == 0)
            return true;
    }
    return false;
}

} // namespace dbModule
