#include "analyzerdecoders.h"

#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"

#include <algorithm>

namespace milk_purchase {

namespace {

// Characters from a 1-based position, as many as there are up to count.
QString mid(const QString &text, qsizetype from, qsizetype count)
{
    if (from < 1 || from > text.size())
        return {};
    return text.mid(from - 1, count);
}

// Characters at..at+count-1 of the window of windowLength characters that
// begins at the first occurrence of the marker (case-sensitive); nothing
// when the marker is missing.
std::optional<QString> cut(const QString &buffer, QLatin1String marker, qsizetype windowLength,
                           qsizetype at, qsizetype count)
{
    const qsizetype start = buffer.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    return mid(buffer.mid(start, windowLength), at, count);
}

template <typename F> std::optional<QString> map(const std::optional<QString> &value, F f)
{
    if (!value)
        return std::nullopt;
    return f(*value);
}

QString withoutPercent(QString text)
{
    return text.remove(QLatin1Char('%'));
}

QString withoutSpacesAndPercent(QString text)
{
    return text.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
}

QString asNumber(QString text)
{
    return numbers::plainNumber(numbers::valOf(text));
}

QString percentAsNumber(QString text)
{
    return asNumber(withoutPercent(std::move(text)));
}

QString spacedPercentAsNumber(QString text)
{
    return asNumber(withoutSpacesAndPercent(std::move(text)));
}

TextDecode dropped()
{
    return {std::nullopt, QString()};
}

// The ending of a decoded frame: the milk type follows the FAT read, and
// the buffer starts empty. A frame without any of its markers is no reading
// of this model and is dropped. Every value must read as a number a box
// can hold: one past a double's range is line noise (a "9E999" or "2d355"
// out of a garbled frame), and throws here, so the frame is dropped.
TextDecode decoded(AnalyzerReading reading)
{
    if (!reading.fat && !reading.snf && !reading.clr && !reading.addedWater)
        return dropped();
    for (const std::optional<QString> *value :
         {&reading.fat, &reading.snf, &reading.clr, &reading.addedWater}) {
        if (*value)
            numbers::valOf(**value);
    }
    if (reading.fat)
        reading.milkType = MilkTypeForFat(*reading.fat);
    return {std::move(reading), QString()};
}

// Runs a model's decoder: a frame whose values do not read as numbers in a
// double's range is dropped as unreadable, and the port goes on with an
// empty buffer.
template <class F> TextDecode unlessUnreadable(F &&decode)
{
    try {
        return decode();
    } catch (const platform::RuntimeError &) {
        return dropped();
    }
}

TextDecode untouched(const QString &buffer)
{
    return {std::nullopt, buffer};
}

// Where a labelled frame holds one value: characters at..at+count-1 of the
// window of windowLength characters from its label, made into the box's
// text by convert.
struct Cut
{
    qsizetype windowLength;
    qsizetype at;
    qsizetype count;
    QString (*convert)(QString);
};

// A model whose frame names its values ("Fat", "SNF", "Density", "Added
// water"), read once the buffer holds at least minimum characters. FAT and
// SNF stand alike in the frame.
struct LabelledFrame
{
    qsizetype minimum;
    Cut percentage;
    Cut density;
    Cut addedWater;
};

TextDecode decodeLabelled(const QString &buffer, const LabelledFrame &frame)
{
    if (buffer.size() < frame.minimum)
        return untouched(buffer);
    const auto read = [&buffer](const char *label, const Cut &at) {
        return map(cut(buffer, QLatin1String(label), at.windowLength, at.at, at.count), at.convert);
    };
    return unlessUnreadable([&] {
        AnalyzerReading r;
        r.fat = read("Fat", frame.percentage);
        r.snf = read("SNF", frame.percentage);
        r.clr = read("Density", frame.density);
        r.addedWater = read("Added water", frame.addedWater);
        return decoded(std::move(r));
    });
}

} // namespace

AnalyzerModel ModelOf(const std::optional<QString> &storedName)
{
    if (!storedName || storedName->isEmpty() || *storedName == QLatin1String("Eko Milk Machine"))
        return AnalyzerModel::EkoMilkMachine;
    const QString &name = *storedName;
    if (name == QLatin1String("GTech Machine"))
        return AnalyzerModel::GTechMachine;
    if (name == QLatin1String("GTech New"))
        return AnalyzerModel::GTechNew;
    if (name == QLatin1String("Eko Milk Ultra"))
        return AnalyzerModel::EkoMilkUltra;
    if (name == QLatin1String("Lacto Machine"))
        return AnalyzerModel::LactoMachine;
    if (name == QLatin1String("Lacto New"))
        return AnalyzerModel::LactoNew;
    return AnalyzerModel::Unknown;
}

QString MilkTypeForFat(const QString &fat)
{
    return numbers::valOf(fat) >= 5 ? QStringLiteral("Buffalo") : QStringLiteral("Cow");
}

TextDecode DecodeGTechMachine(const QString &buffer)
{
    return decodeLabelled(
        buffer,
        {250, {25, 20, 4, withoutPercent}, {25, 19, 5, asNumber}, {25, 19, 5, percentAsNumber}});
}

TextDecode DecodeGTechNew(const QString &buffer)
{
    return decodeLabelled(buffer, {200,
                                   {20, 16, 4, withoutSpacesAndPercent},
                                   {19, 16, 4, asNumber},
                                   {20, 13, 5, spacedPercentAsNumber}});
}

TextDecode DecodeLactoNew(const QString &buffer)
{
    return decodeLabelled(
        buffer,
        {250, {25, 16, 6, withoutPercent}, {25, 16, 5, asNumber}, {25, 16, 6, percentAsNumber}});
}

TextDecode DecodeLactoMachine(const QString &buffer)
{
    if (buffer.size() < 12)
        return untouched(buffer);
    return unlessUnreadable([&] {
        AnalyzerReading r;
        r.fat = mid(buffer, 2, 5);
        r.snf = mid(buffer, 8, 5);
        return decoded(std::move(r));
    });
}

TextDecode DecodeEkoMilkUltra(const QString &buffer)
{
    if (buffer.size() < 25)
        return untouched(buffer);
    const qsizetype open = buffer.indexOf(QLatin1Char('('));
    const QString digits = open < 0 ? QString() : buffer.mid(open + 1, 20);
    const bool readable =
        digits.size() == 20 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (!readable)
        return {std::nullopt, QString()};
    // Four values of four digits, each two digits, a point, two digits.
    const auto value = [&digits](int n) -> QString {
        return digits.mid(n * 4, 2) + QLatin1Char('.') + digits.mid(n * 4 + 2, 2);
    };
    AnalyzerReading r;
    r.fat = value(0);
    r.snf = value(1);
    r.clr = asNumber(value(2));
    r.addedWater = value(3);
    return decoded(std::move(r));
}

TextDecode DecodeText(AnalyzerModel model, const QString &buffer)
{
    switch (model) {
    case AnalyzerModel::GTechMachine:
        return DecodeGTechMachine(buffer);
    case AnalyzerModel::GTechNew:
        return DecodeGTechNew(buffer);
    case AnalyzerModel::EkoMilkUltra:
        return DecodeEkoMilkUltra(buffer);
    case AnalyzerModel::LactoMachine:
        return DecodeLactoMachine(buffer);
    case AnalyzerModel::LactoNew:
        return DecodeLactoNew(buffer);
    case AnalyzerModel::EkoMilkMachine:
    case AnalyzerModel::Unknown:
        break;
    }
    return untouched(buffer);
}

int Bin2Dec(QStringView bits)
{
    int value = 0;
    const qsizetype n = bits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = bits[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
        if (c == QLatin1Char('1'))
            value += 1 << (n - 1 - i);
    }
    return value;
}

QStringList EkoBitLines(const QByteArray &bytes)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        line += QLatin1Char('(');
        line += byte == 0 ? QChar(u'\r') : QChar(QLatin1Char(static_cast<char>(byte)));
        line += QLatin1Char(')');
        for (int bit = 8; bit >= 1; --bit) {
            line += (byte >> (bit - 1)) & 1 ? QLatin1Char('1') : QLatin1Char('0');
            if (bit == 5)
                line += QLatin1Char(',');
        }
        line += QLatin1Char(' ');
        if (i % 4 == 3) {
            lines << line;
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

AnalyzerReading DecodeEkoFrame(const QByteArray &bytes)
{
    const QStringList lines = EkoBitLines(bytes);
    const QString v1 = lines.isEmpty() ? QString() : lines.first();
    const QString v2 = mid(v1, 9, 4);  // bits 4 to 1 of byte 1
    const QString v3 = mid(v1, 17, 4); // bits 8 to 5 of byte 2
    const QString v4 = mid(v1, 35, 4); // bits 4 to 1 of byte 3
    const QString v5 = mid(v1, 43, 4); // bits 8 to 5 of byte 4
    const QString tenths = QString::number(Bin2Dec(v3));
    AnalyzerReading r;
    if (v2 == QLatin1String("0000") && mid(v1, 7, 1) == QLatin1String("1"))
        r.fat = QStringLiteral("10.") + tenths;
    else
        r.fat = QString::number(Bin2Dec(v2)) + QLatin1Char('.') + tenths;
    r.snf = QString::number(Bin2Dec(v4)) + QLatin1Char('.') + QString::number(Bin2Dec(v5));
    r.milkType = MilkTypeForFat(*r.fat);
    return r;
}

} // namespace milk_purchase
