#include "design_p.h"
#include "fonts_p.h"
#include "values_p.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::report {

namespace {

// Stand-ins for the page number and the page count, which are known only
// once the band is placed and the last page is made. Private-use characters
// never occur in report data.
constexpr char16_t kPageMark = 0xE000;
constexpr char16_t kPagesMark = 0xE001;

// Measures text in millimetres on a fine virtual device, so the result does
// not depend on the screen.
class Measurer
{
public:
    Measurer() : device(1, 1, QImage::Format_ARGB32)
    {
        device.setDotsPerMeterX(kDotsPerMeter);
        device.setDotsPerMeterY(kDotsPerMeter);
    }

    qreal lineHeight(const TextStyle &style, const QString &text)
    {
        return entry(style, text).metrics->lineSpacing() / kDpm;
    }

    QString elide(const TextStyle &style, const QString &text, qreal widthMm)
    {
        return entry(style, text).metrics->elidedText(text, Qt::ElideRight, widthMm * kDpm);
    }

    QStringList wrap(const TextStyle &style, const QString &text, qreal widthMm)
    {
        QStringList lines;
        const QFont &font = entry(style, text).font;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font, &device);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(widthMm * kDpm);
            }
            layout.endLayout();
            if (layout.lineCount() == 0)
                lines << QString();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine line = layout.lineAt(i);
                QString part = paragraph.mid(line.textStart(), line.textLength());
                while (!part.isEmpty() && part.back().isSpace())
                    part.chop(1);
                lines << part;
            }
        }
        return lines;
    }

private:
    static constexpr int kDotsPerMeter = 720 * 10000 / 254; // 720 dpi
    static constexpr qreal kDpm = kDotsPerMeter / 1000.0;

    struct Entry
    {
        TextStyle style;
        QStringList families;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };

    Entry &entry(const TextStyle &style, const QString &text)
    {
        const QFont font = makeFont(style, text);
        for (auto &e : entries) {
            if (e.style == style && e.families == font.families())
                return e;
        }
        Entry e;
        e.style = style;
        e.families = font.families();
        e.font = font;
        e.metrics = std::make_unique<QFontMetricsF>(e.font, &device);
        entries.push_back(std::move(e));
        return entries.back();
    }

    QImage device;
    std::vector<Entry> entries;
};

// The rows a band reads: fields from `row`, totals and counts over
// [first, last). row is -1 when the table is empty.
struct Scope
{
    int row = -1;
    int first = 0;
    int last = 0;
};

// A band made ready to place: its items relative to the band's top left
// corner, and the height it takes after growing.
struct Block
{
    qreal height = 0;
    Page content;
    BandDef::Repeat repeat = BandDef::Repeat::None;
};

constexpr qreal kEpsilon = 1e-6;

// A wrapped text of a band: its lines, one list per paragraph (a line break
// in the text starts a paragraph).
struct Cell
{
    QList<QStringList> paragraphs;
    qreal lineHeight = 0;
    bool hidden = false;
};

} // namespace

class Layouter
{
public:
    Layouter(const Design &design, const Table &rows, const LayoutOptions &layoutOptions)
        : d(*design.d), table(rows), options(layoutOptions)
    {
        for (qsizetype i = 0; i < table.fields.size(); ++i)
            columnIndex.insert(table.fields.at(i).trimmed().toLower(), int(i));
        rowCount = int(table.rows.size());
    }

    Document run();

private:
    // Values
    QVariant value(int row, const QString &column) const;
    bool allEmpty(int row, const QStringList &columns) const;
    QString groupKey(int row, int level) const;
    QString textOf(const ItemDef &item, const Scope &scope, bool *hidden) const;
    QString words(std::optional<double> number) const;
    QImage pictureOf(const ItemDef &item, const Scope &scope);

    // Bands
    void addText(Block &block, const ItemDef &item, const Scope &scope);
    Cell wrapText(const ItemDef &item, const Scope &scope);
    static void addCell(Block &block, const ItemDef &item, const Cell &cell,
                        const QList<qreal> &rowTops);
    Block prepareBand(const BandDef &band, const Scope &scope);
    std::vector<Block> prepare(const Section &section, const Scope &scope);
    static qreal heightOf(const std::vector<Block> &blocks);

    // Pages
    void startPage(int row);
    void finishPage();
    void nextPage(int row);
    qreal freshRoom() const;
    void ensureRoom(qreal height, int row);
    void placeAll(const std::vector<Block> &blocks, int row);
    void placeBlock(Block block, int row);
    void place(const Block &block, qreal top);
    void numberPages();

