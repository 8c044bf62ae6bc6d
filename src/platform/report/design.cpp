/*
 * Turns the JSON text of a report design into the DesignData that a Design holds, and finds and
 * reads that text. Parsing settles the page first, then the font, then the sections and groups,
 * since these are laid out in the width between the margins and start from the design's font.
 * Lengths are in mm, and a page height of 0 stands for roll paper throughout. The text comes from
 * a file on disk or from the program's own resources; both ways end in the same parse, and add the
 * file or report number to a DesignError it throws.
 */
#include "design_p.h"

#include "designread_p.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::report {

namespace {

using namespace designread;

// Named sizes are matched without regard to case and given upright, rolls with height 0. Width and
// height count only when no size is named.
QSizeF readPageSize(const QJsonObject &o, const QString &where)
{
    const QString size = string(o, QStringLiteral("size"), where).toLower();
    if (size == QLatin1String("a4"))
        return QSizeF(210, 297);
    if (size == QLatin1String("a5"))
        return QSizeF(148, 210);
    if (size == QLatin1String("roll80"))
        return QSizeF(80, 0);
    if (size == QLatin1String("roll58"))
        return QSizeF(58, 0);
    if (size.isEmpty() && o.contains(QStringLiteral("width")))
        return QSizeF(length(o, QStringLiteral("width"), where, 0),
                      length(o, QStringLiteral("height"), where, 0));
    // Also reached when neither a size nor a width is given.
    fail(where, QStringLiteral("\"size\" must be A4, A5, roll80 or roll58 (or give "
                               "\"width\" and \"height\" in mm), not ") +
                    quoted(size));
}

// One number for all four, an object for each, or by default 3 mm on roll
// paper and 10 mm on sheets.
QMarginsF readMargins(const QJsonObject &o, const QString &where, bool roll)
{
    const QJsonValue m = o.value(QStringLiteral("margins"));
    if (m.isDouble()) {
        const qreal all = length(o, QStringLiteral("margins"), where, 0);
        return QMarginsF(all, all, all, all);
    }
    if (m.isObject()) {
        const QJsonObject mo = m.toObject();
        const QString at = checkPart(mo, where, QStringLiteral("margins"),
                                     {QStringLiteral("left"), QStringLiteral("top"),
                                      QStringLiteral("right"), QStringLiteral("bottom")});
        return QMarginsF(length(mo, QStringLiteral("left"), at, 10),
                         length(mo, QStringLiteral("top"), at, 10),
                         length(mo, QStringLiteral("right"), at, 10),
                         length(mo, QStringLiteral("bottom"), at, 10));
    }
    // Only a missing key takes the default. An explicit null is not undefined and fails below.
    if (m.isUndefined()) {
        const qreal all = roll ? 3 : 10;
        return QMarginsF(all, all, all, all);
    }
    fail(where, QStringLiteral("\"margins\" must be a number or an object"));
}

void readPage(const QJsonValue &v, DesignData &d)
{
    const QString where = QStringLiteral("page");
    if (!v.isObject())
        fail({}, QStringLiteral("\"page\" is missing or not an object"));
    const QJsonObject o = v.toObject();
    checkKeys(o,
              {QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("height"),
               QStringLiteral("orientation"), QStringLiteral("margins")},
              where);
    d.pageSize = readPageSize(o, where);
    if (d.pageSize.width() < 20)
        fail(where, QStringLiteral("the page is too narrow"));
    // Set before the page is turned, while the height is still the one that marks a roll.
    d.roll = d.pageSize.height() == 0;

    const QString orientation = string(o, QStringLiteral("orientation"), where);
    if (orientation == QLatin1String("landscape")) {
        if (d.roll)
            fail(where, QStringLiteral("roll paper has no landscape orientation"));
        // Turned before the margins are checked, so that "across" and "down" mean the page as it
        // lies: A4 becomes 297 x 210.
        d.pageSize.transpose();
    } else if (!orientation.isEmpty() && orientation != QLatin1String("portrait")) {
        fail(where, QStringLiteral("\"orientation\" must be portrait or landscape"));
    }

    d.margins = readMargins(o, where, d.roll);
    // More than 10 mm must remain: on a 148 mm page, side margins of 69 + 69 = 138 fail, while 68
    // + 69 pass.
    if (d.margins.left() + d.margins.right() >= d.pageSize.width() - 10)
        fail(where, QStringLiteral("the margins leave no room across the page"));
    // A roll has no height to compare with; its 0 would make this test fail for any margins.
    if (!d.roll && d.margins.top() + d.margins.bottom() >= d.pageSize.height() - 10)
        fail(where, QStringLiteral("the margins leave no room down the page"));
}

// `at` names the group in messages, `font` is the design's font and `width` the room between the
// margins; the last two are handed on to the group's sections.
GroupDef readGroup(const QJsonValue &v, const QString &at, const TextStyle &font, qreal width)
{
    if (!v.isObject())
        fail(at, QStringLiteral("a group must be an object"));
    const QJsonObject g = v.toObject();
    checkKeys(g,
              {QStringLiteral("column"), QStringLiteral("newPage"), QStringLiteral("pagesPerGroup"),
               QStringLiteral("header"), QStringLiteral("footer")},
              at);
    GroupDef group;
    group.column = string(g, QStringLiteral("column"), at).trimmed();
    // The name is trimmed first, so a column of blanks counts as missing.
    if (group.column.isEmpty())
        fail(at, QStringLiteral("\"column\" is missing"));
    group.newPage = boolean(g, QStringLiteral("newPage"), at);
    group.pagesPerGroup = boolean(g, QStringLiteral("pagesPerGroup"), at);
    // Pages can be counted per group only when no page is shared by two groups.
    if (group.pagesPerGroup && !group.newPage)
        fail(at, QStringLiteral("\"pagesPerGroup\" needs \"newPage\": true"));
    group.header = readSection(g, QStringLiteral("header"), at, font, width, true);
    group.footer = readSection(g, QStringLiteral("footer"), at, font, width);
    return group;
}

// Gives a new DesignData for each call, so a failure halfway leaves no existing design changed.
std::shared_ptr<DesignData> parseDesign(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail({}, QStringLiteral("not valid JSON at character %1: %2")
                     .arg(error.offset)
                     .arg(error.errorString()));
    if (!doc.isObject())
        fail({}, QStringLiteral("the design must be a JSON object"));
    const QJsonObject o = doc.object();
    checkKeys(o,
              {QStringLiteral("title"), QStringLiteral("page"), QStringLiteral("font"),
               QStringLiteral("reportHeader"), QStringLiteral("pageHeader"),
               QStringLiteral("groups"), QStringLiteral("detail"), QStringLiteral("reportFooter"),
               QStringLiteral("pageFooter")},
              {});

    auto d = std::make_shared<DesignData>();
    d->title = string(o, QStringLiteral("title"), {});
    readPage(o.value(QStringLiteral("page")), *d);
    d->font = readFont(o.value(QStringLiteral("font")), TextStyle{}, QStringLiteral("design"));
    // Taken after readPage() has turned the page and set the margins. With default margins,
    // upright A4 gives 210 - 10 - 10 = 190 and an 80 mm roll 80 - 3 - 3 = 74.
    const qreal width = d->pageSize.width() - d->margins.left() - d->margins.right();

    d->reportHeader = readSection(o, QStringLiteral("reportHeader"), {}, d->font, width);
    d->pageHeader = readSection(o, QStringLiteral("pageHeader"), {}, d->font, width);
    d->detail = readSection(o, QStringLiteral("detail"), {}, d->font, width);
    d->reportFooter = readSection(o, QStringLiteral("reportFooter"), {}, d->font, width);
    d->pageFooter = readSection(o, QStringLiteral("pageFooter"), {}, d->font, width);

    const QJsonValue groups = o.value(QStringLiteral("groups"));
    // A missing list is allowed and becomes an empty array below; any other type is an error.
    if (!groups.isUndefined() && !groups.isArray())
        fail({}, QStringLiteral("\"groups\" must be a list"));
    const QJsonArray groupList = groups.toArray();
    // Groups keep their order in the list and are numbered from 1 in messages.
    for (qsizetype i = 0; i < groupList.size(); ++i)
        d->groups.append(readGroup(
            groupList.at(i), QStringLiteral("group ") + QString::number(i + 1), d->font, width));
    return d;
}

// Only the characters of a date/time pattern and its separators.
const QRegularExpression &datePattern()
{
    // Anchored at both ends, so one foreign character rejects the whole text. The hyphen stands
    // last to be a plain character, not a range.
    static const QRegularExpression re(QStringLiteral("^[dMyhHmsapAP :/.,-]+$"));
    return re;
}

} // namespace

