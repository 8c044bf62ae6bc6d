#include "companycreation.h"

#include "data/dbmodule.h"
#include "data/passwordhash.h"
#include "data/session.h"
#include "platform/db/transaction.h"
#include "settings/clshuffman.h"
#include "startup/moddatabaseupdate.h"

#include <QDir>
#include <QFileInfo>

using platform::Database;
using platform::DbError;

namespace company {

namespace {

constexpr qint64 PathNotFound = 76;
constexpr qint64 PathAccessError = 75;
const QString FirstUserPosition = QStringLiteral("SUPER USER");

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
        {id, userName, userName, FirstUserPosition, passwordhash::hash(password)});
}

void addRegisterRow(const Database &list, qint64 id, const QString &folder, const CompanyDetails &d)
{
    list.execute(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, City, phone, Mobile,"
                                " Email, Website, CSTNo, Path, StartDate, EndDate)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, d.CompanyName, d.City, d.phone, d.Mobile, d.Email, d.Website, QString(),
                  folder, d.StartDate.toString(Qt::ISODate), d.EndDate.toString(Qt::ISODate)});
}

// Undoes what a creation made so far, newest first.
class Undo
{
public:
    explicit Undo(data::Session &session) : m_session(session) {}
    ~Undo()
    {
        if (m_done)
            return;
        if (m_switched) {
            m_session.closeCompany();
            m_session.setCompanyFolder(m_previousFolder);
            if (m_previousOpen)
                m_session.openCompany();
        }
        if (!m_companyFolder.isEmpty())
            QDir(m_companyFolder).removeRecursively();
        if (!m_dataFolder.isEmpty())
            QDir(m_dataFolder).removeRecursively();
    }
    void madeDataFolder(const QString &folder) { m_dataFolder = folder; }
    void madeCompanyFolder(const QString &folder) { m_companyFolder = folder; }
    void switchingCompany()
    {
        m_previousFolder = m_session.companyFolder();
        m_previousOpen = m_session.isCompanyOpen();
        m_switched = true;
    }
    void keep() { m_done = true; }

private:
    data::Session &m_session;
    QString m_dataFolder;
    QString m_companyFolder;
    QString m_previousFolder;
    bool m_previousOpen = false;
    bool m_switched = false;
    bool m_done = false;
};

void makeFolder(const QString &path)
{
    if (!QDir().mkdir(path))
        throw CreationError(QFileInfo(path).dir().exists() ? PathAccessError : PathNotFound,
                            QStringLiteral("Path not found"));
}

} // namespace

CreationError::CreationError(qint64 number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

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
    auto folderOf = [&plan](qint64 n) {
        return QDir(plan.dataFolder).filePath(QStringLiteral("Data %1").arg(n));
    };
    if (setting == QLatin1String("Data")) {
        plan.dataFolder = QDir(programFolder).filePath(QStringLiteral("Data"));
        qint64 n = proposedId;
        while (QFileInfo::exists(folderOf(n)))
            ++n;
        plan.companyFolder = folderOf(n);
    } else {
        plan.dataFolder = QDir::cleanPath(QFileInfo(setting).absoluteFilePath());
        while (QFileInfo::exists(folderOf(plan.companyId)))
            ++plan.companyId;
        plan.companyFolder = folderOf(plan.companyId);
    }
    return plan;
}

Created CreateCompany(data::Session &session, const NewCompany &request,
                      const QString &dataFolderSetting)
{
    if (const QString refusal = YearOrderError(request.details); !refusal.isEmpty())
        throw CreationError(InvalidYearNumber, refusal);
    Undo undo(session);
    try {
        if (!dbModule::OpenCompanyListDb())
            throw DbError(platform::dberr::NotOpen,
                          QStringLiteral("The company register is not open."));
        const Database list = dbModule::CompanyListConnection();
        const FolderPlan plan =
            PlanCompanyFolder(dataFolderSetting, NextCompanyId(list), dbModule::ProgramFolder());
        if (!QFileInfo(plan.dataFolder).isDir()) {
            makeFolder(plan.dataFolder);
            undo.madeDataFolder(plan.dataFolder);
        }
        makeFolder(plan.companyFolder);
        undo.madeCompanyFolder(plan.companyFolder);

        undo.switchingCompany();
        session.closeCompany();
        session.setCompanyFolder(plan.companyFolder);
        clsHuffman coder;
        coder.DecodeFile(dbModule::ProgramPath(QStringLiteral("DB/Kalvex12_Backup.bk")),
                         QDir(plan.companyFolder).filePath(QStringLiteral("Kalvex12_bk.mdb")),
                         session.companyFilePath());
        if (!session.openCompany())
            throw DbError(platform::dberr::NotOpen,
                          QStringLiteral("The new company file is not open."));
        Database db = session.company();
        modDatabaseUpdate::UpgradeCompanyDatabase(db);
        {
            platform::WriteTransaction tx(db);
            SaveFields(db, request.details);
            addFirstUser(db, request.userName, request.password);
            tx.commit();
        }
        // Registered last, so a failure never leaves a listed company behind.
        addRegisterRow(list, plan.companyId, plan.companyFolder, request.details);
        undo.keep();
        return {plan.companyId, plan.companyFolder};
    } catch (const He3Error &error) {
        throw CreationError(error.number(), error.description());
    } catch (const DbError &error) {
        throw CreationError(error.number(), error.description());
    }
}

} // namespace company