    const DesignData &d;
    const Table &table;
    const LayoutOptions &options;
    QHash<QString, int> columnIndex;
    int rowCount = 0;
    Measurer measurer;
    QHash<QString, QImage> pictureFiles;

    Document document;
    qreal y = 0;
    qreal bodyTop = 0;
    qreal bottomLimit = 0;
    qreal footerReserve = 0;
    int lastRowOnPage = -1;
    // The headings printed again on a page where what they head goes on:
    // per group level the repeated bands of its header and whether its rows
    // are still to come, and those of the band being placed.
    std::vector<std::vector<Block>> groupHeadings;
    std::vector<bool> groupRowsGoOn;
    std::vector<Block> bandHeadings;
    // The first page of each run of pages numbered on its own.
    QList<qsizetype> runStarts{0};
};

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
    case ItemDef::Source::Template: {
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
                text += QChar(kPageMark);
                break;
            case TemplatePart::Kind::Pages:
                text += QChar(kPagesMark);
                break;
            case TemplatePart::Kind::Count:
                text += QString::number(scope.last - scope.first);
                break;
            }
            swallowBlank = false;
        }
        if (item.hideWhenValueEmpty && anyField && allFieldsEmpty)
            *hidden = true;
        // "{c2} {c3}" with an empty c2 should not start with a blank.
        return text.trimmed();
    }
    case ItemDef::Source::Sum: {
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
    case ItemDef::Source::Count:
        return QString::number(scope.last - scope.first);
    }
    return {};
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

// The text as it prints: a carriage return alone breaks a line too (memo
// columns are written that way).
static QString withLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void Layouter::addText(Block &block, const ItemDef &item, const Scope &scope)
{
    bool hidden = false;
    QString text = textOf(item, scope, &hidden);
    if (hidden)
        return;
    text = withLineBreaks(text);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A page number is filled in later; its width is not known yet.
    if (!text.contains(QChar(kPageMark)) && !text.contains(QChar(kPagesMark)))
        text = measurer.elide(item.style, text, item.rect.width());
    block.content.texts.append({item.rect, text, item.alignment, item.style});
}

Cell Layouter::wrapText(const ItemDef &item, const Scope &scope)
{
    Cell cell;
    QString text = textOf(item, scope, &cell.hidden);
    if (cell.hidden)
        return cell;
    text = withLineBreaks(text);
    // A break at the very end closes the last line rather than opening an
    // empty one.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        cell.paragraphs << measurer.wrap(item.style, paragraph, item.rect.width());
    cell.lineHeight = measurer.lineHeight(item.style, text);
    return cell;
}

// Places a wrapped text: its n-th paragraph starts at the top of the band's
// n-th row, and its first line sits where the text would sit unwrapped, so
// it lines up with the other texts of its row.
void Layouter::addCell(Block &block, const ItemDef &item, const Cell &cell,
                       const QList<qreal> &rowTops)
{
    if (cell.paragraphs.size() == 1 && cell.paragraphs.first().size() <= 1) {
        block.content.texts.append(
            {item.rect, cell.paragraphs.first().value(0), item.alignment, item.style});
        return;
    }
    const int horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    const qreal lineHeight = cell.lineHeight;
    const qreal top = item.rect.y() + (item.rect.height() - lineHeight) / 2;
    for (qsizetype row = 0; row < cell.paragraphs.size(); ++row) {
        const QStringList &lines = cell.paragraphs.at(row);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRectF rect(item.rect.x(), top + rowTops.at(row) + qreal(i) * lineHeight,
                              item.rect.width(), lineHeight);
            block.content.texts.append(
                {rect, lines.at(i), horizontal | Qt::AlignVCenter, item.style});
        }
    }
    // The band grows by the lines below the first, as tall as its tallest
    // text.
    block.height =
        qMax(block.height, item.rect.bottom() - lineHeight + rowTops.at(cell.paragraphs.size()));
}