// An empty text gives the default format. Otherwise numbers are tried first, then dates, and
// anything else fails. "0.00 Dr./Cr." gives two decimals with a side, "dd-MM-yyyy" a date that
// keeps the text as its pattern.
Format Format::parse(const QString &text)
{
    Format format;
    if (text.isEmpty())
        return format;
    // "0.00 Dr./Cr.": a balance, its size and the side it stands on.
    static const QRegularExpression number(QStringLiteral("^0(\\.(0+))?( Dr\\./Cr\\.)?$"));
    const auto match = number.match(text);
    if (match.hasMatch()) {
        format.kind = Kind::Number;
        format.side = match.capturedLength(3) > 0;
        // The second group holds only the zeros after the point, so its length is the number of
        // decimals: 3 for "0.000". For "0" the group did not take part and its length is 0.
        format.decimals = int(match.capturedLength(2));
        if (format.decimals > 9)
            fail({}, QStringLiteral("format ") + quoted(text) +
                         QStringLiteral(" has more than 9 decimals"));
        return format;
    }
    // The date pattern also admits separators and the letters of am/pm alone. Asking for a real
    // date or time letter keeps "--" or "AP" from passing as a date.
    static const QRegularExpression dateLetters(QStringLiteral("[dMyhHms]"));
    if (datePattern().match(text).hasMatch() && text.contains(dateLetters)) {
        format.kind = Kind::Date;
        format.pattern = text;
        return format;
    }
    fail({}, QStringLiteral("unknown format ") + quoted(text) +
                 QStringLiteral(" (numbers like \"0\" or \"0.00\", balances like \"0.00 Dr./Cr.\", "
                                "dates like \"dd-MM-yyyy\")"));
}

