/*
 * Keeps the numbering mode of each entry type and the numbers that follow from it. A list entry
 * such as "SaleReturn" names a column of VoucherNumbering, while the stored vouchers carry a type
 * word, so TransactionTypeOf stands between the two tables. For a new entry the path is ReadMode,
 * then NextVoucherNumber for the offer, then FreeNumberAtSave inside the saving transaction, which
 * repeats the offer's search if the number has gone. For stored entries ChangeMode joins Renumber
 * and WriteMode in one transaction. VchNo is held in Voucher and again in the item lines, and both
 * must change together.
 */
#include "numbering.h"

#include "entrytypes.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"
#include "session.h"

namespace numbering {

namespace {

using platform::Database;
using platform::DbError;

// Raised by ReadMode and WriteMode when VoucherNumbering has no row. A row whose mode is Null gets
// the other number, so a caller can tell the two cases apart.
constexpr int NoCurrentRecord = 3021;
constexpr int InvalidUseOfNull = 94;

// Column names are spliced into SQL, so only these are accepted.
QString numberingColumn(const QString &column)
{
    // The match is case-sensitive: "Sale" passes, "sale" throws. MilkPurchase has a column of its
    // own but is not in the screen's list, so it is admitted here by name.
    if (ListEntries().contains(column) || column == QLatin1String("MilkPurchase"))
        return Database::quoted(column);
    throw DbError(platform::dberr::MissingColumn,
                  QStringLiteral("Item not found in this collection."));
}

// Numbers the entries in the order given and carries each number to the
// entry's item lines.
class Numberer
{
public:
    // Both statements are prepared once and run again for each voucher, so a renumbering of
    // thousands of entries does not prepare them thousands of times.
    explicit Numberer(const platform::Database &db, bool itemLines)
        : m_voucher(db.prepare(QStringLiteral("UPDATE Voucher SET VchNo = ? WHERE VoucherID = ?"))),
          m_lines(db.prepare(
              QStringLiteral("UPDATE \"Transaction\" SET VchNo = ? WHERE VoucherID = ?"))),
          m_itemLines(itemLines)
    {
    }

    void number(const QVariant &voucherId, qint64 vchNo)
    {
        m_voucher.execute({vchNo, voucherId});
        // Types without item lines skip the second update. Where there are lines, they must get
        // the same number as their voucher, as VchNo is stored in both tables.
        if (m_itemLines)
            m_lines.execute({vchNo, voucherId});
        ++m_count;
    }
    qint64 count() const { return m_count; }

private:
    platform::Statement m_voucher;
    platform::Statement m_lines;
    bool m_itemLines;
    qint64 m_count = 0;
};

// Numbers by date, and by VoucherID within a date, so entries of one day keep the order of their
// ids. Four entries dated the 1st, 1st, 2nd and 2nd become 1, 2, 3, 4, or with perDate 1, 2, 1, 2.
qint64 renumberInOrder(const platform::Database &db, const QString &type, bool itemLines,
                       bool perDate)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT VoucherID, Date FROM Voucher WHERE TransactionType = ? "
                                "ORDER BY Date, VoucherID"),
                 {type});
    Numberer numberer(db, itemLines);
    qint64 next = 1;
    // Starts invalid, so the first dated row always differs from it and opens a day at 1. The
    // comparison with the previous row only works because the query sorts by date.
    QVariant day;
    for (const QVariantList &row : rs.rows()) {
        if (perDate) {
            // Such an entry keeps the number it has and is not counted. Without perDate it is
            // numbered along with the others.
            if (row.at(1).isNull())
                continue; // an entry without a date belongs to no day
            if (row.at(1) != day) {
                day = row.at(1);
                next = 1;
            }
        }
        numberer.number(row.at(0), next++);
    }
    return numberer.count();
}

// Runs two series, one for sale types with InputTaxCredit "Y" and one for "N", each from 1. Three
// "Y" and two "N" entries get 1, 2, 3 and 1, 2, so a number may occur twice within the type. The
// join leaves out entries whose sale type is missing or holds another value; they keep their
// numbers.
qint64 renumberSeparate(const platform::Database &db, const QString &type, bool itemLines)
{
    Numberer numberer(db, itemLines);
    for (const char *credit : {"Y", "N"}) {
        const platform::RecordSet rs =
            db.query(QStringLiteral("SELECT v.VoucherID FROM Voucher v JOIN SaleType s "
                                    "ON s.SaleTypeID = v.SaleTypeID "
                                    "WHERE v.TransactionType = ? AND s.InputTaxCredit = ? "
                                    "ORDER BY v.Date, v.VoucherID"),
                     {type, QLatin1String(credit)});
        qint64 next = 1;
        for (const QVariantList &row : rs.rows())
            numberer.number(row.at(0), next++);
    }
    return numberer.count();
}

