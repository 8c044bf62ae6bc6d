/*
 * Keeps one program-wide map from screen name to opener, through which callers open screens by
 * name alone.
 */
#include "screens.h"

#include <QHash>

namespace screens {

namespace {
QHash<QString, Opener> &table()
{
    // Built on first use, so registration works even during static initialisation.
    static QHash<QString, Opener> openers;
    return openers;
}
} // namespace

void registerOpener(const QString &name, Opener opener)
{
    // A name registered again replaces its earlier opener.
    table().insert(name, std::move(opener));
}

void unregisterOpener(const QString &name)
{
    table().remove(name);
}

bool hasOpener(const QString &name)
{
    return table().contains(name);
}

QStringList registeredNames()
{
    QStringList names = table().keys();
    names.sort();
    return names;
}

QWidget *open(const QString &name, const Request &request)
{
    const auto it = table().constFind(name);
    // An empty opener counts as none; calling it would throw.
    if (it == table().constEnd() || !*it)
        return nullptr;
    return (*it)(request);
}

void clearForTests()
{
    table().clear();
}

} // namespace screens
