/*
 * Turns a typed search pattern into a list of elements, matches text against it in memory, and
 * offers the same test to SQLite as a function for WHERE clauses. Pattern and text both go through
 * fold, so the matcher compares folded UTF-16 units and needs no case logic of its own. Inside
 * SQL, the callback reads its arguments as text and keeps the parsed pattern with the running
 * statement. The row filter builds conditions that name this function, so counting and paging
 * register it on the connection before they run their query.
 */
#include "likepattern.h"

#include "session.h"

#include "platform/core/numbers.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <vector>

namespace data {

namespace {

// One element of a parsed pattern; every element but Star stands for
// exactly one character of the text.
struct Element
{
    enum class Kind
    {
        Star,
        Any,
        Digit,
        Literal,
        Set,
    };
    Kind kind = Kind::Literal;
    char16_t literal = 0;
    // Turns the finding of both single and ranges around; it has a meaning for a Set alone.
    bool negated = false;
    QString single;                                    // the listed characters, folded
    std::vector<std::pair<char16_t, char16_t>> ranges; // folded bounds
};

using Pattern = std::vector<Element>;

// Folds one UTF-16 unit to one unit, so folding never changes the length of a text and positions
// in it stay valid.
char16_t fold(QChar c)
{
    return c.toCaseFolded().unicode();
}

// "[...]" from just after the "[": the element and where the pattern goes
// on; no element for "[]"; false when the bracket is never closed.
bool parseSet(QStringView pattern, qsizetype &at, Pattern &out)
{
    // The first "]" closes the set, so a "]" cannot itself be listed in one.
    const qsizetype close = pattern.indexOf(QLatin1Char(']'), at);
    // Nothing has been moved or added at this point, so parse can go on to take the "[" as a
    // literal and read the following characters as usual.
    if (close < 0)
        return false;
    QStringView body = pattern.sliced(at, close - at);
    at = close + 1;
    // The brackets are already passed over and no element is added: "a[]b" parses like "ab".
    if (body.isEmpty())
        return true;
    Element set;
    set.kind = Element::Kind::Set;
    // "!" negates only as the first character; later it is a listed character. "[!]" leaves a
    // negated set with nothing in it, which accepts any one character.
    if (body.front() == QLatin1Char('!')) {
        set.negated = true;
        body = body.sliced(1);
    }
    for (qsizetype i = 0; i < body.size(); ++i) {
        // A range needs a character on both sides of the "-". In "[a-]" both "a" and "-" are
        // listed singly, and "[a-c-e]" gives the range a to c, then "-" and "e" as single
        // characters.
        if (i + 2 < body.size() && body.at(i + 1) == QLatin1Char('-')) {
            set.ranges.emplace_back(fold(body.at(i)), fold(body.at(i + 2)));
            i += 2;
        } else {
            set.single += QChar(fold(body.at(i)));
        }
    }
    out.push_back(std::move(set));
    return true;
}

Pattern parse(QStringView pattern)
{
    Pattern out;
    for (qsizetype at = 0; at < pattern.size();) {
        const QChar c = pattern.at(at++);
        Element e;
        if (c == QLatin1Char('*')) {
            // Neighbouring stars mean the same as one, so "a**b" is stored as "a*b".
            if (!out.empty() && out.back().kind == Element::Kind::Star)
                continue;
            e.kind = Element::Kind::Star;
        } else if (c == QLatin1Char('?')) {
            e.kind = Element::Kind::Any;
        } else if (c == QLatin1Char('#')) {
            // parseSet runs only for a "[". When it returns true it has moved the position and
            // added its own element, or none for "[]", so the loop must not add another.
            e.kind = Element::Kind::Digit;
        } else if (c == QLatin1Char('[') && parseSet(pattern, at, out)) {
            continue;
        } else {
            e.literal = fold(c);
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Expects c already folded, because the stored literals, lists and range bounds are.
bool matchesOne(const Element &e, char16_t c)
{
    switch (e.kind) {
    case Element::Kind::Any:
        return true;
    case Element::Kind::Digit:
        return c >= u'0' && c <= u'9';
    case Element::Kind::Literal:
        return c == e.literal;
    case Element::Kind::Set: {
        bool found = e.single.contains(QChar(c));
        for (const auto &[low, high] : e.ranges)
            found = found || (c >= low && c <= high);
        return found != e.negated;
    }
    // A star has no single character to test; matches handles it before calling here.
    case Element::Kind::Star:
        break;
    }
    return false;
}

// The classic walk with one remembered star: on a mismatch the last star
// takes one more character and the rest is tried again.
bool matches(const Pattern &pattern, QStringView text)
{
    const std::size_t m = pattern.size();
    std::size_t p = 0;
    qsizetype i = 0;
    // m is past the last element and means that no star has been met yet, so a mismatch then fails
    // at once.
    std::size_t starP = m;
    qsizetype starI = 0;
    while (i < text.size()) {
        if (p < m && pattern[p].kind == Element::Kind::Star) {
            starP = p++;
            starI = i;
        } else if (p < m && matchesOne(pattern[p], fold(text.at(i)))) {
            ++p;
            ++i;
        } else if (starP < m) {
            // Goes back to just after the star, with one more character given to it. For "*ab" on
            // "aab", the first "a" fits but the second is no "b"; the star takes the first "a" and
            // "ab" then fits the rest. Earlier stars need no second try, since the latest one can
            // absorb whatever they could.
            p = starP + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    // The text is used up, and what remains of the pattern may only be stars, which match nothing
    // as well: "ab*" accepts "ab".
    while (p < m && pattern[p].kind == Element::Kind::Star)
        ++p;
    return p == m;
}

// Looks at the stored type before asking for text, so that numbers get the spelling chosen here
// rather than the engine's own conversion.
QString textOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return numbers::plainNumber(sqlite3_value_double(value));
    default:
        break;
    }
    // The text is fetched before its size, because this call may convert the value to UTF-16 and
    // the size must be that of the converted form. Bytes divided by 2 give the units.
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(value));
    return text ? QString::fromUtf16(text, sqlite3_value_bytes16(value) / 2) : QString();
}

void sqlLikePattern(sqlite3_context *context, int, sqlite3_value **args)
{
    // Answers 0 rather than Null, so the condition is plainly false and a NOT around it is true.
    if (sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The pattern is parsed once per statement, not once per row.
    auto *pattern = static_cast<Pattern *>(sqlite3_get_auxdata(context, 1));
    if (!pattern) {
        pattern = new Pattern(parse(textOf(args[1])));
        // SQLite owns the parsed pattern from here on and frees it through the callback; it must
        // not be deleted in this function. Index 1 ties it to the pattern argument.
        sqlite3_set_auxdata(context, 1, pattern, [](void *p) { delete static_cast<Pattern *>(p); });
        // The engine may have dropped it at once; read it back.
        pattern = static_cast<Pattern *>(sqlite3_get_auxdata(context, 1));
        if (!pattern) {
            // Without a kept copy, the pattern is parsed for this row alone and freed on return.
            const Pattern once = parse(textOf(args[1]));
            sqlite3_result_int(context, matches(once, textOf(args[0])) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(context, matches(*pattern, textOf(args[0])) ? 1 : 0);
}

} // namespace

bool MatchesLikePattern(QStringView text, QStringView pattern)
{
    return matches(parse(pattern), text);
}

void RegisterLikePattern(const platform::Database &db)
{
    try {
        // Calling the function is the test for it: an error is taken to mean that this connection
        // lacks it, and registration goes ahead.
        db.scalar(QStringLiteral("SELECT LikePattern('', '')"));
        return;
    } catch (const platform::DbError &) {
        // not there yet
    }
    const QVariant handle = db.handle().driver()->handle();
    sqlite3 *raw = nullptr;
    // The driver's handle comes as an untyped variant, so its type name is checked before the
    // cast. The variant holds the pointer itself, hence the extra level of indirection.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        raw = *static_cast<sqlite3 *const *>(handle.constData());
    if (!raw)
        throw platform::DbError(platform::dberr::Generic,
                                QStringLiteral("The search function needs an SQLite connection."));
    // Deterministic holds because the result depends on the two arguments alone; a change that
    // made it read other state would have to drop the flag.
    const int rc =
        sqlite3_create_function_v2(raw, "LikePattern", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                   nullptr, &sqlLikePattern, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw platform::DbError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(raw)),
                                            QStringLiteral("adding the search function"));
}

// Adds one condition and its value together, which keeps the "?" marks and values in step. Two
// calls give " WHERE LikePattern(a, ?) AND LikePattern(b, ?)". The column name goes into the SQL
// as it stands, so it must come from code, not from typed text.
void FilteredRows::match(const char *column, const QString &pattern)
{
    if (pattern.isEmpty())
        return;
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    where += QStringLiteral("LikePattern(%1, ?)").arg(QLatin1String(column));
    values << pattern;
}

// "12" becomes "12*". Wildcards in the typed text keep their effect, and an empty box adds no
// condition.
void FilteredRows::matchStart(const char *column, const QString &typed)
{
    if (!typed.isEmpty())
        match(column, typed + u'*');
}

qint64 CountRows(const platform::Database &db, const FilteredRows &rows)
{
    RegisterLikePattern(db);
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + rows.table + rows.where, rows.values)
        .toLongLong();
}

// The limit and offset marks follow those of the filter, so their values are appended last, limit
// first. The columns and the order are put in as SQL text and must come from code.
platform::RecordSet PageOfRows(const platform::Database &db, const FilteredRows &rows,
                               const QString &columns, const QString &orderBy, qint64 offset,
                               qint64 limit)
{
    RegisterLikePattern(db);
    return data::openRecordset(db,
                               QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                                   rows.table + rows.where + QStringLiteral(" ORDER BY ") +
                                   orderBy + QStringLiteral(" LIMIT ? OFFSET ?"),
                               rows.values + QVariantList{limit, offset});
}

} // namespace data
