#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <functional>

// How the program reads and writes numbers as text. Every value of a milk
// entry lives as the text of its box; each step reads the text again, so a
// chained step works on the value as shown. These helpers are the one
// definition of how a text reads as a number, how a value is rounded and how
// it is written back; the rate engine, the screens, the SMS texts and the
// reports use nothing else, so every screen prices the same milk to the same
// paisa and a number reads the same on a screen, a slip and a message.
namespace numbers {

// The number at the start of a text, read leniently because a box may hold
// a half-typed or decorated value: blanks, tabs and line feeds are skipped
// wherever they stand, "." is the only decimal point whatever the locale, E
// or D exponents and the &H / &O prefixes are understood, reading stops at
// the first character that cannot continue the number, and a text without a
// leading number reads 0.
// Throws RuntimeError 6 when the number is too large for a double.
double valOf(QStringView text);

// Round(x, n): x × 10^n in double precision, rounded half to even on that
// double (a tie only when the product is exactly half-way), divided by 10^n.
// So 3.825 → 3.82, 29.625 → 29.62, 8.25 → 8.2. The result is the double
// nearest the decimal result, so it compares equal to stored chart values.
double roundHalfEven(double x, int decimals);

// A display format such as "0.000": the value taken to 15 significant digits,
// rounded half away from zero to the given decimals, with at least one digit
// before the point. 0.6825 → "0.683" (although the double lies below the
// half), 34.125 → "34.13".
QString formatFixed(double x, int decimals);

// The number as plain text, the form stored numbers are shown in on
// screens, in SMS texts and in reports: at most 15 significant digits, no trailing zeros, a 0
// before the point (52.7261538461538, 342.72, 6.5, 52). Very large or small magnitudes use the
// exponent form ("1E+15", "1.5E-05").
QString plainNumber(double x);

// A sum of stored money, kept exact. Each stored amount is taken to four
// decimals as a whole number of ten-thousandths (the precision the centre's
// amounts are kept to), such whole numbers add up without loss in any order,
// and the figure shown is the exact sum rounded to the paisa once, half to
// even. So a bill's total, a balance and a running balance read the same
// wherever they are shown, and no total adds figures already rounded.
class ExactSum
{
public:
    constexpr ExactSum() = default;
    static constexpr ExactSum ofUnits(qint64 tenThousandths)
    {
        ExactSum sum;
        sum.m_units = tenThousandths;
        return sum;
    }
    // One stored amount, to four decimals as the engine's ROUND(x * 10000)
    // takes it (half away from zero), so a sum added up here and one summed
    // in SQL agree to the unit. A value beyond the whole numbers' range
    // saturates as the engine's CAST does; a NaN is 0.
    static ExactSum of(double stored);

    constexpr qint64 units() const { return m_units; }
    // The figure: the sum rounded to the paisa, half to even, as the double
    // nearest it (never -0).
    double rounded() const;
    // The exact sum as an amount to store (the double nearest it).
    double stored() const;
    // The figure written "0.00".
    QString text() const;

    ExactSum &operator+=(ExactSum other)
    {
        m_units += other.m_units;
        return *this;
    }
    ExactSum &operator-=(ExactSum other)
    {
        m_units -= other.m_units;
        return *this;
    }
    ExactSum &add(double stored) { return *this += of(stored); }
    friend ExactSum operator+(ExactSum a, ExactSum b) { return a += b; }
    friend ExactSum operator-(ExactSum a, ExactSum b) { return a -= b; }
    friend ExactSum operator-(ExactSum a) { return ofUnits(-a.m_units); }
    friend constexpr bool operator==(ExactSum, ExactSum) = default;
    friend constexpr auto operator<=>(ExactSum, ExactSum) = default;

    // The exact sum of one stored amount of each row: sumOf(rows, &Row::amount).
    template <typename Rows, typename Amount> static ExactSum sumOf(const Rows &rows, Amount amount)
    {
        ExactSum sum;
        for (const auto &row : rows)
            sum.add(std::invoke(amount, row));
        return sum;
    }

private:
    qint64 m_units = 0;
};

// A money figure (a balance, an amount) as a text that leaves the program in
// an SMS, a slip, a label or a print: rounded to the paisa (roundHalfEven)
// first, then written plain, so a sum carried in double precision never shows
// its last bits ("-27619.4", not "-27619.3999999999").
QString plainAmount(double x);

// The text without its last n characters (the whole text gone when n is
// larger): the formula sets cut decimals off a formatted value this way.
QString dropLastChars(const QString &text, int n);

// Cut to two decimals: formatted "0.000", the last character dropped, read
// again and formatted "0.000": the third decimal is dropped, not rounded
// (0.824 → "0.820", 305.882 → "305.880").
QString cutToTwoDecimals(double x);

// The whole number of units: Round(x, 3) formatted "0.000" with its last
// three characters dropped and the rest read again (45.6789 → 45,
// 12.9996 → 13). Throws RuntimeError 6 unless x is a finite number.
double wholeUnits(double x);

} // namespace numbers
