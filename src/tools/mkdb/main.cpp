// Build-time tool: writes the data files a fresh program folder ships with,
// straight from the schema definition, so no binary file is kept in the
// sources.

#include "data/dbmodule.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "usage: orvanta-mkdb --program-folder <folder>\n"
                           "       orvanta-mkdb --company <file>\n";
    return 2;
}

// Build outputs are regenerated whole: an older copy is replaced.
void writeFresh(const QString &path, schema::DataFile file)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw platform::DbError(platform::dberr::ReadOnly,
                                QStringLiteral("Cannot replace '%1'.").arg(path));
    schema::createFile(path, file);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return usage();
    const QString &mode = args.at(1);
    const QString &target = args.at(2);
    try {
        if (mode == QLatin1String("--program-folder")) {
            const QDir folder(target);
            if (!folder.exists() && !QDir().mkpath(target))
                throw platform::DbError(platform::dberr::FileNotFound,
                                        QStringLiteral("Cannot create '%1'.").arg(target));
            writeFresh(folder.filePath(QLatin1String(dbModule::CompanyListFileName)),
                       schema::DataFile::CompanyList);
            writeFresh(folder.filePath(QLatin1String(dbModule::SmsFileName)),
                       schema::DataFile::Sms);
        } else if (mode == QLatin1String("--company")) {
            writeFresh(target, schema::DataFile::Company);
        } else {
            return usage();
        }
    } catch (const platform::DbError &error) {
        QTextStream(stderr) << "orvanta-mkdb: " << error.description() << '\n';
        return 1;
    }
    return 0;
}