Block Layouter::prepareBand(const BandDef &band, const Scope &scope)
{
    Block block;
    block.height = band.height;
    // The wrapped texts of a band are the cells of rows: the n-th line of
    // each (after a line break) starts on the same row, and a row is as
    // tall as its tallest cell, so a cell that wraps keeps the cells beside
    // it on its first line and pushes the next row down for all of them.
    QHash<qsizetype, Cell> cells;
    QList<qreal> rowHeights;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const ItemDef &item = band.items.at(i);
        if (item.kind != ItemDef::Kind::Text || !item.wrap)
            continue;
        const Cell cell = wrapText(item, scope);
        if (cell.hidden)
            continue;
        for (qsizetype row = 0; row < cell.paragraphs.size(); ++row) {
            if (row == rowHeights.size())
                rowHeights << 0;
            rowHeights[row] =
                qMax(rowHeights.at(row), qreal(cell.paragraphs.at(row).size()) * cell.lineHeight);
        }
        cells.insert(i, cell);
    }
    QList<qreal> rowTops{0};
    for (qreal height : std::as_const(rowHeights))
        rowTops << rowTops.constLast() + height;

    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const ItemDef &item = band.items.at(i);
        switch (item.kind) {
        case ItemDef::Kind::Text:
            if (!item.wrap)
                addText(block, item, scope);
            else if (const auto cell = cells.constFind(i); cell != cells.cend())
                addCell(block, item, *cell, rowTops);
            break;
        case ItemDef::Kind::Line:
            block.content.lines.append({item.line, item.penWidth});
            break;
        case ItemDef::Kind::Box:
            block.content.boxes.append({item.rect, item.penWidth});
            break;
        case ItemDef::Kind::Picture: {
            if (!item.hideWhenEmpty.isEmpty() && allEmpty(scope.row, item.hideWhenEmpty))
                break;
            const QImage image = pictureOf(item, scope);
            if (image.isNull())
                break;
            // Kept in proportion and centred in its frame.
            QSizeF size = QSizeF(image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
            QRectF rect(QPointF(), size);
            rect.moveCenter(item.rect.center());
            block.content.pictures.append({rect, image});
            break;
        }
        }
    }
    return block;
}

std::vector<Block> Layouter::prepare(const Section &section, const Scope &scope)
{
    std::vector<Block> blocks;
    for (const BandDef &band : section) {
        if (!band.hideWhenEmpty.isEmpty() && allEmpty(scope.row, band.hideWhenEmpty))
            continue;
        blocks.push_back(prepareBand(band, scope));
        blocks.back().repeat = band.repeat;
    }
    return blocks;
}

qreal Layouter::heightOf(const std::vector<Block> &blocks)
{
    qreal height = 0;
    for (const Block &block : blocks)
        height += block.height;
    return height;
}

void Layouter::place(const Block &block, qreal top)
{
    Page &page = document.pages.last();
    const QPointF offset(d.margins.left(), top);
    for (PlacedText text : block.content.texts) {
        text.rect.translate(offset);
        page.texts.append(text);
    }
    for (PlacedLine line : block.content.lines) {
        line.line.translate(offset);
        page.lines.append(line);
    }
    for (PlacedBox box : block.content.boxes) {
        box.rect.translate(offset);
        page.boxes.append(box);
    }
    for (PlacedPicture picture : block.content.pictures) {
        picture.rect.translate(offset);
        page.pictures.append(picture);
    }
}

namespace {

// Where a block may be cut between two lines: the tops of its texts, boxes
// and pictures that nothing else reaches across, in ascending order. A line
// reaching across is drawn in two pieces instead.
QList<qreal> cutsOf(const Block &block)
{
    std::vector<std::pair<qreal, qreal>> solids; // top, bottom
    solids.reserve(size_t(block.content.texts.size() + block.content.boxes.size() +
                          block.content.pictures.size()));
    for (const PlacedText &text : block.content.texts)
        solids.emplace_back(text.rect.top(), text.rect.bottom());
    for (const PlacedBox &box : block.content.boxes)
        solids.emplace_back(box.rect.top(), box.rect.bottom());
    for (const PlacedPicture &picture : block.content.pictures)
        solids.emplace_back(picture.rect.top(), picture.rect.bottom());
    std::sort(solids.begin(), solids.end());
    QList<qreal> cuts;
    // How far down reaches what starts above the top looked at.
    qreal reached = -1;
    size_t above = 0;
    for (size_t i = 0; i < solids.size(); ++i) {
        const qreal at = solids[i].first;
        for (; above < solids.size() && solids[above].first < at - kEpsilon; ++above)
            reached = qMax(reached, solids[above].second);
        if (at > kEpsilon && at < block.height - kEpsilon && reached <= at + kEpsilon &&
            (cuts.isEmpty() || at - cuts.constLast() > kEpsilon))
            cuts << at;
    }
    return cuts;
}

// Cuts `block` at `at`: what lies above stays in it, the rest is returned
// with its top at the cut.
Block cutBlock(Block &block, qreal at)
{
    Block rest;
    rest.height = block.height - at;
    const QPointF up(0, -at);
    auto split = [&](auto &items, auto &restItems) {
        std::remove_reference_t<decltype(items)> kept;
        for (auto &item : items) {
            if (item.rect.top() >= at - kEpsilon) {
                item.rect.translate(up);
                restItems.append(item);
            } else {
                kept.append(item);
            }
        }
        items = std::move(kept);
    };
    split(block.content.texts, rest.content.texts);
    split(block.content.boxes, rest.content.boxes);
    split(block.content.pictures, rest.content.pictures);
    QList<PlacedLine> kept;
    for (const PlacedLine &line : std::as_const(block.content.lines)) {
        const QLineF &l = line.line;
        if (qMin(l.y1(), l.y2()) >= at - kEpsilon) {
            rest.content.lines.append({l.translated(up), line.width});
        } else if (qMax(l.y1(), l.y2()) > at + kEpsilon) {
            const QPointF cross = l.pointAt((at - l.y1()) / (l.y2() - l.y1()));
            const QPointF upper = l.y1() < l.y2() ? l.p1() : l.p2();
            const QPointF lower = l.y1() < l.y2() ? l.p2() : l.p1();
            kept.append({QLineF(upper, cross), line.width});
            rest.content.lines.append({QLineF(cross, lower).translated(up), line.width});
        } else {
            kept.append(line);
        }
    }
    block.content.lines = std::move(kept);
    block.height = at;
    return rest;
}

} // namespace

