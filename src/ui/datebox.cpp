#include "datebox.h"

#include "datepickers.h"

#include "data/texthelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <optional>

namespace ui {

namespace {

constexpr int FirstYear = 1900;
constexpr int LastYear = 2099;

bool isSeparator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One part of a typed date: its digits, whether more may still come in it,
// and whether fewer digits than its full width may stand for it (a
// separator ends the part; a year of two digits).
struct Part
{
    QString digits;
    bool open = true;
    bool mayBeShort = true;
};

struct Typed
{
    Part day, month, year;
    int begun = 0; // parts begun: 1 the day, 2 the month, 3 the year
};

// The parts of keys typed as d-m-y (with - / or . between) or as ddmmyyyy;
// nothing when the keys fit neither form. Parts not begun take any value.
std::optional<Typed> split(const QString &keys)
{
    Typed typed;
    if (keys.isEmpty())
        return typed;
    QStringList pieces{QString()};
    for (const QChar c : keys) {
        if (isSeparator(c)) {
            if (pieces.last().isEmpty() || pieces.size() == 3)
                return std::nullopt;
            pieces << QString();
        } else if (isDigit(c)) {
            pieces.last() += c;
        } else {
            return std::nullopt;
        }
    }
    if (pieces.size() == 1) {
        const qsizetype n = keys.size();
        if (n > 8)
            return std::nullopt;
        // One digit may still be a day ended by a separator.
        typed.day = {keys.left(2), n < 2, n == 1};
        typed.month = {keys.mid(2, 2), n < 4, false};
        typed.year = {keys.mid(4), n < 8, false};
        typed.begun = n <= 2 ? 1 : n <= 4 ? 2 : 3;
        return typed;
    }
    const std::array<qsizetype, 3> widths{2, 2, 4};
    const std::array<Part *, 3> parts{&typed.day, &typed.month, &typed.year};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i).size() > widths.at(i))
            return std::nullopt;
        const bool last = i == pieces.size() - 1;
        *parts.at(i) = {pieces.at(i), last && pieces.at(i).size() < widths.at(i), true};
    }
    typed.begun = int(pieces.size());
    return typed;
}

// The year a two-digit year stands for, as every date read from a text.
int fullYear(int twoDigits)
{
    static const QList<int> years = [] {
        QList<int> all;
        for (int yy = 0; yy <= 99; ++yy)
            all << data::ParseDateText(QStringLiteral("1-1-%1").arg(yy)).year();
        return all;
    }();
    return years.at(twoDigits);
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// The days (last 31) or months (last 12) a part may still come to.
QList<int> values(const Part &part, int last)
{
    QList<int> out;
    const bool asTyped = !part.digits.isEmpty() && (part.mayBeShort || part.digits.size() == 2);
    for (int v = 1; v <= last; ++v) {
        if ((asTyped && part.digits.toInt() == v) ||
            (part.open && twoDigits(v).startsWith(part.digits)))
            out << v;
    }
    return out;
}

QList<int> years(const Part &part)
{
    QList<int> out;
    for (int y = FirstYear; y <= LastYear; ++y)
        if (QString::number(y).startsWith(part.digits))
            out << y;
    if (part.mayBeShort && part.digits.size() <= 2)
        for (int yy = 0; yy <= 99; ++yy)
            if (twoDigits(yy).startsWith(part.digits))
                out << fullYear(yy);
    return out;
}

bool someDate(const QList<int> &days, const QList<int> &months, const QList<int> &yearList)
{
    if (yearList.isEmpty())
        return false;
    const bool leap = std::any_of(yearList.cbegin(), yearList.cend(), QDate::isLeapYear);
    for (const int m : months) {
        const int most = m == 2 ? (leap ? 29 : 28) : QDate(2001, m, 1).daysInMonth();
        if (std::any_of(days.cbegin(), days.cend(), [most](int d) { return d <= most; }))
            return true;
    }
    return false;
}

// The part of the shown "dd-MM-yyyy" at a caret position.
QDateTimeEdit::Section partAt(int position)
{
    return position <= 2   ? QDateTimeEdit::DaySection
           : position <= 5 ? QDateTimeEdit::MonthSection
                           : QDateTimeEdit::YearSection;
}

bool inRange(const QDate &date)
{
    return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear;
}

// What keys typed over start come to: whether they can still be a date, the
// date they read as so far (invalid while they cannot be read yet), the part
// being typed and whether the date is whole (its year typed in full).
struct Reading
{
    bool possible = false;
    QDate date;
    QDateTimeEdit::Section part = QDateTimeEdit::DaySection;
    bool whole = false;
};

// Digits alone typed into the month or the year of start.
std::optional<Reading> readPart(const QString &keys, const QDate &start,
                                QDateTimeEdit::Section part)
{
    if (!std::all_of(keys.cbegin(), keys.cend(), isDigit))
        return std::nullopt;
    Reading reading{true, {}, part, false};
    if (part == QDateTimeEdit::MonthSection) {
        const Part month{keys, keys.size() < 2, true};
        const QList<int> months = keys.size() <= 2 ? values(month, 12) : QList<int>();
        if (!someDate({start.day()}, months, {start.year()}))
            return std::nullopt;
        if (keys.toInt() >= 1)
            reading.date = QDate(start.year(), keys.toInt(), start.day());
        return reading;
    }
    const Part year{keys, keys.size() < 4, true};
    const QList<int> yearList = keys.size() <= 4 ? years(year) : QList<int>();
    if (!someDate({start.day()}, {start.month()}, yearList))
        return std::nullopt;
    if (keys.size() == 4)
        reading.date = QDate(keys.toInt(), start.month(), start.day());
    else if (keys.size() == 2)
        reading.date = QDate(fullYear(keys.toInt()), start.month(), start.day());
    reading.whole = keys.size() == 4;
    return reading;
}

Reading read(const QString &keys, const QDate &start, QDateTimeEdit::Section from)
{
    if (from == QDateTimeEdit::MonthSection || from == QDateTimeEdit::YearSection)
        if (const std::optional<Reading> part = readPart(keys, start, from))
            return *part;
    const std::optional<Typed> typed = split(keys);
    if (!typed || !someDate(values(typed->day, 31), values(typed->month, 12), years(typed->year)))
        return {};
    auto text = [](const Part &part, int shown) {
        return part.digits.toInt() >= 1 ? part.digits : QString::number(shown);
    };
    const Part &year = typed->year;
    const bool yearRead = year.digits.size() == 4 || (year.mayBeShort && year.digits.size() == 2);
    const QDate date = data::ParseDateText(
        text(typed->day, start.day()) % QLatin1Char('-') % text(typed->month, start.month()) %
        QLatin1Char('-') % (yearRead ? year.digits : QString::number(start.year())));
    static constexpr std::array<QDateTimeEdit::Section, 4> parts{
        QDateTimeEdit::DaySection, QDateTimeEdit::DaySection, QDateTimeEdit::MonthSection,
        QDateTimeEdit::YearSection};
    return {true, inRange(date) ? date : QDate(), parts.at(std::size_t(typed->begun)),
            year.digits.size() == 4};
}

} // namespace

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QLatin1String(ui::DatePickerFormat));
    setMinimumDate(QDate(FirstYear, 1, 1));
    setMaximumDate(QDate(LastYear, 12, 31));
    // A click in the text ends the typing; the part clicked is the one
    // digits alone change, even once the click has selected the whole text.
    lineEdit()->installEventFilter(this);
}

