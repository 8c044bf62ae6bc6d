#include "keptcompany.h"

#include "data/dbmodule.h"
#include "data/session.h"

#include <QDir>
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

bool OpenKeptCompany(const QString &dir, data::Session &session)
{
    const QString company =
        QSettings(QDir(dir).filePath(QStringLiteral("scale-bench.ini")), QSettings::IniFormat)
            .value(QStringLiteral("companyFolder"))
            .toString();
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

} // namespace bench
