// Bands made ready to place: their texts elided or wrapped, lines, boxes and
// pictures, relative to the band's top left corner.
#include "layout_p.h"

#include <utility>

namespace platform::report {

namespace {

// The text as it prints: a carriage return alone breaks a line too (memo
// columns are written that way).
QString withLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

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

// The wrapped texts of a band are the cells of rows: the n-th line of each
// (after a line break) starts on the same row, and a row is as tall as its
// tallest cell, so a cell that wraps keeps the cells beside it on its first
// line and pushes the next row down for all of them. Returns the tops of the
// rows, and one more for the bottom of the last.
QList<qreal> Layouter::wrapCells(const BandDef &band, const Scope &scope,
                                 QHash<qsizetype, Cell> &cells)
{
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
    return rowTops;
}

void Layouter::addPicture(Block &block, const ItemDef &item, const Scope &scope)
{
    if (!item.hideWhenEmpty.isEmpty() && allEmpty(scope.row, item.hideWhenEmpty))
        return;
    const QImage image = pictureOf(item, scope);
    if (image.isNull())
        return;
    // Kept in proportion and centred in its frame.
    QSizeF size = QSizeF(image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(item.rect.center());
    block.content.pictures.append({rect, image});
}

Block Layouter::prepareBand(const BandDef &band, const Scope &scope)
{
    Block block;
    block.height = band.height;
    QHash<qsizetype, Cell> cells;
    const QList<qreal> rowTops = wrapCells(band, scope, cells);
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
        case ItemDef::Kind::Picture:
            addPicture(block, item, scope);
            break;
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

} // namespace platform::report
