/*
 * Looks up stored entry words in the catalogue and prepares them for SQL. Reads by type index the
 * table directly, while reads by word scan it. The word lists made here can be passed to Bound,
 * which collects the values and returns their numbered marks.
 */
#include "entrytypes.h"

#include "platform/db/recordset.h"

#include <QStringList>

namespace entrytypes {

// The rows stand in the order of Type, so of() can index them.
static_assert([] {
    // Swapping the Payment and Receipt rows, for example, puts value 3 where row 2 is expected,
    // and the build stops.
    int row = 0;
    for (const EntryType &entry : Catalogue) {
        if (static_cast<int>(entry.type) != row++)
            return false;
    }
    return true;
}());

QString word(Type type)
{
    return QLatin1String(of(type).word);
}

bool is(const QVariant &stored, Type type)
{
    return platform::textOf(stored) == QLatin1String(of(type).word);
}

// The pointer leads into the constant table, so it stays valid for the whole run.
const EntryType *find(QStringView stored)
{
    for (const EntryType &entry : Catalogue) {
        if (stored == QLatin1String(entry.word))
            return &entry;
    }
    return nullptr;
}

// "milk sale" counts as MilkSale here, though find() returns nullptr for it.
Counted countedAs(const QVariant &stored)
{
    const QString text = platform::textOf(stored);
    for (const EntryType &entry : Catalogue) {
        if (text.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0)
            return entry.counted;
    }
    return Counted::Nothing;
}

namespace {

// The words of the rows picked, in the catalogue's order.
template <class Pick> QVariantList wordsWhere(Pick pick)
{
    QVariantList words;
    for (const EntryType &entry : Catalogue) {
        if (pick(entry))
            words << QString(QLatin1String(entry.word));
    }
    return words;
}

} // namespace

QVariantList wordsCounted(Counted counted)
{
    return wordsWhere([counted](const EntryType &entry) { return entry.counted == counted; });
}

QVariantList wordsMoving(Stock stock)
{
    return wordsWhere([stock](const EntryType &entry) { return entry.stock == stock; });
}

QString boundMarks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

QString Bound::add(const QVariant &value)
{
    m_values << value;
    // The size is taken after the append, so the first value is ?1.
    return QStringLiteral("?") + QString::number(m_values.size());
}

// After two earlier values, a list of two gives "?3, ?4". Equal values are not merged; to reuse a
// value, repeat its mark in the statement.
QString Bound::add(const QVariantList &values)
{
    QStringList marks;
    for (const QVariant &value : values)
        marks << add(value);
    return marks.join(QStringLiteral(", "));
}

QString Bound::in(const QString &column, const QVariantList &words)
{
    return column + QStringLiteral(" IN (") + add(words) + QStringLiteral(")");
}

} // namespace entrytypes
