#include "values_p.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace platform::report {

bool isEmptyValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    return false;
}

std::optional<double> toNumber(const QVariant &value)
{
    if (isEmptyValue(value))
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double v = value.toDouble();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    case QMetaType::QString: {
        // "1,234" is a text, not a number: a comma is too often a decimal
        // mark or a list separator to guess.
        static const QLocale c = [] {
            QLocale locale = QLocale::c();
            locale.setNumberOptions(QLocale::RejectGroupSeparator);
            return locale;
        }();
        bool ok = false;
        const double v = c.toDouble(value.toString().trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

QString fixedDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    // Fifteen significant digits are what a double holds of a typed value;
    // rounding that decimal text avoids the binary tail of 2.675.
    char buf[64];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, result.ptr);
    const auto e = text.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // digits d0 d1 ... stand for d0.d1d2... x 10^exponent; keep the digits
    // down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    bool roundUp = false;
    if (keep >= 0) {
        kept = digits.substr(0, std::min<size_t>(size_t(keep), digits.size()));
        if (size_t(keep) < digits.size())
            roundUp = digits[size_t(keep)] >= '5';
        kept.append(size_t(keep) - kept.size(), '0');
    }
    // kept now holds the value times 10^decimals, as a decimal integer.
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[size_t(i)] == '9') {
                kept[size_t(i)] = '0';
            } else {
                ++kept[size_t(i)];
                break;
            }
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    if (kept.size() < size_t(decimals) + 1)
        kept.insert(kept.begin(), size_t(decimals) + 1 - kept.size(), '0');
    const size_t cut = kept.size() - size_t(decimals);
    size_t first = 0;
    while (first + 1 < cut && kept[first] == '0')
        ++first;
    std::string out = kept.substr(first, cut - first);
    if (decimals > 0)
        out += '.' + kept.substr(cut);
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

namespace {

// A double shown without a format: its shortest form, without the binary
// tail (0.1 + 0.2 shows 0.3) and without an exponent.
QString plainNumber(double value)
{
    QString text = fixedDecimals(value, 9);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString plainText(const QVariant &value)
{
    if (isEmptyValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray:
        return {}; // a picture or other binary column has no text
    default:
        return value.toString();
    }
}

// ISO text ("2025-01-05", "2025-01-05 07:30:00", "2025-01-05T07:30:00") or
// a date value.
QDateTime toDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString().trimmed();
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    QString iso = text;
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    return QDateTime::fromString(iso, Qt::ISODate);
}

} // namespace

QString formatValue(const QVariant &value, const Format &format)
{
    switch (format.kind) {
    case Format::Kind::None:
        return plainText(value);
    case Format::Kind::Number: {
        const auto number = toNumber(value);
        if (!number)
            return plainText(value);
        if (format.side)
            return fixedDecimals(std::fabs(*number), format.decimals) +
                   (*number < 0 ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
        return fixedDecimals(*number, format.decimals);
    }
    case Format::Kind::Date: {
        const QDateTime dt = toDateTime(value);
        // English month names whatever the machine's language, as the
        // slips have always shown them.
        return dt.isValid() ? QLocale::c().toString(dt, format.pattern) : plainText(value);
    }
    }
    return plainText(value);
}

} // namespace platform::report
