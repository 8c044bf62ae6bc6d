#pragma once

// The layout of a report: a design filled with a table's rows and cut into
// pages. The values of items (layoutvalues.cpp), the bands made ready to
// place (layoutbands.cpp), text measured (measure.cpp), and the paging
// (layout.cpp).

#include "design_p.h"

#include <QFont>
#include <QHash>
#include <QImage>

#include <memory>
#include <vector>

class QFontMetricsF;

namespace platform::report {

// Stand-ins for the page number and the page count, which are known only
// once the band is placed and the last page is made. Private-use characters
// never occur in report data.
constexpr char16_t kPageMark = 0xE000;
constexpr char16_t kPagesMark = 0xE001;

constexpr qreal kEpsilon = 1e-6;

// Measures text in millimetres on a fine virtual device, so the result does
// not depend on the screen.
class Measurer
{
public:
    Measurer();
    ~Measurer();

    qreal lineHeight(const TextStyle &style, const QString &text);
    QString elide(const TextStyle &style, const QString &text, qreal widthMm);
    QStringList wrap(const TextStyle &style, const QString &text, qreal widthMm);

private:
    struct Entry
    {
        TextStyle style;
        QStringList families;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
    };

    Entry &entry(const TextStyle &style, const QString &text);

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

// A wrapped text of a band: its lines, one list per paragraph (a line break
// in the text starts a paragraph).
struct Cell
{
    QList<QStringList> paragraphs;
    qreal lineHeight = 0;
    bool hidden = false;
};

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

private: // Values
    QVariant value(int row, const QString &column) const;
    bool allEmpty(int row, const QStringList &columns) const;
    QString groupKey(int row, int level) const;
    QString textOf(const ItemDef &item, const Scope &scope, bool *hidden) const;
    QString templateText(const ItemDef &item, const Scope &scope, bool *hidden) const;
    QString sumText(const ItemDef &item, const Scope &scope, bool *hidden) const;
    QString words(std::optional<double> number) const;
    QImage pictureOf(const ItemDef &item, const Scope &scope);

    // Bands
    void addText(Block &block, const ItemDef &item, const Scope &scope);
    Cell wrapText(const ItemDef &item, const Scope &scope);
    static void addCell(Block &block, const ItemDef &item, const Cell &cell,
                        const QList<qreal> &rowTops);
    QList<qreal> wrapCells(const BandDef &band, const Scope &scope, QHash<qsizetype, Cell> &cells);
    void addPicture(Block &block, const ItemDef &item, const Scope &scope);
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
    void stack(const Block &block);
    void numberPages();

    // Groups
    bool startsGroup(int row, int level) const;
    int groupEnd(int row, int level) const;
    void openGroups(int row, const std::vector<Block> &detail);
    void closeGroups(int row);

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
    // The first row of the group open at each level.
    std::vector<int> groupStart;
    // The headings printed again on a page where what they head goes on:
    // per group level the repeated bands of its header and whether its rows
    // are still to come, and those of the band being placed.
    std::vector<std::vector<Block>> groupHeadings;
    std::vector<bool> groupRowsGoOn;
    std::vector<Block> bandHeadings;
    // The first page of each run of pages numbered on its own.
    QList<qsizetype> runStarts{0};
};

} // namespace platform::report
