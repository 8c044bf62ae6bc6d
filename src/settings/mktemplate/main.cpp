// Build-time tool: makes the empty-company template a new company is
// decoded from. An empty company data file is built from the schema
// definition (with the rows every new company must hold) and stored as an
// HE3 stream, so no binary file is kept in the sources.

#include "data/schema.h"
#include "platform/he3/clshuffman.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: orvanta-mktemplate <target .bk file>\n";
        return 2;
    }
    const QString target = args.at(1);
    try {
        QTemporaryDir work;
        const QString file = work.filePath(QStringLiteral("Kalvex12.mdb"));
        schema::createFile(file, schema::DataFile::Company);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw platform::DbError(
                platform::dberr::FileNotFound,
                QStringLiteral("Cannot create the folder of '%1'.").arg(target));
        clsHuffman coder;
        coder.EncodeFileOrThrow(file, target);
    } catch (const platform::DbError &error) {
        QTextStream(stderr) << "orvanta-mktemplate: " << error.description() << '\n';
        return 1;
    } catch (const He3Error &error) {
        QTextStream(stderr) << "orvanta-mktemplate: " << error.description() << '\n';
        return 1;
    }
    return 0;
}
