#include "texthelpers.h"

#include "schema.h"
#include "session.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

using platform::DbError;

namespace modVoucherModify {

namespace {

QString removeAll(QString text, QStringView set)
{
    for (const QChar ch : set)
        text.remove(ch);
    return text;
}

// A whole number the way the original conversion reads one: blanks
// ignored, a fraction rounded half to even, anything else a type mismatch.
int toNumber(const QString &part)
{
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        throw DbError(13, QStringLiteral("Type mismatch"));
    return static_cast<int>(std::nearbyint(value));
}

bool isSeparator(QChar ch)
{
    return ch == QLatin1Char('/') || ch == QLatin1Char('.') || ch == QLatin1Char('-');
}

struct DayMonthYear
{
    int day = 0, month = 0, year = 0;
};

DayMonthYear readParts(const QString &text)
{
    DayMonthYear parts;
    qsizetype first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isSeparator(text.at(i)))
            continue;
        if (first < 0) {
            first = i;
            parts.day = toNumber(text.left(i));
        } else {
            parts.month = toNumber(MonthNumber(text.mid(first + 1, i - first - 1)));
            parts.year = toNumber(text.mid(i + 1));
        }
    }
    return parts;
}

QDate dateOf(const QString &text)
{
    DayMonthYear p = readParts(text);
    if (p.year < 60)
        p.year += 2000;
    else if (p.year <= 99)
        p.year += 1900;
    else if (p.year < 1900)
        p.year += 2000;
    if (p.month > 12 && p.day <= 12)
        std::swap(p.day, p.month);
    return QDate(p.year, p.month, p.day);
}

QVariant defaultFor(schema::JetKind kind)
{
    switch (kind) {
    case schema::JetKind::Long:
    case schema::JetKind::Double:
    case schema::JetKind::Numeric:
    case schema::JetKind::Byte:
        return 0;
    case schema::JetKind::Date:
        return QStringLiteral("1899-12-30");
    case schema::JetKind::DateTime:
        return QStringLiteral("1899-12-30 00:00:00");
    case schema::JetKind::Time:
        return QStringLiteral("00:00:00");
    default:
        return QString(QLatin1String(""));
    }
}

// Draws the row lines of StripeListView.
class StripeDelegate : public QStyledItemDelegate
{
public:
    StripeDelegate(bool stripe, QColor colour, QObject *parent)
        : QStyledItemDelegate(parent), m_stripe(stripe), m_colour(colour)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool second = index.row() % 2 == 0;
        if (m_stripe && second)
            painter->fillRect(option.rect, m_colour);
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_stripe && second) {
            painter->save();
            painter->setPen(m_colour);
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->restore();
        }
    }

private:
    bool m_stripe;
    QColor m_colour;
};

} // namespace

QString ProperCase(const QString &text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0 || result.at(i - 1) == QLatin1Char(' '))
            result[i] = result.at(i).toUpper();
    }
    return result.trimmed();
}

QString StripQuotes(const QString &text)
{
    return removeAll(text, u"'[]").trimmed();
}

QString StripSymbols(const QString &text)
{
    return removeAll(text, u"`~!#$^'[]");
}

QString StripAllSymbols(const QString &text)
{
    return removeAll(text, u"`~!@#$%^&*()_\\/,;:'[]|{}");
}

QString MonthNumber(const QString &text)
{
    static const QStringList months = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    const qsizetype i = months.indexOf(text);
    return i < 0 ? text : QString::number(i + 1);
}

QDate ParseDateText(const QString &text)
{
    const QDate date = dateOf(text);
    return date.isValid() ? date : QDate();
}

QDate ParseDate(const QString &text, QDateEdit *picker)
{
    const QDate date = ParseDateText(text);
    if (date.isValid() && picker)
        picker->setDate(date);
    return picker ? picker->date() : date;
}

void FixNulls(const platform::Database &db, const QString &table)
{
    const schema::Table *t = schema::table(schema::DataFile::Company, table);
    if (!t)
        return;
    for (qsizetype i = 1; i < t->columns.size(); ++i) {
        const schema::Column &c = t->columns.at(i);
        try {
            const QString name = platform::Database::quoted(c.name);
            db.execute(QStringLiteral("UPDATE ") + platform::Database::quoted(t->name) +
                           QStringLiteral(" SET ") + name + QStringLiteral(" = ? WHERE ") + name +
                           QStringLiteral(" IS NULL"),
                       {defaultFor(c.kind)});
        } catch (const DbError &) {
            // A column the file lacks or that refuses the default keeps its Nulls.
        }
    }
}

void StripeListView(QAbstractItemView *list, bool stripe, const QColor &colour)
{
    if (!list)
        return;
    QAbstractItemDelegate *old = list->itemDelegate();
    const bool empty = !list->model() || list->model()->rowCount() == 0;
    QAbstractItemDelegate *next = nullptr;
    if (!empty) {
        const QColor lineColour =
            colour.isValid() ? colour : list->palette().color(QPalette::AlternateBase).darker(110);
        next = new StripeDelegate(stripe, lineColour, list);
    } else if (dynamic_cast<StripeDelegate *>(old)) {
        next = new QStyledItemDelegate(list);
    }
    if (next) {
        list->setItemDelegate(next);
        if (dynamic_cast<StripeDelegate *>(old))
            old->deleteLater();
    }
    list->viewport()->update();
}

} // namespace modVoucherModify
