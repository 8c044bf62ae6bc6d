#include "captions.h"

#include "dbmodule.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace modVoucherModify {

namespace {

// One read-only connection to the pack, kept while the file stays the same
// file: screens ask for dozens of captions as they load. The connection sees
// every committed change of the active row by itself; a pack deleted or
// replaced by another file is noticed from its file stamps.
class PackCache
{
public:
    // The open pack, or nullptr when there is none. Throws platform::DbError
    // when the file is there but cannot be opened.
    const platform::Database *pack()
    {
        const QFileInfo info(dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName)));
        if (!info.exists()) {
            close();
            return nullptr;
        }
        const Stamp stamp{info.absoluteFilePath(), info.lastModified(), info.metadataChangeTime(),
                          info.size()};
        if (!m_db.isOpen() || !(stamp == m_stamp)) {
            close();
            m_db = platform::Database::open(stamp.path, platform::Database::Mode::ReadOnly);
            m_stamp = stamp;
        }
        return &m_db;
    }

private:
    struct Stamp
    {
        QString path;
        QDateTime modified;
        QDateTime changed;
        qint64 size = -1;
        bool operator==(const Stamp &) const = default;
    };

    void close()
    {
        m_db.close();
        m_db = platform::Database();
        m_stamp = Stamp();
    }

    platform::Database m_db;
    Stamp m_stamp;
};

PackCache &cache()
{
    static PackCache c;
    return c;
}

QString defaultText(const QString &key)
{
    if (key == QLatin1String("FontName"))
        return QStringLiteral("Times New Roman");
    if (key == QLatin1String("FontSize"))
        return QStringLiteral("12");
    return {};
}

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

QStringList pairCaptions(const char *both, const char *first, const char *second, bool withBoth)
{
    QStringList list;
    if (withBoth)
        list << CaptionOrEnglish(QLatin1String(both));
    list << CaptionOrEnglish(QLatin1String(first)) << CaptionOrEnglish(QLatin1String(second));
    return list;
}

QString pairKey(int position, bool withBoth, const char *first, const char *second)
{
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
    const platform::Database *pack = cache().pack();
    if (!pack)
        return defaultText(key);
    // The whole active row is read, so the key never becomes part of the SQL.
    const platform::RecordSet active = pack->query(
        QStringLiteral("SELECT * FROM Language WHERE Show = 'Y' ORDER BY LanguageID LIMIT 1"));
    if (active.isEmpty())
        return defaultText(key);
    if (!active.hasField(key))
        throw platform::DbError(platform::dberr::MissingColumn,
                                QStringLiteral("No such column: Language.%1").arg(key));
    const QVariant value = active.value(key);
    return value.isNull() ? QString() : value.toString();
}

QString EnglishCaption(const QString &key)
{
    return englishWords().value(key);
}

QString CaptionOrEnglish(const QString &key)
{
    QString text;
    try {
        text = LanguageText(key);
    } catch (const platform::DbError &) {
        // An unreadable pack must not leave a list or heading empty.
    }
    return text.trimmed().isEmpty() ? EnglishCaption(key) : text;
}

QStringList ShiftCaptions(bool withBoth)
{
    return pairCaptions("BothShift", "Morning", "Evening", withBoth);
}

QStringList MilkTypeCaptions(bool withBoth)
{
    return pairCaptions("BothType", "Buffalo", "Cow", withBoth);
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
