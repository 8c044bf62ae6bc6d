/*
 * Keeps the SMS templates and the gateway parts as rows of VatJournal, where Tax holds the key,
 * OM1 the text, ON1 the default mark and ON2 the enabled mark. Template reads go through query(),
 * which binds one key and differs only in filter and order. Changes to a template go by VatID, and
 * the saves that take several statements run in a transaction. ScreenKeys and FieldsOf belong
 * together: every key in the one has a field list in the other.
 */
#include "smstemplates.h"

#include "data/entrytypes.h"
#include "data/session.h"
#include "data/smsplaceholders.h"
#include "platform/db/transaction.h"

namespace smstemplates {

namespace {

constexpr int MessageLength = 160;
constexpr int NoCurrentRecord = 3021;

// Takes the list by value and appends to that copy, so the kind's own fields come first and the
// shared ones last.
QStringList withCommonFields(QStringList fields)
{
    return fields << data::SharedSmsFields();
}

// A flag column holds exactly 1 when set; 0, Null or any other value is clear.
bool flagSet(const QVariant &value)
{
    // A stored -1 is therefore clear. EntryTemplate filters with ON2 = 1 in SQL, so both places
    // must keep to the same value.
    return !value.isNull() && value.toDouble() == 1.0;
}

QList<Template> templatesFrom(const platform::RecordSet &rs)
{
    QList<Template> list;
    for (qsizetype row = 0; row < rs.recordCount(); ++row) {
        Template t;
        // Columns are found by name, so the SELECT in query() must name all five read here.
        t.id = rs.at(row, u"VatID").toLongLong();
        t.key = rs.at(row, u"Tax").toString();
        t.text = rs.at(row, u"OM1").toString();
        t.enabled = flagSet(rs.at(row, u"ON2"));
        t.isDefault = flagSet(rs.at(row, u"ON1"));
        list << t;
    }
    return list;
}

QString gatewayKey()
{
    return QString::fromLatin1(GatewayKey);
}

// The filter and the order are pasted into the SQL, so they must be fixed texts from this code,
// never user input. The filter needs exactly one question mark, for the key.
QList<Template> query(const platform::Database &db, const QString &where, const QString &order,
                      const QString &key)
{
    return templatesFrom(data::openRecordset(
        db,
        QStringLiteral("SELECT VatID, Tax, OM1, ON1, ON2 FROM VatJournal WHERE ") + where +
            QStringLiteral(" ORDER BY ") + order,
        {key}));
}

// The template key of an entry type's saved-entry message.
const char *smsKey(entrytypes::Type type)
{
    return entrytypes::of(type).smsKey;
}

} // namespace

const QStringList &ScreenKeys()
{
    using entrytypes::Type;
    // The keys of saved entries come from the entry types, so the screen and the entry look under
    // the same key. The register keys are separate templates with their own text.
    static const QStringList keys = {QStringLiteral("Farmer Entry"),
                                     QStringLiteral("Address Book"),
                                     QLatin1String(smsKey(Type::MilkPurchase)),
                                     QStringLiteral("Milk Purchase Register"),
                                     QLatin1String(smsKey(Type::MilkSale)),
                                     QStringLiteral("Milk Sale Register"),
                                     QLatin1String(smsKey(Type::Payment)),
                                     QLatin1String(smsKey(Type::Receipt)),
                                     QStringLiteral("Summary"),
                                     QStringLiteral("Balance List"),
                                     QLatin1String(smsKey(Type::Purchase)),
                                     QLatin1String(smsKey(Type::Sale))};
    return keys;
}

QStringList FieldsOf(const QString &key)
{
    // The key must match exactly, letter case included.
    const auto is = [&key](std::initializer_list<const char *> keys) {
        for (const char *k : keys)
            if (key == QLatin1String(k))
                return true;
        return false;
    };
    if (is({"Farmer Entry", "Address Book"}))
        return withCommonFields({"Farmer Name", "Opening Balance", "Dr. / Cr.",
                                 "Current Ledger Balance", "Code", "Mobile", "BM Rate", "CM Rate",
                                 "City", "Address", "Age", "Gender", "Caste", "Bank Name",
                                 "Bank Account No.", "ID Card No."});
    using entrytypes::Type;
    // The registers share this list with the single entries, so a field added here is offered for
    // all four keys and each of their row sources has to know it.
    if (is({smsKey(Type::MilkPurchase), smsKey(Type::MilkSale), "Milk Purchase Register",
            "Milk Sale Register"}))
        return withCommonFields({"Date",      "Shift",       "Entry No.",
                                 "Code",      "Farmer Name", "Mobile",
                                 "Ltr.",      "Fat%",        "SNF%",
                                 "CLR%",      "Rate",        "Rate_Per_Ltr",
                                 "Milk Type", "FAT Kg",      "SNF Kg",
                                 "Fat Rate",  "SNF Rate",    "FAT Amt",
                                 "SNF Amt",   "Total Amt",   "Current Ledger Balance"});
    if (is({smsKey(Type::Purchase), smsKey(Type::Sale)}))
        return withCommonFields({"Date", "Shift", "Entry No.", "Code", "Farmer Name", "Mobile",
                                 "Item Name", "Remarks", "Qty", "Rate", "Amount",
                                 "Current Ledger Balance"});
    if (is({smsKey(Type::Receipt), smsKey(Type::Payment)}))
        return withCommonFields({"Date", "Receipt No.", "Code", "Party Name", "Receipt Amount",
                                 "Remarks", "Current Ledger Balance"});
    if (is({"Summary"}))
        return withCommonFields({"Code", "Party Name", "Mobile", "Op. Bal.", "Milk Ltr.",
                                 "Average Fat%", "Average SNF%", "Milk Amt.", "Advance",
                                 "Commission", "Balance Amt.", "From Date", "To Date"});
    if (is({"Balance List"}))
        return withCommonFields({"Code", "Party Name", "Mobile", "Balance Amt.", "To Date"});
    // An unknown key gets no fields at all, not even the shared ones.
    return {};
}

QString FieldToken(const QString &field)
{
    // "Code" becomes "{Code}", the form ExpandBracedTokens looks for.
    return QLatin1Char('{') + field + QLatin1Char('}');
}

int MessageCount(qsizetype length)
{
    // Rounds up: 0 characters give 0 messages, 160 give 1 and 161 give 2.
    return static_cast<int>((length + MessageLength - 1) / MessageLength);
}

QList<Template> TemplatesOf(const platform::Database &db, const QString &key)
{
    // The default comes first; VatID settles equal marks, so the order is the same at every call.
    return query(db, QStringLiteral("Tax = ?"), QStringLiteral("ON1 DESC, VatID"), key);
}

QString EntryTemplate(const platform::Database &db, const QString &key)
{
    // Disabled templates are left out even when marked default: if 7 is the default but disabled
    // and only 4 is enabled, the text of 4 is used. The result is empty when none is enabled, and
    // also when the chosen text is empty.
    const QList<Template> list =
        query(db, QStringLiteral("Tax = ? AND ON2 = 1"), QStringLiteral("ON1 DESC, VatID"), key);
    return list.isEmpty() ? QString() : list.first().text;
}

QList<Template> PickerTemplates(const platform::Database &db, const QString &key)
{
    // The enabled mark outranks the default mark, so a disabled default comes after the enabled
    // templates.
    return query(db, QStringLiteral("Tax = ?"), QStringLiteral("ON2 DESC, ON1 DESC, VatID"), key);
}

qint64 SaveTemplate(platform::Database &db, qint64 id, const QString &key, const QString &text,
                    bool makeDefault)
{
    // Covers the choice of the number and its use, so that another writer cannot take the same one
    // in between. A throw below leaves without the commit.
    platform::WriteTransaction tx{db};
    // An id of 0 asks for a new template; any other must be that of an existing row.
    if (id == 0) {
        // Taken over the whole table, not just this key, because VatID numbers the other rows too.
        // A highest number of 12 gives 13; an empty table gives 1.
        id = db.scalar(QStringLiteral("SELECT COALESCE(MAX(VatID), 0) + 1 FROM VatJournal"))
                 .toLongLong();
        db.execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1) VALUES (?, ?, ?)"),
                   {id, key, text});
    } else if (db.execute(QStringLiteral("UPDATE VatJournal SET Tax = ?, OM1 = ? WHERE VatID = ?"),
                          {key, text, id}) == 0) {
        // No row was changed, so the template is gone. Thrown before the default marks are
        // touched, so the key keeps its present default.
        throw platform::DbError(NoCurrentRecord, QStringLiteral("No current record."));
    }
    if (makeDefault) {
        // Clearing must come first, because it covers this row as well; the other order would
        // leave the key without a default. When makeDefault is false the marks stay, so editing
        // the text of a default does not unmark it.
        db.execute(QStringLiteral("UPDATE VatJournal SET ON1 = 0 WHERE Tax = ?"), {key});
        db.execute(QStringLiteral("UPDATE VatJournal SET ON1 = 1 WHERE VatID = ?"), {id});
    }
    tx.commit();
    // For a new template this is how the caller learns its number.
    return id;
}

