// The paging of a report: bands placed down the page, cut between their
// lines where a page ends, headings repeated, groups opened and closed, and
// the pages numbered.
#include "layout_p.h"

#include <algorithm>
#include <iterator>

namespace platform::report {

void Layouter::place(const Block &block, qreal top)
{
    Page &page = document.pages.last();
    const QPointF offset(d.margins.left(), top);
    const auto moved = [&offset](const auto &items, auto &into) {
        for (auto item : items) {
            item.rect.translate(offset);
            into.append(item);
        }
    };
    moved(block.content.texts, page.texts);
    for (PlacedLine line : block.content.lines) {
        line.line.translate(offset);
        page.lines.append(line);
    }
    moved(block.content.boxes, page.boxes);
    moved(block.content.pictures, page.pictures);
}

// Places the block where the page has got to, and moves on below it.
void Layouter::stack(const Block &block)
{
    place(block, y);
    y += block.height;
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
        stack(block);
        nextPage(row);
        block = std::move(rest);
    }
    stack(block);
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
        for (const Block &block : prepare(d.reportHeader, all))
            stack(block);
    }
    for (const Block &block : prepare(d.pageHeader, {row, 0, rowCount}))
        stack(block);
    for (size_t level = 0; level < groupHeadings.size(); ++level) {
        for (const Block &block : groupHeadings[level]) {
            if (block.repeat == BandDef::Repeat::Group || groupRowsGoOn[level])
                stack(block);
        }
    }
    for (const Block &block : bandHeadings)
        stack(block);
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

bool Layouter::startsGroup(int row, int level) const
{
    if (row == 0)
        return true;
    for (int outer = 0; outer <= level; ++outer) {
        if (groupKey(row, outer) != groupKey(row - 1, outer))
            return true;
    }
    return false;
}

// The row after the last of the group at `level` that starts at row.
int Layouter::groupEnd(int row, int level) const
{
    int end = row + 1;
    while (end < rowCount && !startsGroup(end, level))
        ++end;
    return end;
}

// Opens the groups that start at row, outermost first: each on a page of its
// own where it asks for one, its header placed and its headings kept for the
// pages it goes on to.
void Layouter::openGroups(int row, const std::vector<Block> &detail)
{
    for (int level = 0; level < int(d.groups.size()); ++level) {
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
}

// Closes the groups that end at row, innermost first, with their footers.
void Layouter::closeGroups(int row)
{
    for (int level = int(d.groups.size()) - 1; level >= 0; --level) {
        if (row + 1 < rowCount && !startsGroup(row + 1, level))
            continue;
        groupRowsGoOn[size_t(level)] = false;
        placeAll(prepare(d.groups.at(level).footer, {row, groupStart[size_t(level)], row + 1}),
                 row);
        groupHeadings[size_t(level)].clear();
    }
}

Document Layouter::run()
{
    document = Document{};
    const int firstRow = rowCount > 0 ? 0 : -1;
    footerReserve = heightOf(prepare(d.pageFooter, {firstRow, 0, rowCount}));
    bottomLimit = d.pageSize.height() - d.margins.bottom() - footerReserve;
    startPage(firstRow);

    const size_t levels = d.groups.size();
    groupStart.assign(levels, 0);
    groupHeadings.assign(levels, {});
    groupRowsGoOn.assign(levels, false);
    for (int row = 0; row < rowCount; ++row) {
        const auto detail = prepare(d.detail, {row, 0, rowCount});
        openGroups(row, detail);
        placeAll(detail, row);
        closeGroups(row);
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