qint64 clearNumbers(const platform::Database &db, const QString &type, bool itemLines)
{
    // The result counts vouchers; the item lines cleared below are not added to it.
    const qint64 count = db.execute(
        QStringLiteral("UPDATE Voucher SET VchNo = 0 WHERE TransactionType = ?"), {type});
    if (itemLines && count > 0)
        db.execute(QStringLiteral("UPDATE \"Transaction\" SET VchNo = 0 WHERE TransactionType = ?"),
                   {type});
    return count;
}

// Daily numbering starts again each day, and each shift when one is given.
void onTheDay(QString &sql, QVariantList &values, const QDate &date, const QString &shift)
{
    // Extends a statement that already has its WHERE clause. Each "?" and its value are appended
    // together, so the call must come after the earlier values are in the list. Dates are compared
    // as ISO text, for example 2024-04-01.
    sql += QStringLiteral(" AND Date = ?");
    values << date.toString(Qt::ISODate);
    if (!shift.isEmpty()) {
        sql += QStringLiteral(" AND Shift = ?");
        values << shift;
    }
}

} // namespace

const QStringList &Modes()
{
    static const QStringList modes = {QLatin1String(Automatic), QLatin1String(Manual),
                                      QLatin1String(NotRequired), QLatin1String(Separate),
                                      QLatin1String(Daily)};
    return modes;
}

const QStringList &ListEntries()
{
    // HasItemLines goes by position: the first four entries are those with item lines. Keep them
    // in front, and add new types behind them.
    static const QStringList entries = {
        QStringLiteral("Purchase"),       QStringLiteral("Sale"),
        QStringLiteral("PurchaseReturn"), QStringLiteral("SaleReturn"),
        QStringLiteral("Payment"),        QStringLiteral("Receipt"),
        QStringLiteral("Journal"),        QStringLiteral("Contra"),
        QStringLiteral("DebitNote"),      QStringLiteral("CreditNote"),
        QStringLiteral("TDSDeduction"),   QStringLiteral("TDSChallan")};
    return entries;
}

QString TransactionTypeOf(const QString &listEntry)
{
    // The catalogue of entry types is asked first, and entries without a numbering column are
    // passed over. Only then come the fixed words below, and a text found in neither is returned
    // as it came.
    for (const entrytypes::EntryType &entry : entrytypes::Catalogue) {
        if (entry.numberingColumn && listEntry == QLatin1String(entry.numberingColumn))
            return QLatin1String(entry.word);
    }
    // The kinds this program keeps no entries of.
    static const QHash<QString, QString> types = {
        {QStringLiteral("DebitNote"), QStringLiteral("Debit Note")},
        {QStringLiteral("CreditNote"), QStringLiteral("Credit Note")},
        {QStringLiteral("TDSDeduction"), QStringLiteral("TDS Deduction")},
        {QStringLiteral("TDSChallan"), QStringLiteral("TDS Submission")}};
    return types.value(listEntry, listEntry);
}

bool HasItemLines(const QString &listEntry)
{
    // An unknown text has index -1, which is also below 4, so the first test is needed to give
    // false for it. MilkPurchase is such a text.
    return ListEntries().indexOf(listEntry) >= 0 && ListEntries().indexOf(listEntry) < 4;
}