void Layouter::placeAll(const std::vector<Block> &blocks, int row)
{
    // A block of bands that fits on a fresh page is not split.
    ensureRoom(heightOf(blocks), row);
    std::vector<Block> headings;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        if (block.repeat != BandDef::Repeat::None) {
            if (headings.empty()) {
                // A heading is not left alone at the foot of a page: it
                // keeps the first line of what it heads.
                qreal height = 0;
                size_t next = i;
                for (; next < blocks.size() && blocks[next].repeat != BandDef::Repeat::None; ++next)
                    height += blocks[next].height;
                if (next < blocks.size()) {
                    const QList<qreal> cuts = cutsOf(blocks[next]);
                    height += cuts.isEmpty() ? blocks[next].height : cuts.constFirst();
                }
                ensureRoom(height, row);
            }
            placeBlock(block, row);
            headings.push_back(block);
            continue;
        }
        bandHeadings = std::move(headings);
        headings.clear();
        placeBlock(block, row);
        bandHeadings.clear();
    }
    if (row >= 0)
        lastRowOnPage = row;
}

// A block taller than the room left is cut between its lines: the lines that
// fit stay on this page and the rest goes on below the headings of the next.
void Layouter::placeBlock(Block block, int row)
{
    while (!d.roll && y + block.height > bottomLimit + kEpsilon) {
        const QList<qreal> cuts = cutsOf(block);
        qreal at = 0;
        for (qreal cut : cuts) {
            if (y + cut <= bottomLimit + kEpsilon)
                at = cut;
        }
        const bool emptyPage = y <= bodyTop + kEpsilon;
        if (at <= 0 && !emptyPage) {
            nextPage(row);
            continue;
        }
        // A first line taller than an empty page is placed as it is, so the
        // rest still goes on.
        if (at <= 0 && cuts.isEmpty())
            break;
        if (at <= 0)
            at = cuts.constFirst();
        Block rest = cutBlock(block, at);
        place(block, y);
        y += block.height;
        nextPage(row);
        block = std::move(rest);
    }
    place(block, y);
    y += block.height;
}

void Layouter::nextPage(int row)
{
    finishPage();
    startPage(row);
}

// The height a page holds below its headings.
qreal Layouter::freshRoom() const
{
    return bottomLimit - bodyTop;
}

void Layouter::ensureRoom(qreal height, int row)
{
    // A page that holds nothing below its headings takes what comes, and
    // what a fresh page cannot hold either starts here and goes on over.
    if (d.roll || y + height <= bottomLimit + kEpsilon || y <= bodyTop + kEpsilon ||
        height > freshRoom() + kEpsilon)
        return;
    nextPage(row);
}

void Layouter::startPage(int row)
{
    const bool first = document.pages.isEmpty();
    document.pages.append(Page{});
    y = d.margins.top();
    if (first) {
        const Scope all{rowCount > 0 ? 0 : -1, 0, rowCount};
        for (const Block &block : prepare(d.reportHeader, all)) {
            place(block, y);
            y += block.height;
        }
    }
    for (const Block &block : prepare(d.pageHeader, {row, 0, rowCount})) {
        place(block, y);
        y += block.height;
    }
    for (size_t level = 0; level < groupHeadings.size(); ++level) {
        for (const Block &block : groupHeadings[level]) {
            if (block.repeat == BandDef::Repeat::Group || groupRowsGoOn[level]) {
                place(block, y);
                y += block.height;
            }
        }
    }
    for (const Block &block : bandHeadings) {
        place(block, y);
        y += block.height;
    }
    bodyTop = y;
    lastRowOnPage = row;
}

