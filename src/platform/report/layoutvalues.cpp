// The values the items of a band show: fields, templates, totals, amounts
// in words and pictures.
#include "layout_p.h"
#include "values_p.h"

#include <QDir>

namespace platform::report {

QVariant Layouter::value(int row, const QString &column) const
{
    if (const qsizetype dot = column.indexOf(QLatin1Char('.')); dot > 0) {
        const QStringView name = QStringView(column).left(dot);
        const QStringView field = QStringView(column).mid(dot + 1);
        for (const Table::OneRow &side : table.oneRowTables) {
            if (side.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            for (qsizetype i = 0; i < side.fields.size(); ++i) {
                if (side.fields.at(i).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                    return i < side.values.size() ? side.values.at(i) : QVariant();
            }
        }
        return {};
    }
    if (row < 0 || row >= rowCount)
        return {};
    const auto it = columnIndex.constFind(column.toLower());
    if (it == columnIndex.constEnd())
        return {};
    const QVariantList &values = table.rows.at(row);
    return *it < values.size() ? values.at(*it) : QVariant();
}

bool Layouter::allEmpty(int row, const QStringList &columns) const
{
    for (const QString &column : columns) {
        if (!isEmptyValue(value(row, column)))
            return false;
    }
    return true;
}

QString Layouter::groupKey(int row, int level) const
{
    // Text columns compare without regard to case, as the table does.
    return formatValue(value(row, d.groups.at(level).column), {}).trimmed().toCaseFolded();
}

QString Layouter::words(std::optional<double> number) const
{
    if (!number || !options.amountInWords)
        return {};
    return options.amountInWords(*number);
}

QString Layouter::textOf(const ItemDef &item, const Scope &scope, bool *hidden) const
{
    *hidden = !item.hideWhenEmpty.isEmpty() && allEmpty(scope.row, item.hideWhenEmpty);
    switch (item.source) {
    case ItemDef::Source::Literal:
        return item.literal;
    case ItemDef::Source::Field: {
        QVariant v;
        for (const QString &column : item.fields) {
            v = value(scope.row, column);
            if (!isEmptyValue(v))
                break;
        }
        if (item.hideWhenValueEmpty && isEmptyValue(v))
            *hidden = true;
        return item.words ? words(toNumber(v)) : formatValue(v, item.format);
    }
    case ItemDef::Source::Template:
        return templateText(item, scope, hidden);
    case ItemDef::Source::Sum:
        return sumText(item, scope, hidden);
    case ItemDef::Source::Count:
        return QString::number(scope.last - scope.first);
    }
    return {};
}

namespace {

// The text of one of the engine's own values in a template; the page number
// and count are marks filled in once the pages are made.
QString ownValue(TemplatePart::Kind kind, const Scope &scope)
{
    switch (kind) {
    case TemplatePart::Kind::Page:
        return QString(QChar(kPageMark));
    case TemplatePart::Kind::Pages:
        return QString(QChar(kPagesMark));
    default:
        return QString::number(scope.last - scope.first);
    }
}

} // namespace

// A template's text; hidden (with hideIfEmpty) when it has fields and all
// are empty.
QString Layouter::templateText(const ItemDef &item, const Scope &scope, bool *hidden) const
{
    QString text;
    bool anyField = false;
    bool allFieldsEmpty = true;
    bool swallowBlank = false;
    for (const TemplatePart &part : item.parts) {
        switch (part.kind) {
        case TemplatePart::Kind::Literal:
            text += swallowBlank && part.text.startsWith(QLatin1Char(' ')) ? part.text.mid(1)
                                                                           : part.text;
            break;
        case TemplatePart::Kind::Field: {
            const QVariant v = value(scope.row, part.text);
            anyField = true;
            allFieldsEmpty = allFieldsEmpty && isEmptyValue(v);
            const Format &format =
                part.format.kind == Format::Kind::None ? item.format : part.format;
            const QString shown = formatValue(v, format);
            // An empty field takes its separating blank with it, so
            // "{c2} {c3} {c4}" without c3 reads "Road City".
            swallowBlank = shown.isEmpty() && (text.isEmpty() || text.back().isSpace());
            text += shown;
            continue;
        }
        case TemplatePart::Kind::Page:
        case TemplatePart::Kind::Pages:
        case TemplatePart::Kind::Count:
            text += ownValue(part.kind, scope);
            break;
        }
        swallowBlank = false;
    }
    if (item.hideWhenValueEmpty && anyField && allFieldsEmpty)
        *hidden = true;
    // "{c2} {c3}" with an empty c2 should not start with a blank.
    return text.trimmed();
}

// The total of a column over the scope's rows; hidden (with hideIfEmpty)
// when no row has a number.
QString Layouter::sumText(const ItemDef &item, const Scope &scope, bool *hidden) const
{
    double sum = 0;
    bool any = false;
    for (int r = scope.first; r < scope.last; ++r) {
        if (const auto n = toNumber(value(r, item.fields.constFirst()))) {
            sum += *n;
            any = true;
        }
    }
    if (item.hideWhenValueEmpty && !any)
        *hidden = true;
    return item.words ? words(sum) : formatValue(sum, item.format);
}

QImage Layouter::pictureOf(const ItemDef &item, const Scope &scope)
{
    if (!item.pictureField.isEmpty()) {
        const QVariant v = value(scope.row, item.pictureField);
        if (v.typeId() != QMetaType::QByteArray)
            return {};
        return QImage::fromData(v.toByteArray());
    }
    const QString path = QDir::isAbsolutePath(item.pictureFile)
                             ? item.pictureFile
                             : QDir(options.pictureFolder).filePath(item.pictureFile);
    auto it = pictureFiles.find(path);
    if (it == pictureFiles.end()) {
        // A file that cannot be read as a picture shows nothing, as a
        // missing one does.
        const auto bytes = readRegularFile(path, MaxPictureBytes, nullptr);
        it = pictureFiles.insert(path, bytes ? QImage::fromData(*bytes) : QImage());
    }
    return *it;
}

} // namespace platform::report
