/*
 * Looks captions up by key in the active row of the language pack. LanguageText asks one shared
 * PackCache, which checks the file and its data version before it answers, and falls back to a few
 * defaults when there is no pack or no active row. CaptionOrEnglish builds on it and puts the
 * built-in English word in place of a failure or a blank text. The caption lists and the key
 * functions use the same order of positions, so a position picked in a list leads back to its key.
 */
#include "captions.h"

#include "dbmodule.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace modVoucherModify {

namespace {

// Screens ask for dozens of captions as they load, so the pack is not
// opened and read for each one: one read-only connection stays open while
// the file stays the same file (a pack deleted or put in its place is seen
// from the file's stamps), and the active row is read again only when a
// commit of any connection changed the pack (SQLite's data version).
class PackCache
{
public:
    struct Row
    {
        bool active = false;             // the pack has an active row
        QHash<QString, QVariant> values; // by lower-case column name
    };

    // The active row, or nullptr without a pack. Throws platform::DbError
    // when the file is there but cannot be read.
    const Row *row()
    {
        const QFileInfo info(dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName)));
        if (!info.exists()) {
            // Forgets the row of a pack that is gone, so one put there later is read afresh.
            close();
            return nullptr;
        }
        // Taken before the file is opened: if the pack is replaced in between, the next call finds
        // a different stamp and opens it again. The metadata change time can tell apart a
        // replacement with the same size and modified time.
        const Stamp stamp{info.absoluteFilePath(), info.lastModified(), info.metadataChangeTime(),
                          info.size()};
        try {
            if (!m_db.isOpen() || !(stamp == m_stamp)) {
                close();
                m_db = platform::Database::open(stamp.path, platform::Database::Mode::ReadOnly);
                // Data versions can only be compared within one connection, so the statement is
                // prepared anew with each open and then kept for later calls.
                m_version.emplace(m_db.prepare(QStringLiteral("PRAGMA data_version")));
                m_stamp = stamp;
            }
            // Read before the row: a commit that falls between the two leaves the older version
            // noted, and the next call reads the row again.
            const qint64 version = m_version->query().value(0).toLongLong();
            // close() empties m_row but leaves m_rowVersion alone, so the test for a missing row
            // is what forces a read after reopening.
            if (!m_row || version != m_rowVersion) {
                m_row = readActiveRow();
                m_rowVersion = version;
            }
        } catch (const platform::DbError &) {
            // Leaves nothing half set up, so the next call starts again from opening the file.
            close();
            throw;
        }
        // The pointer leads into the cache and holds only until a later row() reads again or
        // close() runs.
        return &*m_row;
    }

    void close()
    {
        m_row.reset();
        // The statement belongs to the connection, so it goes before the connection is closed.
        m_version.reset();
        m_db.close();
        m_db = platform::Database();
        m_stamp = Stamp();
    }

private:
    struct Stamp
    {
        QString path;
        QDateTime modified;
        QDateTime changed;
        // No real file has this size, so an empty stamp matches none.
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };

    // When several rows have Show = 'Y', the one with the lowest LanguageID wins. Without one,
    // active stays false and values stays empty.
    Row readActiveRow() const
    {
        const platform::RecordSet active = m_db.query(
            QStringLiteral("SELECT * FROM Language WHERE Show = 'Y' ORDER BY LanguageID LIMIT 1"));
        Row row;
        row.active = !active.isEmpty();
        if (row.active) {
            for (int i = 0; i < active.fields().size(); ++i)
                row.values.insert(active.fields().at(i).toLower(), active.value(i));
        }
        return row;
    }

    platform::Database m_db;
    std::optional<platform::Statement> m_version;
    Stamp m_stamp;
    std::optional<Row> m_row;
    qint64 m_rowVersion = 0;
};

PackCache &cache()
{
    static PackCache c;
    return c;
}

// Other keys give an empty text, which CaptionOrEnglish then replaces with the English word.
QString defaultText(const QString &key)
{
    if (key == QLatin1String("FontName"))
        return QStringLiteral("Times New Roman");
    if (key == QLatin1String("FontSize"))
        return QStringLiteral("12");
    return {};
}

