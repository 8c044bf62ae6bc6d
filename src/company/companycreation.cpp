#include "companycreation.h"

#include "data/dbmodule.h"
#include "data/passwordhash.h"
#include "data/session.h"
#include "data/stephook.h"
#include "platform/db/transaction.h"
#include "platform/he3/clshuffman.h"
#include "startup/moddatabaseupdate.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <filesystem>
#include <optional>
#include <system_error>

using platform::Database;
using platform::DbError;

namespace company {

namespace {

constexpr qint64 FileExists = 58;
constexpr qint64 DiskFull = 61;
constexpr qint64 PathAccessError = 75;
constexpr qint64 PathNotFound = 76;
const QString UnfinishedPrefix = QStringLiteral("~");
const QString UnfinishedSuffix = QStringLiteral(".creating");

// A new company's file and its log take well under this; with less free,
// the disk is full as far as making a company goes.
constexpr qint64 RoomForACompany = 2 * 1024 * 1024;

data::StepHook creationSteps;

using Columns = QList<std::pair<QString, QVariant>>;

// Adds a row when the table is empty, else changes its first row. Column
// names come from the fixed lists of this file.
void writeSingleRow(const Database &db, const QString &table, const Columns &columns)
{
    QStringList names;
    QStringList sets;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        names << Database::quoted(name);
        sets << Database::quoted(name) + QStringLiteral(" = ?");
        values << value;
    }
    const QString quotedTable = Database::quoted(table);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quotedTable)).isValid()) {
        QStringList marks(names.size(), QStringLiteral("?"));
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quotedTable, names.join(QStringLiteral(", ")),
                            marks.join(QStringLiteral(", "))),
                   values);
    } else {
        db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT MIN(rowid) FROM %1)")
                       .arg(quotedTable, sets.join(QStringLiteral(", "))),
                   values);
    }
}

// "India   {91}": the name with the entry's blanks but one, and the digits.
std::pair<QString, QString> splitCountry(const QString &entry)
{
    const qsizetype brace = entry.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return {entry, QString()};
    QString code = entry.mid(brace + 1);
    code.remove(QLatin1Char('}'));
    return {entry.left(std::max<qsizetype>(brace - 1, 0)), code};
}

void addFirstUser(const Database &db, const QString &userName, const QString &password)
{
    const qint64 id =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(UserID), 0) + 1 FROM Users")).toLongLong();
    db.execute(
        QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password)"
                       " VALUES (?, ?, ?, ?, ?)"),
        {id, userName, userName, QString(QLatin1String(data::SuperUserPosition)),
         passwordhash::hash(password)});
}

void addRegisterRow(const Database &list, qint64 id, const QString &folder, const CompanyDetails &d,
                    bool withContacts)
{
    if (!withContacts) {
        list.execute(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, Path, StartDate, "
                                    "EndDate) VALUES (?, ?, ?, ?, ?)"),
                     {id, d.CompanyName, folder, d.StartDate.toString(Qt::ISODate),
                      d.EndDate.toString(Qt::ISODate)});
        return;
    }
    list.execute(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, City, phone, Mobile,"
                                " Email, Website, CSTNo, Path, StartDate, EndDate)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, d.CompanyName, d.City, d.phone, d.Mobile, d.Email, d.Website, QString(),
                  folder, d.StartDate.toString(Qt::ISODate), d.EndDate.toString(Qt::ISODate)});
}

