#pragma once

#include "companyrecord.h"
#include "options.h"
#include "rights.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace data {

// The user a login let in, as the session keeps him.
struct SignedInUser
{
    qint64 id = 0;
    QString name;     // as typed in the login screen
    QString position; // SuperUserPosition for a super user
};

// The position of a company's first user. It is no stored position, so no
// rights rows restrict it unless a position of that name is stored; only a
// super user may give it to another user or manage positions.
inline constexpr auto SuperUserPosition = "SUPER USER";

// A record set from a data file that must be open: a closed one fails with
// the engine's "closed" error (3704), so a screen left over from a closed
// company reports instead of reading nothing.
platform::RecordSet openRecordset(const platform::Database &db, const QString &sql,
                                  const QVariantList &values = {});

// One run's work on one company: the company folder and its open file, the
// new-year folder and file, and who is signed in. main() makes one and hands
// it to the main window, the screens and the services; a test makes one over
// its fixture company. The installation's own files (company list, SMS, the
// language pack, the package file) are not a company's and stay in dbModule.
class Session
{
public:
    Session() = default;
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    QString companyFolder() const { return m_companyFolder; }
    void setCompanyFolder(const QString &folder) { m_companyFolder = folder; }
    QString companyFilePath() const; // the folder's Kalvex12.mdb

    // Opens the company file of the folder. The file already open stays open
    // unchanged; another file closes the old connection and opens the new one.
    // When the open fails the box is shown, the previous connection is closed
    // (so nothing can go on working on another company's file) and the result
    // is false.
    bool openCompany();
    void closeCompany();
    bool isCompanyOpen() const { return m_company.isOpen(); }
    const platform::Database &company() const { return m_company; }
    platform::Database &company() { return m_company; }

    // Values bound by position; both throw platform::DbError, the closed
    // error too when no company is open.
    platform::RecordSet openRecordset(const QString &sql, const QVariantList &values = {}) const;
    void execute(const QString &sql, const QVariantList &values = {}) const;

    // The open company's settings, read on first use after the company file
    // opened and kept until it closes or the settings are saved. Throws
    // platform::DbError (the closed error when no company is open) and
    // keeps nothing then, so the next call tries again.
    const Options &options() const { return kept(m_options); }
    // Reads the settings again (after the row was changed by other means).
    void reloadOptions() { reread(m_options); }
    // Stores the given columns through writeOptions (one transaction) and
    // reloads the settings. Throws platform::DbError; the settings kept are
    // those of the file either way.
    void saveOptions(const QVariantMap &values);

    // The open company's own row, kept as the settings are: read on first
    // use after the company file opened, until it closes or the row is saved
    // through the session. Throws platform::DbError (the closed error when
    // no company is open) and keeps nothing then.
    const CompanyRecord &companyRecord() const { return kept(m_companyRecord); }
    // Reads the row again (after it was changed by other means).
    void reloadCompanyRecord() { reread(m_companyRecord); }
    // Stores the given columns through writeCompanyInfo and reloads the row.
    // Throws platform::DbError; the row kept is the file's either way.
    void saveCompanyInfo(const QMap<QString, QString> &values);

    QString newYearFolder() const { return m_newYearFolder; }
    void setNewYearFolder(const QString &folder) { m_newYearFolder = folder; }
    QString newYearFilePath() const;
    bool openNewYear(); // the same rules as openCompany
    void closeNewYear();
    const platform::Database &newYear() const { return m_newYear; }
    platform::Database &newYear() { return m_newYear; }
    platform::RecordSet openNewYearRecordset(const QString &sql,
                                             const QVariantList &values = {}) const;

    void signIn(const SignedInUser &user, qint64 loginNo);
    void signOut();
    const SignedInUser &user() const { return m_user; }
    QString userPosition() const { return m_user.position; }
    bool isSuperUser() const { return m_user.position == QLatin1String(SuperUserPosition); }
    // The number of the Login row the sign-in wrote; nothing reads it yet.
    qint64 loginNo() const { return m_loginNo; }

    // May the signed-in user do an action on an entry? data::may for his
    // position on the open company; throws platform::DbError.
    bool may(RightsEntry entry, Action action) const;

    // Closes both files (the program's way out, while Qt's SQL layer is
    // still there).
    void close();

private:
    // The value kept in slot, read from the company file when there is none;
    // a failed read keeps nothing, so the next call tries again.
    template <typename Value> const Value &kept(std::optional<Value> &slot) const
    {
        if (!slot)
            slot = Value::read(m_company);
        return *slot;
    }
    template <typename Value> void reread(std::optional<Value> &slot) const
    {
        slot.reset();
        kept(slot);
    }

    QString m_companyFolder;
    QString m_newYearFolder;
    platform::Database m_company;
    platform::Database m_newYear;
    SignedInUser m_user;
    qint64 m_loginNo = 0;
    mutable std::optional<Options> m_options;
    mutable std::optional<CompanyRecord> m_companyRecord;
};

} // namespace data
