/*
 * Turns the release service's JSON answer into one release record, decides whether an installation
 * is shown it, and builds the request address. The functions keep no state and do no network or
 * file work; the caller sends the request and passes the answer in. Within one answer the objects
 * are read into the same record, so values can carry over from one object to the next.
 */
#include "release.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace shell {

namespace {

// The line is both input and output: it comes in with the value of the object before. Numbers and
// booleans are turned into text, so 2.50 reads as "2.5" and true as "True".
void readText(const QJsonObject &object, const char *key, QString &line)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        line.clear();
    else if (value.isString())
        line = value.toString();
    else if (value.isDouble())
        line = QString::number(value.toDouble(), 'g', 15);
    else if (value.isBool())
        line = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // null (and nested values) leave the line as it was
}

void readObject(const QJsonObject &object, ReleaseInfo &release)
{
    readText(object, "title", release.title);
    readText(object, "whatsnew", release.whatsNew);
    readText(object, "releasedate", release.releaseDate);
    readText(object, "version", release.version);
    readText(object, "httplink", release.httpLink);
    readText(object, "downloadlink", release.downloadLink);
    readText(object, "showto", release.showTo);
    readText(object, "jpgfilename", release.jpgFileName);
    const QJsonValue size = object.value(QLatin1String("setupsize"));
    // Null keeps the earlier size, as with the texts; a missing key is undefined, not null, and
    // goes on to become 0.
    if (size.isNull())
        return;
    bool ok = false;
    // A size may come as a number or as text: "2048" gives 2048, while "12 MB" does not convert
    // and gives 0.
    const double number = size.isDouble() ? size.toDouble() : size.toString().toDouble(&ok);
    release.setupSize = (size.isDouble() || ok) ? number : 0;
}

} // namespace

std::optional<ReleaseInfo> ParseReleaseAnswer(const QString &answer)
{
    if (answer.size() <= 10)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    QJsonArray objects;
    if (document.isObject())
        objects.append(document.object());
    else
        objects = document.array();
    // One record serves the whole array: a first object with title "A" and a second with title
    // null and version "3" end as title "A", version "3".
    ReleaseInfo release;
    bool found = false;
    for (const QJsonValue &value : std::as_const(objects)) {
        if (!value.isObject())
            continue;
        readObject(value.toObject(), release);
        found = true;
    }
    if (!found)
        return std::nullopt;
    return release;
}

// For example, "b" matches the group " B ", "A" matches an empty group, and "A" does not match the
// group "B".
bool ShowsPanel(const QString &showTo, const QString &installationGroup)
{
    const QString value = showTo.toUpper();
    if (value.isEmpty() || value == QLatin1String("C"))
        return true;
    if (value != QLatin1String("A") && value != QLatin1String("B"))
        return false;
    const QString group = installationGroup.trimmed().toUpper();
    if (group.isEmpty())
        return value == QLatin1String("A");
    return group == value;
}

QString ReleaseRequestUrl(const QString &serviceAddress, const QString &softwareId,
                          const QString &releaseId)
{
    return serviceAddress + QLatin1String("/testapi/json.php?fetch=releasedetails&software=") +
           softwareId + QLatin1String("&version=") + releaseId;
}

} // namespace shell
