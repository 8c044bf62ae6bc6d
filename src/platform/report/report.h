#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>

class QPainter;
class QPrinter;

// The report engine. A design is a declarative file of our own (JSON): page,
// margins, bands and the fields they bind to columns of the report rows. The
// engine lays the rows out once into pages of positioned texts, lines, boxes
// and pictures (millimetres from the page's top left corner); that list is
// then drawn to a preview, a printer or a PDF file. Layout needs no widgets.
namespace platform::report {

// A design that cannot be read: a missing file, broken JSON, an unknown
// band or item kind. The message is for the operator.
class DesignError : public std::runtime_error
{
public:
    explicit DesignError(const QString &message);
    QString message() const;
};

// The rows a report shows, in the order they were written, with the column
// names of their table (looked up without regard to letter case).
struct Table
{
    QStringList fields;
    QList<QVariantList> rows;

    // A one-row table beside the rows (the pass book's ledger row in
    // Printing2), which a design names as "<name>.<column>": the same value
    // whichever row is being laid out.
    struct OneRow
    {
        QString name;
        QStringList fields;
        QVariantList values; // empty: the table has no row; its columns show empty
    };
    QList<OneRow> oneRowTables{};
};

struct TextStyle
{
    QString family; // empty: the engine's default family
    qreal pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle &) const = default;
};

struct PlacedText
{
    QRectF rect; // mm
    QString text;
    int alignment = 0; // Qt::Alignment flags
    TextStyle style;
};

struct PlacedLine
{
    QLineF line; // mm
    qreal width = 0.2;
};

struct PlacedBox
{
    QRectF rect; // mm
    qreal width = 0.2;
};

struct PlacedPicture
{
    QRectF rect; // mm
    QImage image;
};

struct Page
{
    QList<PlacedText> texts;
    QList<PlacedLine> lines;
    QList<PlacedBox> boxes;
    QList<PlacedPicture> pictures;
};

struct Document
{
    QSizeF pageSize; // mm, portrait or landscape as the design asks
    QList<Page> pages;
    // What a print queue calls the document ("Payment slip 3"); empty when
    // nobody named it.
    QString name;

    bool isEmpty() const { return pages.isEmpty(); }
    // One line per placed item: page, position, size and text, for tests
    // and golden files.
    QString dump() const;
};

class DesignData;

class Design
{
public:
    Design();
    ~Design();
    Design(const Design &);
    Design &operator=(const Design &);

    // Throws DesignError.
    static Design parse(const QByteArray &json);
    static Design fromFile(const QString &path);
    // A design compiled into the program by its report number; throws
    // DesignError when the program has none of that number.
    static Design builtIn(int reportNo);
    static bool hasBuiltIn(int reportNo);
    // The path of `fileName` in `folder`, matched without regard to letter
    // case; empty when there is none.
    static QString findFile(const QString &folder, const QString &fileName);

    QString title() const;

private:
    friend class Layouter;
    std::shared_ptr<const DesignData> d;
};

struct LayoutOptions
{
    // The amount in words for a number; items that ask for words show
    // nothing without it.
    std::function<QString(double)> amountInWords;
    // Where a picture named by a relative path is looked for.
    QString pictureFolder;
};

// Lays the rows out. Never throws for data: a column the table lacks shows
// empty, a value that is not a number formats as text. Text is measured
// with the fonts of the system, so a QGuiApplication must exist.
Document layout(const Design &design, const Table &table, const LayoutOptions &options = {});

// Draws one page with its top left corner at the painter's origin, at
// `dotsPerMm` device pixels per millimetre.
void drawPage(QPainter &painter, const Page &page, qreal dotsPerMm);

// Writes every page to a PDF file with its fonts embedded. A text in an
// Indian script goes in as outlines under an invisible copy of its
// characters, so copying or searching the file gives the text as written.
// Returns false with a message when the file cannot be written.
bool writePdf(const Document &document, const QString &path, QString *error = nullptr);

// A sheet of a printer's paper as it lies (portrait or landscape): its size
// and the part of it the printer can print on, in mm from its top left
// corner.
struct Paper
{
    QSizeF size;
    QRectF printable;
};

// How the pages go on the paper: each from the top left corner of the
// printable part at its own size, scaled down only where the printable part
// is narrower than the page (an 80 mm slip on a 58 mm roll); a page longer
// than the printable part goes on as many sheets as it needs, `sheetLength`
// mm of the page on each.
struct Placement
{
    QPointF origin; // mm on the sheet
    qreal scale = 1;
    qreal sheetLength = 0; // mm of the page
};
Placement placeOnPaper(QSizeF pageSize, const QRectF &printable);

// Writes every page to a PDF file of sheets of the paper, placed as
// placeOnPaper() says, for a print system to print as it stands. Returns
// false with a message when the file cannot be written.
bool writePdf(const Document &document, const QString &path, const Paper &paper,
              QString *error = nullptr);

// Prints every page on the printer as it is set up, placed as
// placeOnPaper() says; no dialog. Printed to a PDF file, texts go in as
// writePdf() puts them.
bool print(const Document &document, QPrinter &printer, QString *error = nullptr);

} // namespace platform::report