// These keys are matched in their exact case, unlike the pack's columns: "fat" finds the column
// Fat but no word here.
const QHash<QString, QString> &englishWords()
{
    static const QHash<QString, QString> words = {
        {"BalanceList", "Balance List"},
        {"BothShift", "Both"},
        {"BothType", "Both"},
        {"Buffalo", "Buffalo"},
        {"CLR", "CLR"},
        {"Code", "Code"},
        {"Cow", "Cow"},
        {"DairyInfo", "Dairy Info"},
        {"Date", "Date"},
        {"DuplicateEntryMessage", "This farmer already has an entry for this date and shift"},
        {"Evening", "Evening"},
        {"FarmerBill", "Farmer Bill"},
        {"FarmerBillRegister", "Farmer Bill Register"},
        {"FarmerEntry", "Farmer Entry"},
        {"FarmerName", "Farmer Name"},
        {"Fat", "Fat"},
        {"ItemEntry", "Item Entry"},
        {"ItemName", "Item Name"},
        {"ItemWiseStock", "Item Wise Stock"},
        {"Ledger", "Ledger"},
        {"ListOfItems", "List of Items"},
        {"Litre", "Litre"},
        {"MilkPurchase", "Milk Purchase"},
        {"MilkRate", "Milk Rate"},
        {"MilkSale", "Milk Sale"},
        {"MilkSaleRegister", "Milk Sale Register"},
        {"MilkType", "Milk Type"},
        {"Mobile", "Mobile"},
        {"Morning", "Morning"},
        {"NameIn", "Name In"},
        {"NetAmount", "Net Amount"},
        {"OldBalance", "Old Balance"},
        {"PassBook", "Pass Book"},
        {"Payment", "Payment"},
        {"PaymentBook", "Payment Book"},
        {"Profitability", "Profitability"},
        {"Purchase", "Purchase"},
        {"PurchaseRegister", "Purchase Register"},
        {"Rate", "Rate"},
        {"Receipt", "Receipt"},
        {"ReceiptBook", "Receipt Book"},
        {"Sale", "Sale"},
        {"SaleBook", "Sale Book"},
        {"Settings", "Settings"},
        {"Shift", "Shift"},
        {"SNF", "SNF"},
        {"StockRegister", "Stock Register"},
        {"Summary", "Summary"},
        {"OT1", "Commission Entry"},
        {"OT2", "Commission Register"},
    };
    return words;
}

// The order is the one pairKey counts by: the caption for both, if wanted, then first, then
// second.
QStringList pairCaptions(const char *both, const char *first, const char *second, bool withBoth)
{
    QStringList list;
    if (withBoth)
        list << data::CaptionOrEnglish(QLatin1String(both));
    list << data::CaptionOrEnglish(QLatin1String(first))
         << data::CaptionOrEnglish(QLatin1String(second));
    return list;
}

QString pairKey(int position, bool withBoth, const char *first, const char *second)
{
    // With the entry for both in front, position 1 becomes index 0, the first key, and position 0
    // becomes -1, which gives an empty key. Without it, position 0 is the first key.
    const int index = withBoth ? position - 1 : position;
    if (index == 0)
        return QLatin1String(first);
    if (index == 1)
        return QLatin1String(second);
    return {};
}

} // namespace

QString LanguageText(const QString &key)
{
    const PackCache::Row *row = cache().row();
    // An active row that lacks the column is treated differently from having no active row: it
    // throws below instead of giving a default.
    if (!row || !row->active)
        return defaultText(key);
    const auto value = row->values.constFind(key.toLower());
    if (value == row->values.constEnd())
        throw platform::DbError(platform::dberr::MissingColumn,
                                QStringLiteral("No such column: Language.%1").arg(key));
    return value->isNull() ? QString() : value->toString();
}

QString ShiftKey(int position, bool withBoth)
{
    return pairKey(position, withBoth, "Morning", "Evening");
}

QString MilkTypeKey(int position, bool withBoth)
{
    return pairKey(position, withBoth, "Buffalo", "Cow");
}

} // namespace modVoucherModify

namespace data {

// Releases the pack file; the next lookup opens it again.
void ClosePackCache()
{
    modVoucherModify::cache().close();
}

QString EnglishCaption(const QString &key)
{
    return modVoucherModify::englishWords().value(key);
}

QString CaptionOrEnglish(const QString &key)
{
    QString text;
    try {
        text = modVoucherModify::LanguageText(key);
    } catch (const platform::DbError &) {
        // An unreadable pack must not leave a list or heading empty.
    }
    // Trimming only serves the test, so a caption that isn't blank keeps its own spaces. A key
    // unknown to the English words as well gives an empty text.
    return text.trimmed().isEmpty() ? EnglishCaption(key) : text;
}

QStringList ShiftCaptions(bool withBoth)
{
    return modVoucherModify::pairCaptions("BothShift", "Morning", "Evening", withBoth);
}

QStringList MilkTypeCaptions(bool withBoth)
{
    return modVoucherModify::pairCaptions("BothType", "Buffalo", "Cow", withBoth);
}

// Counts as in the list without the entry for both: 11:59 gives 0, Morning, and 12:00 gives 1,
// Evening. An invalid time has hour -1 and so gives 0.
int ShiftIndexAt(const QTime &time)
{
    return time.hour() < 12 ? 0 : 1;
}

} // namespace data
