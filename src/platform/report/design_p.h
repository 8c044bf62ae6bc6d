#pragma once

// The parsed form of a design, shared by the parser and the layout. Every
// check of the file happens while parsing, so the layout can trust it.

#include "report.h"

#include <QLineF>
#include <QMarginsF>
#include <QRectF>

#include <optional>

namespace platform::report {

// How a value is shown: as it stands, as a number with fixed decimals, or as
// a date/time from ISO text.
struct Format
{
    enum class Kind
    {
        None,
        Number,
        Date
    };
    Kind kind = Kind::None;
    int decimals = 0;
    // A balance: the size, then " Dr." when the value is 0 or more, else
    // " Cr." ("0.00 Dr./Cr.": -300.56 shows "300.56 Cr.").
    bool side = false;
    QString pattern; // Qt date/time pattern for Kind::Date

    // Throws DesignError for a pattern the engine does not know.
    static Format parse(const QString &text);
};

// One piece of a text template: a literal or a placeholder. Placeholders
// name a column, or one of the engine's own values (#page, #pages, #count).
struct TemplatePart
{
    enum class Kind
    {
        Literal,
        Field,
        Page,
        Pages,
        Count
    };
    Kind kind = Kind::Literal;
    QString text; // literal text or column name
    Format format;
};

struct ItemDef
{
    enum class Kind
    {
        Text,
        Line,
        Box,
        Picture
    };
    enum class Source
    {
        Literal,
        Field,
        Template,
        Sum,
        Count
    };

    Kind kind = Kind::Text;
    QRectF rect; // mm, relative to the band's top left corner
    QLineF line; // lines only
    qreal penWidth = 0.2;

    // Texts
    Source source = Source::Literal;
    QString literal;
    QStringList fields; // Field: the first column that is not empty; Sum: one column
    QList<TemplatePart> parts;
    Format format;
    int alignment = 0;
    TextStyle style;
    bool wrap = false;
    bool words = false;
    bool hideWhenValueEmpty = false;
    QStringList hideWhenEmpty; // hidden when all these columns are empty

    // Pictures
    QString pictureFile;
    QString pictureField;
};

struct BandDef
{
    // A heading printed again at the top of a page (below the page header)
    // where what it heads goes on: Next, the next band of its section (in a
    // group header, the group's rows); Group, in a group header, every page
    // the group goes on to, its footer included.
    enum class Repeat
    {
        None,
        Next,
        Group
    };

    qreal height = 0;
    QStringList hideWhenEmpty; // the band is left out when all these columns are empty
    Repeat repeat = Repeat::None;
    QList<ItemDef> items;
};

// A section (report header, detail, ...) is a stack of bands; each band can
// be left out on its own, so optional lines take no room.
using Section = QList<BandDef>;

struct GroupDef
{
    QString column;
    bool newPage = false; // each group starts on a page of its own
    // {#page} and {#pages} count the pages of the group, not of the report
    // (only with newPage).
    bool pagesPerGroup = false;
    Section header;
    Section footer;
};

class DesignData
{
public:
    QString title;
    QSizeF pageSize; // mm, oriented; height 0 on roll paper
    bool roll = false;
    QMarginsF margins;
    TextStyle font;
    Section reportHeader;
    Section pageHeader;
    QList<GroupDef> groups;
    Section detail;
    Section reportFooter;
    Section pageFooter;
};

// The family the engine draws with when a design names none.
QString defaultFamily();

// The largest design file and picture file the engine reads. A design is a
// few kilobytes of text and a logo a few hundred; past these a file is not
// what it claims to be.
constexpr qint64 MaxDesignBytes = 4 * 1024 * 1024;
constexpr qint64 MaxPictureBytes = 16 * 1024 * 1024;

// The bytes of a file named in a design or by a report: a regular file of
// at most maxBytes, or nothing with the reason in *error. A FIFO or a device
// under that name would block the viewer or never end, so the file is
// opened without waiting and checked on the open handle itself. A data file
// this process has open is refused unread: closing a descriptor of it would
// drop the engine's locks.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *error);

} // namespace platform::report
