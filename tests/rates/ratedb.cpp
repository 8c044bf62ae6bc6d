#include "ratedb.h"

#include <QStringList>

namespace ratetest {
namespace {

const char *const optionTexts[] = {
    "GetMilkRates", "OT11", "OT12", "BuffaloMilkPurchaseSet", "CowMilkPurchaseSet", "OT15", "OT6",
    "BillFooter4", "MaintainBillingDetails", "BillFooter2", "BillFooter3", "OT14", "PartyLastPrice", "OT1",
};
const char *const optionNumbers[] = {
    "DefaultSNFAddition", "DefaultSNFAdditionCow", "ON1", "ON2", "ON6", "ON7", "ON8", "ON9", "ON10",
    "BFatMin", "BFatMax", "BFatInterval", "BSNFMin", "BSnfMax", "BSnfInterval",
    "CFatMin", "CFatMax", "CFatInterval", "CSNFMin", "CSNFMax", "CSNFInterval",
};

QString optionsTableSql()
{
    QStringList columns;
    for (const char *name : optionTexts)
        columns << QLatin1String(name) + QLatin1String(" TEXT COLLATE NOCASE");
    for (const char *name : optionNumbers)
        columns << QLatin1String(name) + QLatin1String(" REAL");
    return QStringLiteral("CREATE TABLE Options (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QVariant stored(const QString &value)
{
    return value == QLatin1String("Null") ? QVariant() : QVariant(value);
}

} // namespace

RateDb::RateDb()
{
    db = platform::Database::open(m_dir.filePath(QStringLiteral("Kalvex12.mdb")),
                                  platform::Database::Mode::Create);
    db.execute(optionsTableSql());
    db.execute(QStringLiteral("INSERT INTO Options (GetMilkRates) VALUES (NULL)"));
    db.execute(QStringLiteral(
        "CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, PartyCode NUMERIC, AccountName TEXT COLLATE NOCASE,"
        " ON1 REAL, OT1 TEXT COLLATE NOCASE, ON2 REAL, OT2 TEXT COLLATE NOCASE, ON3 REAL, ON4 REAL)"));
    db.execute(QStringLiteral("CREATE TABLE MilkRates (milktype TEXT COLLATE NOCASE, FAT REAL, SNF REAL,"
                              " MilkRate REAL)"));
    db.execute(QStringLiteral(
        "CREATE TABLE Transaction1 (VoucherID INTEGER, Date TEXT, VchNo NUMERIC,"
        " TransactionType TEXT COLLATE NOCASE, AccountID INTEGER, Shift TEXT COLLATE NOCASE,"
        " milktype TEXT COLLATE NOCASE, Qty REAL, FatPercentage REAL, CLRPercentage REAL, SNFPercentage REAL,"
        " SNFAddition REAL, FatRate REAL, SNFRate REAL, MilkRate REAL, Subtotal REAL)"));
}

void RateDb::update(const QString &table, const QString &where, const QVariantList &key, const QString &pairs)
{
    for (const QString &part : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString name = part.left(eq).trimmed();
        QVariantList values{stored(part.mid(eq + 1).trimmed())};
        values += key;
        db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + platform::Database::quoted(name)
                       + QStringLiteral(" = ?") + where,
                   values);
    }
}

void RateDb::setOptions(const QString &pairs)
{
    update(QStringLiteral("Options"), {}, {}, pairs);
}

void RateDb::clearOptions()
{
    db.execute(QStringLiteral("DELETE FROM Options"));
}

void RateDb::addFarmer(int accountId, const QString &pairs)
{
    db.execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName) VALUES (?, ?, ?)"),
               {accountId, accountId, QStringLiteral("Farmer %1").arg(accountId)});
    update(QStringLiteral("Account"), QStringLiteral(" WHERE AccountID = ?"), {accountId}, pairs);
}

void RateDb::addChartCell(const QString &milkType, double fat, double snf, const QVariant &rate)
{
    db.execute(QStringLiteral("INSERT INTO MilkRates (milktype, FAT, SNF, MilkRate) VALUES (?, ?, ?, ?)"),
               {milkType, fat, snf, rate});
}

void RateDb::addMilkLine(int voucherId, const QString &date, const QString &shift, const QString &milkType,
                         int accountId, const QString &values, const QString &transactionType)
{
    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, Date, TransactionType, AccountID, Shift,"
                              " milktype) VALUES (?, ?, ?, ?, ?, ?)"),
               {voucherId, date, transactionType, accountId, shift, milkType});
    update(QStringLiteral("Transaction1"), QStringLiteral(" WHERE VoucherID = ?"), {voucherId}, values);
}

} // namespace ratetest
