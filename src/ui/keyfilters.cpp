#include "keyfilters.h"

#include <QKeyEvent>
#include <QWidget>

namespace dbModule {

namespace {
constexpr int Backspace = 8;

void keepRange(int &keyAscii, int low, int high)
{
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
    auto *filter = new KeyFilter(kind, box);
    box->installEventFilter(filter);
    return filter;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false; // arrows, Delete, Home: editing keys that type nothing
    for (const QChar ch : text) {
        int code = ch.unicode();
        switch (m_kind) {
        case Kind::YesNo:
            FilterYesNoKey(code);
            break;
        case Kind::SqlChar:
            FilterSqlCharKey(code);
            break;
        case Kind::Decimal:
            FilterDecimalKey(code);
            break;
        case Kind::Number:
            FilterNumberKey(code);
            break;
        }
        if (code == 0)
            return true;
    }
    return false;
}

} // namespace dbModule