void removeRegisterRow(const Database &list, const QString &folder)
{
    // Paths name folders exactly, whatever the column's collation says.
    list.execute(QStringLiteral("DELETE FROM Company WHERE Path = ? COLLATE BINARY"), {folder});
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

CreationError diskFull(const QString &folder)
{
    return CreationError(DiskFull, QStringLiteral("The disk is full: there is no room left in %1 "
                                                  "for the new company. Free some space on the "
                                                  "disk, or choose another folder, and try again.")
                                       .arg(nativePath(folder)));
}

CreationError readOnly(const QString &folder)
{
    return CreationError(PathAccessError,
                         QStringLiteral("The folder %1 is read-only: the new company cannot be "
                                        "made in it. Choose another folder, or ask for the right "
                                        "to write in this one.")
                             .arg(nativePath(folder)));
}

// The folder itself, or the nearest folder above it that exists.
QString existingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

bool roomIn(const QString &folder)
{
    const QStorageInfo volume(folder);
    return !volume.isValid() || volume.bytesAvailable() >= RoomForACompany;
}

// What the folder being written in says about a failure there: it cannot be
// written in, or its disk has no room left. Nothing when it looks sound.
std::optional<CreationError> folderFault(const QString &folder)
{
    const QString existing = existingFolder(folder);
    if (existing.isEmpty())
        return std::nullopt;
    if (!QFileInfo(existing).isWritable() || QStorageInfo(existing).isReadOnly())
        return readOnly(existing);
    if (!roomIn(existing))
        return diskFull(folder);
    return std::nullopt;
}

// A failure of a step that wrote in folder, with its cause named where the
// folder or the engine tells it.
CreationError creationFailure(const QString &folder, qint64 number, const QString &description)
{
    if (number == platform::dberr::DiskFull)
        return diskFull(folder);
    if (std::optional<CreationError> fault = folderFault(folder))
        return *fault;
    return CreationError(number, description);
}

void makeFolder(const QString &path)
{
    std::error_code error;
    if (std::filesystem::create_directory(QFile::encodeName(path).toStdString(), error))
        return;
    const QString parent = QFileInfo(path).absolutePath();
    if (error == std::errc::no_such_file_or_directory)
        throw CreationError(PathNotFound, QStringLiteral("Path not found: ") + nativePath(parent));
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
        error == std::errc::operation_not_permitted)
        throw readOnly(parent);
    if (error == std::errc::no_space_on_device)
        throw diskFull(parent);
    if (!error)
        throw CreationError(FileExists, QStringLiteral("File already exists: ") + nativePath(path));
    throw creationFailure(parent, PathAccessError, QString::fromStdString(error.message()));
}

QString dataFolderOf(const QString &setting, const QString &programFolder)
{
    if (setting == QLatin1String("Data"))
        return QDir(programFolder).filePath(QStringLiteral("Data"));
    return QDir::cleanPath(QFileInfo(setting).absoluteFilePath());
}

// The hidden name a company folder is made under until it is whole:
// "~Data 5.creating" beside "Data 5". The company list passes such folders by.
QString unfinishedFolder(const QString &companyFolder)
{
    const QFileInfo info(companyFolder);
    return info.dir().filePath(UnfinishedPrefix + info.fileName() + UnfinishedSuffix);
}

// A creation that stopped half-way (the program killed, the machine off)
// left its folder under the hidden name, and perhaps its register row. The
// row goes first, then the folder, so a stop here too leaves the folder to
// find next time. A leftover that cannot be removed stays hidden, and its
// number is passed by.
void clearUnfinished(const QString &dataFolder, const Database &list)
{
    const QDir dir(dataFolder);
    if (!dir.exists())
        return;
    const QFileInfoList leftovers =
        dir.entryInfoList({UnfinishedPrefix + QLatin1Char('*') + UnfinishedSuffix},
                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &left : leftovers) {
        const QString name =
            left.fileName().mid(UnfinishedPrefix.size()).chopped(UnfinishedSuffix.size());
        const QString companyFolder = dir.filePath(name);
        if (!QFileInfo::exists(companyFolder))
            removeRegisterRow(list, companyFolder);
        QDir(left.filePath()).removeRecursively();
    }
}

// Undoes what a failed creation made so far: the register row before the
// folder that holds the file, so that a stop on the way leaves the hidden
// folder for the next creation to clear.
class Undo
{
public:
    explicit Undo(const Database &list) : m_list(list) {}
    ~Undo()
    {
        if (m_done)
            return;
        if (!m_registered.isEmpty()) {
            try {
                removeRegisterRow(m_list, m_registered);
            } catch (const DbError &) {
                return; // the next creation clears the row and the hidden folder
            }
        }
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        if (!m_dataFolder.isEmpty())
            QDir(m_dataFolder).removeRecursively();
    }
    void madeDataFolder(const QString &folder) { m_dataFolder = folder; }
    void madeFolder(const QString &folder) { m_folder = folder; }
    void registered(const QString &companyFolder) { m_registered = companyFolder; }
    void keep() { m_done = true; }

private:
    Database m_list;
    QString m_dataFolder;
    QString m_folder;
    QString m_registered;
    bool m_done = false;
};

