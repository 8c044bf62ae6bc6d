/*
 * Creates a company database with an Options and a UserProfile table, opens it through the program
 * folder, and lets a test rewrite the settings row, refuse a view right or write a settings value
 * before the main window reads them.
 */
#include "companyfixture.h"

#include "data/dbmodule.h"

#include <QSettings>

CompanyFixture::CompanyFixture()
{
    const QString file = m_folder.companyFile();
    platform::Database db = platform::Database::open(file, platform::Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Options (OT17 TEXT, OT18 TEXT)"));
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS UserProfile (Position TEXT COLLATE NOCASE, Entry TEXT "
        "COLLATE NOCASE, \"Add\" TEXT, \"Modify\" TEXT, \"Delete\" TEXT, \"View\" TEXT, "
        "\"Print\" TEXT)"));
    // This connection is closed before openCompany() opens the same file for the session.
    db.close();
    m_folder.openCompany();
    // Must follow openCompany(), since it writes through the session's database. The two invalid
    // variants give one row of NULLs.
    setOptions({}, {});
}

void CompanyFixture::setOptions(const QVariant &ot17, const QVariant &ot18, bool noRow)
{
    const platform::Database &db = m_folder.session().company();
    // Deleting first keeps the table at one row, or at none with noRow.
    db.execute(QStringLiteral("DELETE FROM Options"));
    if (!noRow)
        db.execute(QStringLiteral("INSERT INTO Options (OT17, OT18) VALUES (?, ?)"), {ot17, ot18});
}

void CompanyFixture::denyView(const QString &position, const QString &entry)
{
    m_folder.session().company().execute(
        QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", \"Modify\", \"Delete\", "
                       "\"View\", \"Print\") VALUES (?, ?, 'Y', 'Y', 'Y', 'N', 'Y')"),
        {position, entry});
}

void CompanyFixture::setSetting(const QString &key, const QString &value)
{
    QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                       QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}