void Layouter::finishPage()
{
    const auto blocks = prepare(d.pageFooter, {lastRowOnPage, 0, rowCount});
    qreal top = d.roll ? y : d.pageSize.height() - d.margins.bottom() - heightOf(blocks);
    for (const Block &block : blocks) {
        place(block, top);
        top += block.height;
    }
    if (d.roll)
        y = top;
}

Document Layouter::run()
{
    document = Document{};
    const int firstRow = rowCount > 0 ? 0 : -1;
    footerReserve = heightOf(prepare(d.pageFooter, {firstRow, 0, rowCount}));
    bottomLimit = d.pageSize.height() - d.margins.bottom() - footerReserve;
    startPage(firstRow);

    const int levels = int(d.groups.size());
    std::vector<int> groupStart(size_t(levels), 0);
    groupHeadings.assign(size_t(levels), {});
    groupRowsGoOn.assign(size_t(levels), false);
    auto startsGroup = [&](int row, int level) {
        if (row == 0)
            return true;
        for (int outer = 0; outer <= level; ++outer) {
            if (groupKey(row, outer) != groupKey(row - 1, outer))
                return true;
        }
        return false;
    };
    auto groupEnd = [&](int row, int level) {
        int end = row + 1;
        while (end < rowCount && !startsGroup(end, level))
            ++end;
        return end;
    };

    for (int row = 0; row < rowCount; ++row) {
        const auto detail = prepare(d.detail, {row, 0, rowCount});
        for (int level = 0; level < levels; ++level) {
            if (!startsGroup(row, level))
                continue;
            groupStart[size_t(level)] = row;
            // A page below whose header nothing is placed yet serves as the
            // group's own page.
            const GroupDef &group = d.groups.at(level);
            if (group.newPage && !d.roll && y > bodyTop + kEpsilon)
                nextPage(row);
            if (group.pagesPerGroup && runStarts.constLast() != document.pages.size() - 1)
                runStarts << document.pages.size() - 1;
            const auto header = prepare(group.header, {row, row, groupEnd(row, level)});
            // A group header is not left alone at the foot of a page.
            ensureRoom(heightOf(header) + heightOf(detail), row);
            placeAll(header, row);
            auto &headings = groupHeadings[size_t(level)];
            headings.clear();
            std::copy_if(header.cbegin(), header.cend(), std::back_inserter(headings),
                         [](const Block &b) { return b.repeat != BandDef::Repeat::None; });
            groupRowsGoOn[size_t(level)] = true;
        }
        placeAll(detail, row);
        for (int level = levels - 1; level >= 0; --level) {
            if (row + 1 < rowCount && !startsGroup(row + 1, level))
                continue;
            groupRowsGoOn[size_t(level)] = false;
            placeAll(prepare(d.groups.at(level).footer, {row, groupStart[size_t(level)], row + 1}),
                     row);
            groupHeadings[size_t(level)].clear();
        }
    }

    placeAll(prepare(d.reportFooter, {rowCount - 1, 0, rowCount}), rowCount - 1);
    finishPage();

    if (d.roll)
        document.pageSize = QSizeF(d.pageSize.width(), y + d.margins.bottom());
    else
        document.pageSize = d.pageSize;

    numberPages();
    return document;
}

// Fills in the page numbers, counted over the report or over each group
// that numbers its pages on its own.
void Layouter::numberPages()
{
    for (qsizetype run = 0; run < runStarts.size(); ++run) {
        const qsizetype first = runStarts.at(run);
        const qsizetype end =
            run + 1 < runStarts.size() ? runStarts.at(run + 1) : document.pages.size();
        const QString pages = QString::number(end - first);
        for (qsizetype p = first; p < end; ++p) {
            const QString number = QString::number(p - first + 1);
            for (PlacedText &text : document.pages[p].texts) {
                text.text.replace(QChar(kPageMark), number);
                text.text.replace(QChar(kPagesMark), pages);
            }
        }
    }
}

Document layout(const Design &design, const Table &table, const LayoutOptions &options)
{
    return Layouter(design, table, options).run();
}

} // namespace platform::report