// The new company's file, decoded from the template in its hidden folder and
// filled there; the fill leaves no connection open on it, so the folder can
// be renamed.
void makeCompanyFile(const QString &folder, const FillStep &fill)
{
    const QString file = QDir(folder).filePath(QLatin1String(dbModule::CompanyFileName));
    clsHuffman coder;
    coder.DecodeFile(dbModule::ProgramPath(QStringLiteral("DB/Kalvex12_Backup.bk")),
                     QDir(folder).filePath(QStringLiteral("Kalvex12_bk.mdb")), file);
    creationSteps.reached(QStringLiteral("decoded"));
    fill(file);
}

} // namespace

FinancialYear FinancialYearHolding(const QDate &day)
{
    const int startYear = day.month() >= 4 ? day.year() : day.year() - 1;
    return {QDate(startYear, 4, 1), QDate(startYear + 1, 3, 31)};
}

QString YearOrderError(const CompanyDetails &d)
{
    if (!d.StartDate.isValid() || !d.EndDate.isValid() || d.EndDate >= d.StartDate)
        return {};
    const QString format = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("The financial year cannot close on %1, before it starts on %2. "
                          "Choose a closing date after the starting date.")
        .arg(d.EndDate.toString(format), d.StartDate.toString(format));
}

void SaveFields(const Database &db, const CompanyDetails &d)
{
    if (const QString refusal = YearOrderError(d); !refusal.isEmpty())
        throw DbError(InvalidYearNumber, refusal);
    const auto [isdName, dialling] = splitCountry(d.countryEntry);
    writeSingleRow(db, QStringLiteral("Company"),
                   {{QStringLiteral("CompanyName"), d.CompanyName},
                    {QStringLiteral("DealsIn"), d.DealsIn},
                    {QStringLiteral("Address"), d.Address},
                    {QStringLiteral("Address2"), d.Address2},
                    {QStringLiteral("City"), d.City},
                    {QStringLiteral("phone"), d.phone},
                    {QStringLiteral("Mobile"), d.Mobile},
                    {QStringLiteral("Email"), d.Email},
                    {QStringLiteral("Website"), d.Website},
                    {QStringLiteral("GSTNo"), d.GSTNo},
                    {QStringLiteral("ITPAN"), d.ITPAN},
                    {QStringLiteral("ContactPErson"), d.ContactPErson},
                    {QStringLiteral("Pincode"), d.Pincode},
                    {QStringLiteral("State"), d.State},
                    {QStringLiteral("StateCode"), d.StateCode},
                    {QStringLiteral("Distt"), d.Distt},
                    {QStringLiteral("Area"), d.Area},
                    {QStringLiteral("InstalledBy"), d.InstalledBy},
                    {QStringLiteral("InstalledByMobile"), d.InstalledByMobile},
                    {QStringLiteral("ISDCode"), isdName},
                    {QStringLiteral("Country"), dialling},
                    {QStringLiteral("countryIndex"), d.countryIndex}});
    writeSingleRow(db, QStringLiteral("FinancialYear"),
                   {{QStringLiteral("StartDate"), d.StartDate.toString(Qt::ISODate)},
                    {QStringLiteral("EndDate"), d.EndDate.toString(Qt::ISODate)}});
}

qint64 NextCompanyId(const Database &companyList)
{
    return companyList.scalar(QStringLiteral("SELECT COALESCE(MAX(CompanyID), 0) + 1 FROM Company"))
        .toLongLong();
}

FolderPlan PlanCompanyFolder(const QString &setting, qint64 proposedId,
                             const QString &programFolder)
{
    FolderPlan plan;
    plan.companyId = proposedId;
    plan.dataFolder = dataFolderOf(setting, programFolder);
    auto folderOf = [&plan](qint64 n) {
        return QDir(plan.dataFolder).filePath(QStringLiteral("Data %1").arg(n));
    };
    // A hidden leftover that could not be cleared keeps its number taken.
    auto taken = [&folderOf](qint64 n) {
        return QFileInfo::exists(folderOf(n)) || QFileInfo::exists(unfinishedFolder(folderOf(n)));
    };
    if (setting == QLatin1String("Data")) {
        qint64 n = proposedId;
        while (taken(n))
            ++n;
        plan.companyFolder = folderOf(n);
    } else {
        while (taken(plan.companyId))
            ++plan.companyId;
        plan.companyFolder = folderOf(plan.companyId);
    }
    return plan;
}

