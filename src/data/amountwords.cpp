/*
 * Turns decimal text into words in two stages: read() parses and rounds the text into sign, rupees
 * and paise, then AmountInWords picks the phrasing and rupeeWords spells the rupees. The work
 * stays on digits and integers, so no binary floating point can shift the rounding. Malformed text
 * leaves through typeMismatch as a DbError.
 */
#include "amountwords.h"

#include "platform/db/dberror.h"

#include <QRegularExpression>

namespace Valword {

namespace {

// Each word carries its own trailing blank, so words join with one blank.
const char *const Units[] = {"",      "ONE ", "TWO ",   "THREE ", "FOUR ",
                             "FIVE ", "SIX ", "SEVEN ", "EIGHT ", "NINE "};
const char *const Tens[] = {"",       "",       "TWENTY ",  "THIRTY ", "FOURTY ",
                            "FIFTY ", "SIXTY ", "SEVENTY ", "EIGHTY ", "NINETY "};
const char *const Teens[] = {"TEN ",     "ELEVEN ",  "TWELVE ",    "THIRTEEN ", "FOURTEEN ",
                             "FIFTEEN ", "SIXTEEN ", "SEVENTEEN ", "EIGHTEEN ", "NINETEEN "};

constexpr quint64 Crore = 10000000;
// Eighteen digits of rupees at most: far beyond any voucher, and safe in 64 bits.
constexpr int MaxRupeeDigits = 18;

[[noreturn]] void typeMismatch()
{
    throw platform::DbError(13, QStringLiteral("Type mismatch"));
}

QString twoDigits(unsigned n)
{
    if (n >= 10 && n < 20)
        return QLatin1String(Teens[n - 10]);
    return QLatin1String(Tens[n / 10]) + QLatin1String(Units[n % 10]);
}

QString group(unsigned n, const char *scale)
{
    return n == 0 ? QString() : twoDigits(n) + QLatin1String(scale);
}

// Words of the rupees; "AND " before the last two digits when asked and
// when words came before them.
QString rupeeWords(quint64 rupees, bool withAnd)
{
    QString words;
    // Recursion spells the crore count by the same rules: 1234567890 gives 123, "ONE HUNDRED
    // TWENTY THREE CRORE ", and leaves 4567890 for the lakh, thousand and hundred steps below.
    if (rupees >= Crore)
        words += rupeeWords(rupees / Crore, false) + QLatin1String("CRORE ");
    const auto below = static_cast<unsigned>(rupees % Crore);
    words += group(below / 100000, "LAKH ");
    words += group(below / 1000 % 100, "THOUSAND ");
    if (const unsigned hundreds = below / 100 % 10)
        words += QLatin1String(Units[hundreds]) + QLatin1String("HUNDRED ");
    const unsigned last = below % 100;
    // 105 reads "ONE HUNDRED AND FIVE ", while 5 alone and 100 get no "AND ".
    if (withAnd && last != 0 && !words.isEmpty())
        words += QLatin1String("AND ");
    return words + twoDigits(last);
}

struct Amount
{
    bool negative = false;
    quint64 rupees = 0;
    unsigned paise = 0;
};

Amount read(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)([0-9,]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        typeMismatch();
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(','));
    const QString decimals = m.captured(3);
    if (whole.isEmpty() && decimals.isEmpty() && !text.contains(QLatin1Char('.')))
        typeMismatch(); // a lone sign or commas
    // Leading zeros go before the length check, so padding does not count towards the digit limit;
    // one zero is kept.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > MaxRupeeDigits)
        typeMismatch();

    Amount a;
    a.negative = m.captured(1) == QLatin1String("-");
    a.rupees = whole.isEmpty() ? 0 : whole.toULongLong();
    // Padding to three digits makes ".5" read as "500", that is 50 paise; digits after the third
    // are ignored.
    const QString cents = QString(decimals + QLatin1String("000")).left(3);
    a.paise = cents.left(2).toUInt();
    // The carry keeps paise below 100, as twoDigits needs: 12.996 gives 99, rounds to 100 and
    // becomes 13 rupees, 0 paise.
    if (cents.at(2) >= QLatin1Char('5') && ++a.paise == 100) {
        a.paise = 0;
        ++a.rupees;
    }
    return a;
}

} // namespace

QString AmountInWords(const QString &amount)
{
    if (amount.isEmpty())
        return {};
    const Amount a = read(amount);
    QString words;
    if (a.rupees > 0 && a.paise == 0)
        words = rupeeWords(a.rupees, true);
    else if (a.rupees == 0 && a.paise > 0)
        words = QLatin1String("PAISE: ") + twoDigits(a.paise);
    else if (a.rupees > 0)
        words = rupeeWords(a.rupees, false) + QLatin1String("AND PAISE: ") + twoDigits(a.paise);
    else
        return {};
    return (a.negative ? QLatin1String("MINUS ") : QLatin1String("")) + words +
           QLatin1String("ONLY");
}

} // namespace Valword
