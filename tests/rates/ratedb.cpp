/*
 * Sets up a company database for rate tests and fills it with the rows a test needs. The add
 * functions insert a row with its key columns and, for farmers and milk lines, pass the remaining
 * "Name=value" pairs to update, which setOptions uses too. EngineTest pairs such a database with a
 * rate engine and renews both around each test function, so no rows carry over from one test to
 * the next.
 */
#include "ratedb.h"

namespace ratetest {
namespace {

// The Options columns the rate engine reads.
const char *const rateSettings[] = {
    "GetMilkRates",
    "OT11",
    "OT12",
    "BuffaloMilkPurchaseSet",
    "CowMilkPurchaseSet",
    "OT15",
    "OT6",
    "BillFooter4",
    "MaintainBillingDetails",
    "BillFooter2",
    "BillFooter3",
    "OT14",
    "PartyLastPrice",
    "OT1",
    "DefaultSNFAddition",
    "DefaultSNFAdditionCow",
    "ON1",
    "ON2",
    "ON6",
    "ON7",
    "ON8",
    "ON9",
    "ON10",
};

QVariant stored(const QString &value)
{
    return value == QLatin1String("Null") ? QVariant() : QVariant(value);
}

} // namespace

RateDb::RateDb()
{
    // Opened in the body because m_folder is declared after db and so does not exist yet while db
    // is being initialised.
    db = platform::Database::open(m_folder.companyFile());
    // Clears whatever the file held in these columns, so a test sees only the settings it makes
    // itself.
    for (const char *column : rateSettings)
        db.execute(QStringLiteral("UPDATE Options SET ") + QLatin1String(column) +
                   QStringLiteral(" = NULL"));
}

void RateDb::update(const QString &table, const QString &where, const QVariantList &key,
                    const QString &pairs)
{
    // Runs one UPDATE per pair. "ON1=8.5; OT1=Fat" for farmer 11 first sets ON1 with the bound
    // values 8.5 and 11, then OT1 with Fat and 11.
    for (const QString &part : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString name = part.left(eq).trimmed();
        QVariantList values{stored(part.mid(eq + 1).trimmed())};
        // The new value must come before the key, since the placeholder in SET stands before those
        // in the where text. That text becomes part of the SQL and needs its leading blank.
        values += key;
        db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                       platform::Database::quoted(name) + QStringLiteral(" = ?") + where,
                   values);
    }
}

void RateDb::setOptions(const QString &pairs)
{
    update(QStringLiteral("Options"), {}, {}, pairs);
}

void RateDb::clearOptions()
{
    // With the row gone, a later setOptions finds nothing to update and has no effect.
    db.execute(QStringLiteral("DELETE FROM Options"));
}

void RateDb::addFarmer(int accountId, const QString &pairs)
{
    // The row must exist before update can find it by its id. The id also serves as the party
    // code, and farmer 11 is named "Farmer 11".
    db.execute(
        QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName) VALUES (?, ?, ?)"),
        {accountId, accountId, QStringLiteral("Farmer %1").arg(accountId)});
    update(QStringLiteral("Account"), QStringLiteral(" WHERE AccountID = ?"), {accountId}, pairs);
}

void RateDb::addChartCell(const QString &milkType, double fat, double snf, const QVariant &rate)
{
    db.execute(
        QStringLiteral("INSERT INTO MilkRates (milktype, FAT, SNF, MilkRate) VALUES (?, ?, ?, ?)"),
        {milkType, fat, snf, rate});
}

void RateDb::addMilkLine(int voucherId, const QString &date, const QString &shift,
                         const QString &milkType, int accountId, const QString &values,
                         const QString &transactionType)
{
    db.execute(QStringLiteral(
                   "INSERT INTO Transaction1 (VoucherID, Date, TransactionType, AccountID, Shift,"
                   " milktype) VALUES (?, ?, ?, ?, ?, ?)"),
               {voucherId, date, transactionType, accountId, shift, milkType});
    // Matches by VoucherID alone, so each line needs its own id; a line sharing it would be
    // changed as well.
    update(QStringLiteral("Transaction1"), QStringLiteral(" WHERE VoucherID = ?"), {voucherId},
           values);
}

void EngineTest::makeFixture()
{
    // The database comes first because the engine is constructed on it.
    m_db = std::make_unique<RateDb>();
    m_engine = std::make_unique<rates::RateEngine>(m_db->db);
}

void EngineTest::cleanup()
{
    // Releases in the reverse order, so the engine never outlives the database it was given.
    m_engine.reset();
    m_db.reset();
}

} // namespace ratetest
