#include "backuponopen.h"

#include "dailybackup.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "settings/clshuffman.h"

#include <QFile>

namespace login {

namespace {

void reportError(qint64 number, const QString &description)
{
    platform::desktop::message(QStringLiteral("Error No. : ") + QString::number(number) +
                               QLatin1Char('\r') + description);
}

// A consistent snapshot of the file (the program may hold it open), coded
// into path; the snapshot goes once the stream is written.
void writeStream(const data::Session &session, const QString &path)
{
    const QString snapshot = path + QStringLiteral(".db");
    try {
        dailybackup::CompanySource(session).copyTo(snapshot);
        clsHuffman().EncodeFileOrThrow(snapshot, path);
    } catch (...) {
        QFile::remove(snapshot);
        throw;
    }
    QFile::remove(snapshot);
}

bool streamDecodes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    try {
        clsHuffman().DecodeByte(bytes, bytes.size());
        return true;
    } catch (const He3Error &) {
        return false;
    }
}

} // namespace

void BackupOnOpen(const data::Session &session, const QString &companyName,
                  const QString &folderName, const QDate &today)
{
    if (companyName.isEmpty())
        return;
    try {
        dailybackup::MakeDailyCopy(
            dbModule::ProgramPath(QStringLiteral("Backup")), companyName, folderName, today,
            QStringLiteral(".bk"), [&session](const QString &path) { writeStream(session, path); },
            &streamDecodes);
    } catch (const platform::DbError &error) {
        reportError(error.number(), error.description());
    } catch (const He3Error &error) {
        reportError(error.number(), error.description());
    }
}

} // namespace login