QString ReadMode(const platform::Database &db, const QString &column)
{
    // Checked before the name is joined into the SQL, so an unknown column throws without a query
    // being run.
    const QString name = numberingColumn(column);
    const platform::RecordSet rs = data::openRecordset(
        db, QStringLiteral("SELECT ") + name + QStringLiteral(" FROM VoucherNumbering"));
    if (rs.isEmpty())
        throw DbError(NoCurrentRecord, QStringLiteral("No current record."));
    if (rs.value(0).isNull())
        throw DbError(InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return rs.value(0).toString();
}

bool EntryNumberTaken(const platform::Database &db, const QString &transactionType,
                      const QString &vchNo, const QString &modeColumn)
{
    // Comes before the mode is read, so an entry without a number passes even if VoucherNumbering
    // has no row.
    if (vchNo.isEmpty())
        return false;
    if (ReadMode(db, modeColumn) != QLatin1String(Manual))
        return false;
    // The query selects the constant 1, so a valid result means that a voucher was found and
    // cannot be a stored Null.
    return db
        .scalar(
            QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND VchNo = ? LIMIT 1"),
            {transactionType, numbers::valOf(vchNo)})
        .isValid();
}

QVariant NextVoucherNumber(const platform::Database &db, const QString &mode,
                           const QString &transactionType, const QDate &date, const QString &shift)
{
    const bool daily = mode == QLatin1String(Daily);
    if (!daily && mode != QLatin1String(Automatic))
        return {};
    // The day's highest is read from the day's range of numbers (see the
    // indexes of Voucher); the "+" keeps the type's range of all numbers out.
    QString sql = daily
                      ? QStringLiteral("SELECT MAX(+VchNo) FROM Voucher WHERE TransactionType = ?")
                      : QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE TransactionType = ?");
    QVariantList values{transactionType};
    if (daily)
        onTheDay(sql, values, date, shift);
    // MAX without a GROUP BY gives one row even when no voucher matches, holding Null. That is the
    // case that starts the series at 1.
    const QVariant highest = data::openRecordset(db, sql, values).value(0);
    if (highest.isNull())
        return qint64(1);
    // A fractional highest keeps its fraction: 12.5 is followed by 13.5, and a whole 41 by 42.
    if (highest.typeId() == QMetaType::Double)
        return highest.toDouble() + 1;
    return highest.toLongLong() + 1;
}

std::optional<qint64> FreeNumberAtSave(const platform::Database &db, const QString &modeColumn,
                                       const QString &transactionType, const QString &vchNo,
                                       const QDate &date, const QString &shift)
{
    // Outside a transaction another program could store the same number between this check and the
    // caller's own write, so the answer would be worth nothing.
    if (db.transactionDepth() == 0)
        throw DbError(platform::dberr::Generic,
                      QStringLiteral("checking an entry number outside a transaction"));
    if (vchNo.trimmed().isEmpty())
        return std::nullopt;
    const QString mode = ReadMode(db, modeColumn);
    const bool daily = mode == QLatin1String(Daily);
    if (!daily && mode != QLatin1String(Automatic))
        return std::nullopt;
    // The search must cover the same entries as the proposal: the whole type under Automatic, the
    // day and shift under Daily. A wider search under Daily would report number 1 as taken because
    // of yesterday's entry 1.
    QString sql = QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND VchNo = ?");
    QVariantList values{transactionType, numbers::valOf(vchNo)};
    if (daily)
        onTheDay(sql, values, date, shift);
    if (!db.scalar(sql + QStringLiteral(" LIMIT 1"), values).isValid())
        return std::nullopt;
    // Read inside the writing transaction, the highest + 1 is free until it
    // commits. A fractional highest gives a whole number above it, as the
    // proposals give.
    const QVariant next = NextVoucherNumber(db, mode, transactionType, date, shift);
    // Rounding a half to the even neighbour still lands above the highest: 11.5 gives 12.5 and
    // then 12, and 12.5 gives 13.5 and then 14.
    return qint64(numbers::roundHalfEven(next.toDouble(), 0));
}

QString RenumberedText(const QString &shown, qint64 stored)
{
    return QStringLiteral("Entry No. %1 was taken by another entry meanwhile: this entry has "
                          "been saved as Entry No. %2")
        .arg(shown.trimmed())
        .arg(stored);
}

qint64 Renumber(const platform::Database &db, const QString &listEntry, const QString &mode)
{
    const QString type = TransactionTypeOf(listEntry);
    const bool itemLines = HasItemLines(listEntry);
    // Opened here too, so that a direct call changes vouchers and item lines together or not at
    // all. Under Manual, or a mode not tested below, nothing is updated and the count stays 0.
    platform::WriteTransaction transaction(db);
    qint64 count = 0;
    if (mode == QLatin1String(Automatic) || mode == QLatin1String(Daily))
        count = renumberInOrder(db, type, itemLines, mode == QLatin1String(Daily));
    else if (mode == QLatin1String(Separate))
        count = renumberSeparate(db, type, itemLines);
    else if (mode == QLatin1String(NotRequired))
        count = clearNumbers(db, type, itemLines);
    transaction.commit();
    return count;
}

void WriteMode(const platform::Database &db, const QString &listEntry, const QString &mode)
{
    const QString name = numberingColumn(listEntry);
    // There is no WHERE because the table holds a single row. SQLite counts a matched row even if
    // its value stays the same, so writing the current mode again is no error; 0 means the row is
    // missing.
    const qint64 changed = db.execute(
        QStringLiteral("UPDATE VoucherNumbering SET ") + name + QStringLiteral(" = ?"), {mode});
    if (changed == 0)
        throw DbError(NoCurrentRecord, QStringLiteral("No current record."));
}

void ChangeMode(const platform::Database &db, const QString &listEntry, const QString &mode,
                bool renumber)
{
    platform::WriteTransaction transaction(db);
    // WriteMode checks the column name only after the renumbering. A wrong name therefore throws
    // before the commit, and the new numbers are dropped with it.
    if (renumber)
        Renumber(db, listEntry, mode);
    WriteMode(db, listEntry, mode);
    transaction.commit();
}

void ReadNumberingTable(const platform::Database &db)
{
    // The rows are not used; the call is made for the error it throws. An empty table passes here
    // and is reported by ReadMode.
    data::openRecordset(db, QStringLiteral("SELECT * FROM VoucherNumbering"));
}

} // namespace numbering