void SetEnabled(platform::Database &db, qint64 id, bool enabled)
{
    // Writes exactly 1 or 0, as flagSet expects. Unlike SaveTemplate, an id without a row raises
    // no error here.
    db.execute(QStringLiteral("UPDATE VatJournal SET ON2 = ? WHERE VatID = ?"),
               {enabled ? 1 : 0, id});
}

void DeleteTemplate(platform::Database &db, qint64 id)
{
    // If this was the default, no other template takes its place: the key has none until one is
    // saved as default.
    db.execute(QStringLiteral("DELETE FROM VatJournal WHERE VatID = ?"), {id});
}

void SaveGateway(platform::Database &db, const GatewayParts &parts)
{
    platform::WriteTransaction tx{db};
    // Picks the row with the lowest VatID, as ReadSmsGateway does by its order, so with several
    // rows under one key the one written is the one read.
    const QVariant id = db.scalar(
        QStringLiteral("SELECT VatID FROM VatJournal WHERE Tax = ? ORDER BY VatID LIMIT 1"),
        {gatewayKey()});
    // An invalid result means there is no gateway row yet, so the first save inserts one and later
    // saves update it.
    if (id.isValid())
        db.execute(QStringLiteral(
                       "UPDATE VatJournal SET Tax = ?, OM1 = ?, OM2 = ?, OM3 = ? WHERE VatID = ?"),
                   {gatewayKey(), parts.part1, parts.part2, parts.part3, id});
    else
        db.execute(
            QStringLiteral("INSERT INTO VatJournal (Tax, OM1, OM2, OM3) VALUES (?, ?, ?, ?)"),
            {gatewayKey(), parts.part1, parts.part2, parts.part3});
    tx.commit();
}

} // namespace smstemplates
