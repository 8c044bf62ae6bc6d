#include "moddatabaseupdate.h"

#include "data/errorreport.h"

#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/background.h"

namespace modDatabaseUpdate {

using platform::Database;
using platform::DbError;
using schema::DataFile;

namespace {

enum class Probe
{
    Present,
    Missing,
    Unknown
};

// Catalogue look-ups rather than probe queries: SQLite reads an unknown
// double-quoted name as a text literal, so a query could not tell a missing
// column from a present one. Any error of the look-up itself (file closed,
// locked) counts as "cannot tell" and is not reported.
Probe probeTable(const Database &db, const QString &table)
{
    try {
        return db.tableExists(table) ? Probe::Present : Probe::Missing;
    } catch (const DbError &) {
        return Probe::Unknown;
    }
}

// A column of a table that is not there cannot be added: "cannot tell".
Probe probeColumn(const Database &db, const QString &table, const QString &column)
{
    try {
        if (!db.tableExists(table))
            return Probe::Unknown;
        return db.columnExists(table, column) ? Probe::Present : Probe::Missing;
    } catch (const DbError &) {
        return Probe::Unknown;
    }
}

const schema::Table &definition(DataFile file, const char *table)
{
    const schema::Table *t = schema::table(file, QString::fromLatin1(table));
    Q_ASSERT(t);
    return *t;
}

// Adds each listed column the table lacks, one statement each, so columns
// already there never make the others fail. Stops at the first failure.
void addMissingColumns(const Database &db, const schema::Table &table, const QStringList &columns)
{
    const QStringList present = db.columns(table.name);
    for (const QString &name : columns) {
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        const schema::Column *column = table.column(name);
        Q_ASSERT(column);
        db.execute(schema::addColumnSql(table.name, *column));
    }
}

QStringList names(const char *prefix, int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QLatin1String(prefix) + QString::number(n);
    return list;
}

void ensureTable(const Database &db, const char *table)
{
    if (probeTable(db, QLatin1String(table)) == Probe::Missing)
        db.execute(schema::createTableSql(definition(DataFile::Company, table)));
}

// A column block announced by one of its columns: when that one is
// missing, every missing column of the block is added.
void ensureBlock(const Database &db, const char *table, const char *probe,
                 const QStringList &columns)
{
    const schema::Table &t = definition(DataFile::Company, table);
    if (probeColumn(db, t.name, QLatin1String(probe)) == Probe::Missing)
        addMissingColumns(db, t, columns);
}

void showUpgradeError(const DbError &error)
{
    platform::desktop::message(QString::number(error.number()) + QLatin1Char('\n') +
                                   error.description(),
                               platform::desktop::programTitle(), platform::MsgIcon::Information,
                               platform::MsgButtons::Ok);
}

// New indexes on a file of years take a while to build, and so do the sums
// kept beside its postings (made from every posting there): they are built
// on a connection of their own behind a progress bar. A failure is left to
// the upgrade that follows, which tries again and reports it.
void buildIndexes(const QString &companyFile, const QList<schema::Index> &missing, bool keptSums)
{
    try {
        ui::RunInBackground(QStringLiteral("Preparing the company file for faster work (once) ..."),
                            [&](const ui::Progress &progress) {
                                Database db = Database::open(companyFile);
                                schema::buildIndexes(
                                    db, DataFile::Company, missing, [&](int built) {
                                        progress(100 * built / int(missing.size() + keptSums));
                                    });
                                if (keptSums)
                                    schema::addKeptSums(db, DataFile::Company);
                                db.close();
                            });
    } catch (const DbError &) {
    }
}

void showDamagedCompany()
{
    platform::desktop::message(data::DamagedCompanyText(), platform::desktop::programTitle(),
                               platform::MsgIcon::Critical, platform::MsgButtons::Ok);
}

} // namespace

std::optional<DbError> UpgradePathTable()
{
    if (!dbModule::OpenCompanyListDb())
        return std::nullopt;
    const Database &db = dbModule::CompanyListDatabase();
    const schema::Table &path = definition(DataFile::CompanyList, "Path");
    if (probeColumn(db, path.name, QStringLiteral("BackupPath")) != Probe::Missing)
        return std::nullopt;
    // Every settings column after DefaultPath, in their stored order.
    QStringList added;
    for (qsizetype i = 1; i < path.columns.size(); ++i)
        added << path.columns.at(i).name;
    try {
        addMissingColumns(db, path, added);
    } catch (const DbError &error) {
        return error;
    }
    return std::nullopt;
}

std::optional<DbError> UpgradeCompanyList()
{
    if (auto error = UpgradePathTable())
        return error;
    const Database &db = dbModule::CompanyListDatabase();
    if (!db.isOpen())
        return std::nullopt;
    try {
        schema::ensureSchema(db, DataFile::CompanyList);
    } catch (const DbError &error) {
        return error;
    }
    return std::nullopt;
}

void EnsurePositionTable(const Database &db)
{
    ensureTable(db, "Position");
}

void EnsureUserProfileTable(const Database &db)
{
    ensureTable(db, "UserProfile");
}

void AddBattiToTransaction1(const Database &db)
{
    ensureBlock(db, "Transaction1", "Batti", {QStringLiteral("Batti")});
}

void AddBattiToTran(const Database &db)
{
    ensureBlock(db, "Tran", "Batti", {QStringLiteral("Batti")});
}

void AddBattiToAccount(const Database &db)
{
    ensureBlock(db, "Account", "Batti", {QStringLiteral("Batti")});
}

void AddCompanyContactColumns(const Database &db)
{
    const QStringList contact = {QStringLiteral("ContactPerson"),
                                 QStringLiteral("State"),
                                 QStringLiteral("StateCode"),
                                 QStringLiteral("GSTNo"),
                                 QStringLiteral("Pincode"),
                                 QStringLiteral("Distt"),
                                 QStringLiteral("Area"),
                                 QStringLiteral("InstalledBy"),
                                 QStringLiteral("InstalledByMobile"),
                                 QStringLiteral("ISDCode"),
                                 QStringLiteral("Country"),
                                 QStringLiteral("CountryIndex")};
    ensureBlock(db, "Company", "State", contact + names("OM", 1, 30));
}

void AddCompanyNumberColumns(const Database &db)
{
    ensureBlock(db, "Company", "ON6", names("ON", 6, 20));
}

void UpgradeCompanyDatabase(Database &db)
{
    bool shown = false;
    for (auto step :
         {EnsurePositionTable, EnsureUserProfileTable, AddBattiToTransaction1, AddBattiToTran,
          AddBattiToAccount, AddCompanyContactColumns, AddCompanyNumberColumns}) {
        try {
            step(db);
        } catch (const DbError &error) {
            // Nothing more is written into a damaged file.
            if (data::IsDamagedFile(error))
                throw;
            showUpgradeError(error);
            shown = true;
        }
    }
    if (!db.isOpen())
        return;
    // The rest of the definition (later columns, indexes). A fault the steps
    // already showed would only come back here, so it is not shown twice.
    try {
        schema::ensureSchema(db, DataFile::Company);
        schema::refreshStatistics(db, DataFile::Company);
    } catch (const DbError &error) {
        if (data::IsDamagedFile(error))
            throw;
        if (!shown)
            showUpgradeError(error);
    }
}

namespace {

// What the opening builds before it opens the file for work.
struct Preparation
{
    QList<schema::Index> missing;
    bool keptSums = false;
};

// A damaged file is found by a read-only look first: opening it for work
// would already write to it. A file without the Company table (an emptied
// one) or its financial year is no company (data::DamagedCompany): the
// upgrade would make it a blank one, and its copies would replace the good
// ones. Throws DbError; what was found before a failure stays in `found`.
void lookBeforeOpening(const QString &companyFile, Preparation &found)
{
    Database look = Database::open(companyFile, Database::Mode::ReadOnly);
    const bool whole = schema::holdsCompanyEssentials(look);
    if (whole) {
        look.query(QStringLiteral("SELECT * FROM Company"));
        found.missing = schema::missingIndexes(look, DataFile::Company);
        found.keptSums = schema::lacksKeptSums(look, DataFile::Company);
    }
    look.close();
    if (!whole)
        throw data::DamagedCompany();
}

// Upgrades the company the session has opened; false (the company closed,
// the clerk told) when the engine finds the file damaged on the way.
bool upgradeOpened(data::Session &session)
{
    try {
        UpgradeCompanyDatabase(session.company());
    } catch (const DbError &error) {
        if (!data::IsDamagedFile(error))
            throw;
        // Closed as it is: no statistics are written on the way out.
        session.company().close();
        session.closeCompany();
        showDamagedCompany();
        return false;
    }
    return true;
}

} // namespace

bool ReopenAndUpgradeCompany(data::Session &session)
{
    Preparation found;
    try {
        lookBeforeOpening(session.companyFilePath(), found);
    } catch (const DbError &error) {
        if (data::IsDamagedFile(error)) {
            session.closeCompany();
            showDamagedCompany();
            return false;
        }
        // Any other failure is the opening's to report.
    }
    if (!found.missing.isEmpty() || found.keptSums)
        buildIndexes(session.companyFilePath(), found.missing, found.keptSums);
    if (!session.openCompany())
        return false;
    return upgradeOpened(session);
}

Replacement ReplaceCompanyFile(data::Session &session, const std::function<bool()> &replace,
                               const std::function<void()> &putBack)
{
    session.closeCompany();
    bool replaced = false;
    try {
        replaced = replace();
    } catch (...) {
        session.openCompany();
        throw;
    }
    if (!replaced) {
        session.openCompany();
        return Replacement::Left;
    }
    if (ReopenAndUpgradeCompany(session))
        return Replacement::Opened;
    putBack();
    session.openCompany();
    return Replacement::PutBack;
}

} // namespace modDatabaseUpdate