QString defaultFamily()
{
    return QStringLiteral("Noto Sans");
}

// A default design holds empty data rather than a null pointer, so title() works on it.
Design::Design() : d(std::make_shared<DesignData>()) {}
Design::~Design() = default;
// Copies share one DesignData through the pointer, so copying is cheap, and a change made to the
// data through one copy would show in the others.
Design::Design(const Design &) = default;
Design &Design::operator=(const Design &) = default;

Design Design::parse(const QByteArray &json)
{
    Design design;
    design.d = parseDesign(json);
    return design;
}

// Finds the file under its exact name or, failing that, under one that differs only in case, and
// returns an empty text when there is none. The exact name goes first so that, of "Sales.json" and
// "sales.json" in one folder, the one asked for is taken.
QString Design::findFile(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    // Links to files and hidden files are listed too; of several names that match, the first in
    // the listing is used.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// Returns the whole content or nothing, with the reason in `error` unless that is null. An empty
// file gives an empty array, which is not the same as no result.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Must come before the file is opened: on POSIX systems, closing any descriptor of a file
    // drops the record locks the process holds on it, and so those of an open database.
    if (platform::isLiveDataFile(path))
        return failed(QStringLiteral("it is a data file the program has open"));
    // Opening without blocking keeps a named pipe from waiting for a writer, so the check for a
    // plain file can come afterwards. The other flags keep the descriptor from programs started
    // meanwhile and a terminal from becoming the controlling one.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    // The descriptor is this function's own: the file is no live data file.
    QFile file;
    // From here on QFile owns the descriptor and closes it on each return. When it could not take
    // it over, it is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(file.errorString());
    }
    struct stat info;
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return failed(QStringLiteral("it is not a plain file"));
    // Refuses a large file before any of it is read. A size of exactly `maxBytes` is still
    // accepted.
    if (info.st_size > maxBytes)
        return failed(QStringLiteral("it is larger than %1 MB").arg(maxBytes / (1024 * 1024)));
    // A file that grows while it is read still stops at the limit.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    // The one byte asked for beyond the limit tells a full file from a longer one: with a limit of
    // 100, 100 bytes pass and 101 do not.
    if (bytes.size() > maxBytes)
        return failed(QStringLiteral("it is larger than %1 MB").arg(maxBytes / (1024 * 1024)));
    return bytes;
}

Design Design::fromFile(const QString &path)
{
    // A relative path is resolved against the current folder here, since findFile() needs folder
    // and name apart.
    const QFileInfo info(path);
    const QString found = findFile(info.absolutePath(), info.fileName());
    if (found.isEmpty())
        throw DesignError(QStringLiteral("Report design missing: ") +
                          QDir::toNativeSeparators(path));
    QString why;
    const auto bytes = readRegularFile(found, MaxDesignBytes, &why);
    if (!bytes)
        throw DesignError(QStringLiteral("Report design ") + QDir::toNativeSeparators(found) +
                          QStringLiteral(" cannot be read: ") + why);
    // Parse errors tell the place in the design but not the file, so the path found is put before
    // them. It may differ in case from the path asked for.
    try {
        return parse(*bytes);
    } catch (const DesignError &e) {
        throw DesignError(QStringLiteral("Report design ") + QDir::toNativeSeparators(found) +
                          QStringLiteral(": ") + e.message());
    }
}

// The leading ":" is Qt's resource path, so the design lies within the program: number 7 is
// ":/reports/7.json".
static QString builtInPath(int reportNo)
{
    return QStringLiteral(":/reports/%1.json").arg(reportNo);
}

bool Design::hasBuiltIn(int reportNo)
{
    return QFile::exists(builtInPath(reportNo));
}

// Reads without the limit that fromFile() sets, since the text is part of the program.
// hasBuiltIn() tells beforehand whether the number exists; an unknown one throws here.
Design Design::builtIn(int reportNo)
{
    QFile file(builtInPath(reportNo));
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError(QStringLiteral("The program has no built-in report %1").arg(reportNo));
    try {
        return parse(file.readAll());
    } catch (const DesignError &e) {
        throw DesignError(QStringLiteral("Built-in report %1: ").arg(reportNo) + e.message());
    }
}

QString Design::title() const
{
    return d->title;
}

} // namespace platform::report
