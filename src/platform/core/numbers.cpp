/*
 * Reads numbers from text, rounds them and writes them as text. Reading drops blanks, takes the
 * number at the front and ignores the rest; text that starts with no number gives 0. Writing works
 * on the value's 15 significant decimal digits instead of its binary value, so 1.005 shows as
 * "1.01" with two decimals. ExactSum counts whole ten-thousandths in an integer. Two rounding
 * rules live side by side: formatFixed takes a half away from zero, while roundHalfEven and
 * ExactSum::rounded take it to the even neighbour.
 */
#include "numbers.h"

#include "runtimeerror.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace numbers {
namespace {

// The characters the number reading looks at: ASCII only (anything else
// ends the number), with blanks, tabs and line feeds removed.
std::string significantChars(QStringView text)
{
    std::string s;
    s.reserve(size_t(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Blanks go wherever they stand, so "1 234" reads as 1234. A carriage return is kept and
        // ends the number.
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        s.push_back(u < 128 ? char(u) : '\x01');
    }
    return s;
}

bool isDigitIn(char c, int base)
{
    if (base == 16)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (base == 8)
        return c >= '0' && c <= '7';
    return c >= '0' && c <= '9';
}

// &H and &O numbers are whole numbers of 16 bits when they fit, else of
// 32 bits, read as signed: &HFFFF is -1, &H8000 is -32768, &H10000 is 65536.
double readPrefixed(const std::string &s, size_t i, int base)
{
    unsigned long long value = 0;
    for (; i < s.size() && isDigitIn(s[i], base); ++i) {
        const char c = s[i];
        // Setting bit 0x20 makes a letter lower case: 'B' becomes 'b', which gives 11.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * unsigned(base) + unsigned(digit);
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xFFFFFFFFull)
            throw platform::RuntimeError::overflow();
    }
    // The value decides the width, not the count of digits: &H0000FFFF is -1 too.
    if (value <= 0xFFFF)
        return value >= 0x8000 ? double(value) - 65536.0 : double(value);
    return value >= 0x80000000ull ? double(value) - 4294967296.0 : double(value);
}

// The exponent at i ("E5", "d-3"), written onto number as "e5"; 0 when
// there is none. Its size stops at 100000, past which every value is out of
// range anyway.
long long readExponent(const std::string &s, size_t i, std::string &number)
{
    if (i >= s.size() || !(s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd'))
        return 0;
    size_t j = i + 1;
    bool negative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        negative = s[j++] == '-';
    // An exponent letter without digits is no exponent: "5E" and "5E+" both read as 5.
    if (j >= s.size() || !isDigitIn(s[j], 10))
        return 0;
    long long exponent = 0;
    for (; j < s.size() && isDigitIn(s[j], 10); ++j)
        exponent = std::min(exponent * 10 + (s[j] - '0'), 100000LL);
    if (negative)
        exponent = -exponent;
    // Written with 'e' because from_chars does not know the 'D' form.
    number += 'e' + std::to_string(exponent);
    return exponent;
}

// Digits, an optional point with digits, an optional exponent; nothing else.
double readDecimal(const std::string &s, size_t i)
{
    std::string number;
    // from_chars accepts a leading minus but no plus, so the plus is skipped.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            number.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    int leadingDigits = 0; // digits before the point, leading zeros excluded
    for (; i < s.size() && isDigitIn(s[i], 10); ++i, ++mantissaDigits) {
        if (leadingDigits > 0 || s[i] != '0')
            ++leadingDigits;
        number.push_back(s[i]);
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back('.');
        for (++i; i < s.size() && isDigitIn(s[i], 10); ++i, ++mantissaDigits)
            number.push_back(s[i]);
    }
    if (mantissaDigits == 0)
        return 0.0;
    const long long exponent = readExponent(s, i, number);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // from_chars reports too large and too small alike; the decimal magnitude separates them.
    // "1E400" gives 1 + 400, an overflow; "1E-400" gives 1 - 400, which reads as 0.
    if (ec == std::errc::result_out_of_range) {
        if (leadingDigits + exponent > 0)
            throw platform::RuntimeError::overflow();
        return 0.0;
    }
    return value;
}

// The value to 15 significant digits: the digits (exactly 15) and the power
// of ten of the first one.
void fifteenDigits(double x, std::string &digits, int &exponent)
{
    // 1234.5 is written as 1.23450000000000e+03 and yields the digits 123450000000000 and the
    // exponent 3. The sign is dropped for the caller to restore. x must be finite, since the text
    // of an infinity has no exponent to find.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                      std::chars_format::scientific, 14);
    const std::string_view text(buffer, size_t(result.ptr - buffer)); // d.dddddddddddddde±xx
    const size_t e = text.find('e');
    digits.assign(text.substr(0, 1));
    digits.append(text.substr(2, e - 2));
    const std::string_view power = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(power.data(), power.data() + power.size(), exponent);
}

// 1e22 is the last power of ten that a double holds exactly, hence the limit of 22 decimals in
// roundHalfEven.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

double valOf(QStringView text)
{
    const std::string s = significantChars(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return readPrefixed(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o')
            return readPrefixed(s, 2, 8);
        return 0.0;
    }
    return readDecimal(s, 0);
}

// 0.125 to two decimals scales to 12.5 and gives 0.12; 0.375 scales to 37.5 and gives 0.38. The
// tie is judged on the binary product: 1.005 scales to just under 100.5 and gives 1.
double roundHalfEven(double x, int decimals)
{
    if (decimals < 0 || decimals > 22)
        return x;
    const double scale = powersOfTen[decimals];
    const double scaled = x * scale;
    if (!std::isfinite(scaled))
        return x;
    // nearbyint rounds ties to even in the default rounding mode.
    return std::nearbyint(scaled) / scale;
}

QString formatFixed(double x, int decimals)
{
    std::string digits;
    int exponent = 0;
    fifteenDigits(x, digits, exponent);
    // Place the digits on a fixed grid: `whole` digits before the point.
    const int whole = exponent + 1;
    // For 9.996 with two decimals the grid starts 9996 and three digits are kept. The next digit,
    // 6, rounds up, the carry runs through all the nines and a 1 is put in front: 1000, shown as
    // "10.00".
    std::string grid;
    if (whole <= 0)
        grid = std::string(size_t(-whole), '0') + digits;
    else
        grid = digits;
    const int intDigits = std::max(whole, 0);
    const int keep = intDigits + decimals;
    if (int(grid.size()) < keep)
        grid.append(size_t(keep) - grid.size(), '0');
    const bool roundUp = int(grid.size()) > keep && grid[size_t(keep)] >= '5';
    grid.resize(size_t(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0 && grid[size_t(i)] == '9'; --i)
            grid[size_t(i)] = '0';
        if (i >= 0)
            ++grid[size_t(i)];
        else
            grid.insert(grid.begin(), '1');
    }
    // Counted from the end, because a carry may have made the grid one digit longer.
    const int wholeCount = int(grid.size()) - decimals;
    std::string intPart = grid.substr(0, size_t(wholeCount));
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    std::string text = intPart;
    if (decimals > 0)
        text += '.' + grid.substr(size_t(wholeCount));
    // A negative value that rounds to zero loses its sign: -0.001 shows as "0.00".
    const bool zero = grid.find_first_not_of('0') == std::string::npos;
    if (x < 0 && !zero)
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text);
}

QString plainNumber(double x)
{
    // Zero must leave here: all its digits are zeros, and the trimming below would leave none.
    if (x == 0.0 || !std::isfinite(x))
        return QStringLiteral("0");
    std::string digits;
    int exponent = 0;
    fifteenDigits(x, digits, exponent);
    const size_t last = digits.find_last_not_of('0');
    digits.resize(last + 1);
    std::string text;
    // 1E+15 and above, and values below 0.0001, take the exponent form: 0.00001 gives "1E-05".
    if (exponent >= 15 || exponent < -4) {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        char expText[16];
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        text += expText;
    } else if (exponent < 0) {
        text = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (int(digits.size()) <= exponent + 1) {
        text = digits + std::string(size_t(exponent + 1) - digits.size(), '0');
    } else {
        text = digits.substr(0, size_t(exponent + 1)) + '.' + digits.substr(size_t(exponent + 1));
    }
    if (x < 0)
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text);
}

ExactSum ExactSum::of(double stored)
{
    const double r = stored * 10000.0;
    if (std::isnan(r))
        return {};
    constexpr double Whole = 4503599627370496.0; // 2^52: no fraction left beyond
    constexpr double Top = 9223372036854775807.0;
    // Amounts beyond the integer's range stop at its ends; converting such a double to qint64 is
    // undefined.
    if (r <= -Top)
        return ofUnits(std::numeric_limits<qint64>::min());
    if (r >= Top)
        return ofUnits(std::numeric_limits<qint64>::max());
    if (r < -Whole || r > Whole)
        return ofUnits(qint64(r));
    // The cast cuts toward zero, so adding half a unit with the value's sign rounds to the nearest
    // unit.
    return ofUnits(qint64(r + (r < 0 ? -0.5 : 0.5)));
}

double ExactSum::rounded() const
{
    qint64 paise = m_units / 100;
    const qint64 rest = m_units % 100; // takes the sign of the sum
    // 12.345 is 123450 units: 1234 paise, rest 50, and the even 1234 stays, giving 12.34. 12.355
    // leaves 1235, which is odd and goes up to 12.36. Negative sums mirror this.
    if (rest > 50 || (rest == 50 && paise % 2 != 0))
        ++paise;
    else if (rest < -50 || (rest == -50 && paise % 2 != 0))
        --paise;
    return paise == 0 ? 0.0 : double(paise) / 100.0;
}

double ExactSum::stored() const
{
    return m_units == 0 ? 0.0 : double(m_units) / 10000.0;
}

QString ExactSum::text() const
{
    // Rounded first, so that a half goes to the even paisa; formatFixed alone would turn 12.345
    // into "12.35".
    return formatFixed(rounded(), 2);
}

QString plainAmount(double x)
{
    return plainNumber(roundHalfEven(x, 2));
}

QString dropLastChars(const QString &text, int n)
{
    // The floor of 0 matters: left() with a negative count returns the whole text.
    return text.left(std::max<qsizetype>(text.size() - n, 0));
}

QString cutToTwoDecimals(double x)
{
    // Rounds to three decimals, then cuts the third: 12.349 gives "12.340", but 12.3496 first
    // becomes 12.350 and gives "12.350".
    return formatFixed(valOf(dropLastChars(formatFixed(x, 3), 1)), 3);
}

double wholeUnits(double x)
{
    // Dropping three characters leaves the point, which valOf accepts: "12.987" becomes "12." and
    // reads as 12. The fraction is cut toward zero, but 12.9996 has already rounded to 13.
    return valOf(dropLastChars(formatFixed(checkedResult(roundHalfEven(x, 3)), 3), 3));
}

} // namespace numbers