bool DateBox::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == lineEdit() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        endTyping();
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_clicked = partAt(lineEdit()->cursorPositionAt(at));
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool typed =
        !isReadOnly() && text.size() == 1 && text.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) {
        type(text.front());
        event->accept();
        return;
    }
    if (m_typing && event->key() == Qt::Key_Backspace) {
        erase();
        event->accept();
        return;
    }
    // A modifier held for the next character (Shift for a "/") goes on
    // with the typing; any other key ends it.
    static constexpr std::array<int, 7> modifiers{Qt::Key_Shift,  Qt::Key_Control, Qt::Key_Alt,
                                                  Qt::Key_Meta,   Qt::Key_AltGr,   Qt::Key_CapsLock,
                                                  Qt::Key_NumLock};
    if (std::find(modifiers.cbegin(), modifiers.cend(), event->key()) == modifiers.cend()) {
        endTyping();
        m_clicked = DaySection;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    endTyping();
    m_clicked = DaySection;
    QDateEdit::focusOutEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    endTyping();
    QDateEdit::mousePressEvent(event);
}

void DateBox::type(QChar key)
{
    if (!m_typing) {
        // With the whole text selected by the keys the typing replaces the
        // whole date; otherwise the part the caret or a click is in decides
        // what digits alone change.
        const QLineEdit *edit = lineEdit();
        const bool all = edit->hasSelectedText() && edit->selectedText() == edit->text();
        m_from = all ? m_clicked : currentSection();
        m_start = date();
        m_keys.clear();
    }
    const QString keys = m_keys + key;
    if (!read(keys, m_start, m_from).possible) {
        QApplication::beep();
        return;
    }
    m_typing = true;
    m_keys = keys;
    showTyped();
}

void DateBox::erase()
{
    m_keys.chop(1);
    if (!m_keys.isEmpty()) {
        showTyped();
        return;
    }
    setDate(m_start);
    endTyping();
}

void DateBox::showTyped()
{
    const Reading reading = read(m_keys, m_start, m_from);
    if (reading.date.isValid() && reading.date != date())
        setDate(reading.date);
    setSelectedSection(reading.part);
    if (reading.whole)
        endTyping();
}

void DateBox::endTyping()
{
    m_typing = false;
    m_keys.clear();
}

} // namespace ui