void SetCreationStepHook(std::function<void(const QString &step)> hook)
{
    creationSteps.set(std::move(hook));
}

void ReachedStep(const QString &step)
{
    creationSteps.reached(step);
}

// The steps keep the company out of sight until it is whole. The folder is
// made and filled under a hidden name; the register row is written next;
// the rename to the real name is the one step that shows the company. A stop
// before the rename leaves only the hidden folder (and perhaps a row naming
// a folder that does not exist, which nothing lists); the next creation
// removes both. A stop after it leaves a whole company with its row. The
// other order would show a company that has no row when stopped between
// the two.
Created MakeCompany(const CompanyDetails &registerRow, bool withContacts,
                    const QString &dataFolderSetting, const FillStep &fill)
{
    if (!dbModule::OpenCompanyListDb())
        throw CreationError(platform::dberr::NotOpen,
                            QStringLiteral("The company register is not open."));
    const Database list = dbModule::CompanyListConnection();
    FolderPlan plan;
    QString writingIn; // the folder the step under way writes in
    Undo undo(list);
    try {
        writingIn = dbModule::ProgramFolder();
        clearUnfinished(dataFolderOf(dataFolderSetting, dbModule::ProgramFolder()), list);
        plan = PlanCompanyFolder(dataFolderSetting, NextCompanyId(list), dbModule::ProgramFolder());
        // Refused before anything is made rather than half-way through.
        if (std::optional<CreationError> fault = folderFault(plan.dataFolder))
            throw *fault;
        if (!QFileInfo(plan.dataFolder).isDir()) {
            makeFolder(plan.dataFolder);
            undo.madeDataFolder(plan.dataFolder);
        }
        const QString hidden = unfinishedFolder(plan.companyFolder);
        makeFolder(hidden);
        undo.madeFolder(hidden);
        creationSteps.reached(QStringLiteral("folder"));

        writingIn = plan.dataFolder; // where the clerk looks for it
        makeCompanyFile(hidden, fill);

        writingIn = dbModule::ProgramFolder();
        addRegisterRow(list, plan.companyId, plan.companyFolder, registerRow, withContacts);
        undo.registered(plan.companyFolder);
        creationSteps.reached(QStringLiteral("registered"));

        writingIn = plan.dataFolder;
        if (!QDir().rename(hidden, plan.companyFolder))
            throw creationFailure(plan.dataFolder, PathAccessError,
                                  QStringLiteral("Could not rename %1 to %2")
                                      .arg(nativePath(hidden), nativePath(plan.companyFolder)));
        undo.keep();
    } catch (const He3Error &error) {
        throw creationFailure(writingIn, error.number(), error.description());
    } catch (const DbError &error) {
        throw creationFailure(writingIn, error.number(), error.description());
    }
    creationSteps.reached(QStringLiteral("renamed"));
    return {plan.companyId, plan.companyFolder};
}

Created CreateCompany(data::Session &session, const NewCompany &request,
                      const QString &dataFolderSetting)
{
    if (const QString refusal = YearOrderError(request.details); !refusal.isEmpty())
        throw CreationError(InvalidYearNumber, refusal);
    const Created created =
        MakeCompany(request.details, true, dataFolderSetting, [&request](const QString &file) {
            Database db = Database::open(file);
            try {
                modDatabaseUpdate::UpgradeCompanyDatabase(db);
                creationSteps.reached(QStringLiteral("upgraded"));
                platform::WriteTransaction tx(db);
                SaveFields(db, request.details);
                addFirstUser(db, request.userName, request.password);
                tx.commit();
                creationSteps.reached(QStringLiteral("filled"));
            } catch (...) {
                db.close();
                throw;
            }
            db.close();
        });

    // The company is made. The session moves to it; should its file not
    // open, the open has shown why, and the login that follows tries again.
    session.closeCompany();
    session.setCompanyFolder(created.folder);
    modDatabaseUpdate::ReopenAndUpgradeCompany(session);
    return created;
}

} // namespace company
