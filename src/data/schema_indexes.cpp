// Indexes for the lookups the screens run most: day lists, registers,
// balances, code and name lookups. Two are unique because the data must
// be: one milk line per milk voucher, and no two users with one name.
//
// A company keeps years of milk lines (a large centre writes some 650,000 a
// year), so a lookup for one farmer must find his rows by index and never
// walk the whole history, whether or not the file holds statistics.

#include "schema.h"

#include <array>

namespace schema {

namespace {

Index index(const char *table, std::initializer_list<const char *> columns, bool unique = false)
{
    Index ix;
    ix.table = QLatin1String(table);
    ix.name = QLatin1String("ix_") + ix.table;
    for (const char *column : columns) {
        ix.columns << QLatin1String(column);
        ix.name += QLatin1Char('_') + QLatin1String(column);
    }
    ix.unique = unique;
    return ix;
}

QList<Index> companyIndexes()
{
    return {
        index("Voucher", {"TransactionType", "Date"}),
        index("Voucher", {"OT16", "Date"}),
        // The day's next entry number of a shift is one look-up, and the
        // check that a typed number is free finds the number at once.
        index("Voucher", {"TransactionType", "Date", "Shift", "VchNo"}),
        index("Voucher", {"VchNo", "TransactionType"}),
        // The next number of a type numbered through the years is its
        // highest, read from the end of its range here instead of walking
        // every voucher of the type. The day's highest number asks for the
        // highest +VchNo, so that the planner never walks this index back
        // over the type's history looking for one day.
        index("Voucher", {"TransactionType", "VchNo"}),
        // The notes of a kind's earlier entries, each once, a seek per note.
        index("Voucher", {"TransactionType", "LongNarration"}),
        index("Transaction1", {"VoucherID"}, true),
        index("Transaction1", {"AccountID", "Date"}),
        index("Transaction1", {"Date", "Shift", "TransactionType"}),
        index("Transaction1", {"TransactionType", "Date"}),
        // The farmer's last price: his latest line of one type, shift and
        // milk type is the first entry of its range, read backwards.
        index("Transaction1",
              {"AccountID", "TransactionType", "Shift", "milktype", "Date", "VoucherID"}),
        index("Tran", {"VoucherID"}),
        // The payment and receipt books count a kind's postings of a period
        // on every keystroke: code and name are in the index, so the count
        // reads no posting's row.
        index("Tran", {"TranType", "Date", "VoucherID", "PartyCode", "AccountName"}),
        // Balances, period sums, ledgers and the delete check read the
        // postings of one account up to a day (and below an entry); the
        // sides and amounts are in the index, so no posting's row is read.
        index("Tran", {"AccountID", "Date", "DC", "Amount", "VoucherID"}),
        index("Transaction", {"VoucherID"}),
        index("Transaction", {"ON1"}),
        // An item's stock up to a day, and the stock register's one pass over
        // every item's lines: type and quantity are in the index, so no
        // line's row is read.
        index("Transaction", {"ItemID", "Date", "TransactionType", "Qty"}),
        // A farmer's item lines of a period (the pass book's items and sums).
        index("Transaction", {"AccountID", "Date"}),
        // The sale and purchase books count a kind's item lines of a period
        // on every keystroke: shift, code, name and item are in the index,
        // so the count reads no line's row and the page reads only its own.
        index("Transaction",
              {"TransactionType", "Date", "Shift", "PartyCode", "AccountName", "ItemName"}),
        index("Transaction2", {"VoucherID"}),
        index("Transaction2", {"Date"}),
        // A new voucher's key is above the highest deleted one the log names.
        index("RawMaterial", {"ProcessName", "ProcessID"}),
        index("Account", {"PartyCode"}),
        index("Account", {"AccountName"}),
        index("Account", {"Mobile"}),
        index("MilkRates", {"milktype", "FAT", "SNF"}),
        index("VatJournal", {"Tax"}),
        index("UserProfile", {"Position", "Entry"}),
        // UserName is declared COLLATE NOCASE, so the index compares without
        // regard to case too.
        index("Users", {"UserName"}, true),
        index("Position", {"PositionName"}),
    };
}

} // namespace

const QList<Index> &indexes(DataFile file)
{
    // In the order of DataFile.
    static const std::array<QList<Index>, 5> all = {
        companyIndexes(), QList<Index>{}, QList<Index>{index("Printing1", {"FromDate", "ToDate"})}};
    return all.at(static_cast<std::size_t>(file));
}

const QStringList &retiredIndexes(DataFile file)
{
    // Each is the start of a wider index that serves every query it served:
    // Tran (AccountID, Date) of the one that covers the balances, item lines'
    // (TransactionType, Date) of the one that covers the sale book's count,
    // item lines' (ItemID, Date) of the one that covers the stock.
    static const QStringList company = {QStringLiteral("ix_Tran_AccountID_Date"),
                                        QStringLiteral("ix_Transaction_TransactionType_Date"),
                                        QStringLiteral("ix_Transaction_ItemID_Date")};
    static const QStringList none;
    return file == DataFile::Company ? company : none;
}

} // namespace schema
