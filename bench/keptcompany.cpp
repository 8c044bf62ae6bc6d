#include "keptcompany.h"

#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

namespace bench {

QString argumentValue(const QStringList &args, const char *name, const QString &fallback)
{
    for (qsizetype i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String(name))
            return args.at(i + 1);
    return fallback;
}

namespace {

// The marker names the company folder by its path at the time of the fill.
// A copy of the kept folder (cp -a) carries that path along, which would
// open, and let the bench write to, the original: the folder is taken under
// dir instead, found by the tail of the recorded path.
QString companyUnder(const QString &dir, const QString &recorded)
{
    const QString root = QDir(dir).absolutePath();
    if (recorded.isEmpty() || QDir(recorded).absolutePath().startsWith(root + u'/'))
        return recorded;
    const QStringList parts = QDir::cleanPath(recorded).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype tail = 1; tail < parts.size(); ++tail) {
        const QString candidate = QDir(root).filePath(parts.mid(parts.size() - tail).join(u'/'));
        if (QFileInfo::exists(QDir(candidate).filePath(QLatin1String(dbModule::CompanyFileName))))
            return candidate;
    }
    return {};
}

} // namespace

bool OpenKeptCompany(const QString &dir, data::Session &session)
{
    const QString company = companyUnder(
        dir, QSettings(QDir(dir).filePath(QStringLiteral("scale-bench.ini")), QSettings::IniFormat)
                 .value(QStringLiteral("companyFolder"))
                 .toString());
    if (company.isEmpty()) {
        std::fprintf(stderr, "%s is not a filled scale folder (run bench_scale first)\n",
                     qPrintable(dir));
        return false;
    }
    dbModule::SetProgramFolder(dir);
    session.setCompanyFolder(company);
    if (!session.openCompany()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(company));
        return false;
    }
    return true;
}

bool UpdateKeptCompany(const data::Session &session)
{
    try {
        const schema::EnsureResult updated =
            schema::ensureSchema(session.company(), schema::DataFile::Company);
        if (!updated.addedIndexes.isEmpty())
            std::fprintf(stderr, "indexes added: %s\n",
                         qPrintable(updated.addedIndexes.join(QStringLiteral(", "))));
        schema::refreshStatistics(session.company(), schema::DataFile::Company);
    } catch (const platform::DbError &error) {
        std::fprintf(stderr, "bringing the company up to date failed: %s\n",
                     qPrintable(error.description()));
        return false;
    }
    return true;
}

} // namespace bench
