/*
 * Reads the shell's text settings from the ini file in the program folder and the splash row from
 * the package database, which the splash opens beforehand.
 */
#include "shellsettings.h"

#include "data/dbmodule.h"

#include <QSettings>

namespace shell {

QString Setting(const QString &key, const QString &fallback)
{
    const QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                             QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

platform::RecordSet PackageDevelopRow()
{
    return dbModule::OpenPackageRecordset(QStringLiteral("SELECT * FROM Develop"));
}

} // namespace shell
