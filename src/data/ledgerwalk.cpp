/*
 * Reads an account's opening balance, then its postings for the period in order, and turns each
 * into a ledger line with a running balance. Each posting's stored amount goes into the exact
 * total of its side, and the balance is taken from the two totals straight afterwards. If the
 * opening cannot be read, the walk ends before any posting is queried. The particulars mode shapes
 * both the query and the text made from its rows, so both must be given the same one.
 */
#include "ledgerwalk.h"

#include "balances.h"
#include "computed.h"
#include "entrytypes.h"

#include "platform/core/numbers.h"

namespace data {

namespace {

using entrytypes::Type;

// Columns of the posting query, in order.
enum Column
{
    // The values are positions in the row, counted from 0; both forms of postingsSql must select
    // their columns in this order.
    Date,
    TranType,
    VoucherId,
    Dc,
    Amount,
    Narration,
    // Tells whether the join found the entry header; the posting is listed either way.
    HasVoucher,
    EntryType,
    VchNo,
    HasMilkLine,
    Litres,
    Fat,
    Snf,
};

// Both forms select the same number of columns, with 0 and Nulls standing in for the milk figures
// when they are not wanted. The left joins keep a posting whose header or milk line is gone, so it
// still counts in the balance. The date limit at the end is exclusive and must be given the day
// after the last one.
QString postingsSql(LedgerParticulars particulars)
{
    // The milk line's VchNo is the entry's; the farmer ledger reads its
    // figures from there.
    const bool milk = particulars == LedgerParticulars::MilkFigures;
    return QStringLiteral("SELECT t.\"Date\", t.TranType, t.VoucherID, t.DC, t.Amount, "
                          "t.ShortNarration, v.VoucherID IS NOT NULL, v.TransactionType, ") +
           (milk ? QStringLiteral("m.VchNo, m.VoucherID IS NOT NULL, m.Qty, m.FatPercentage, "
                                  "m.SNFPercentage ")
                 : QStringLiteral("v.VchNo, 0, NULL, NULL, NULL ")) +
           QStringLiteral("FROM \"Tran\" t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID ") +
           (milk ? QStringLiteral("LEFT JOIN Transaction1 m ON m.VoucherID = t.VoucherID ")
                 : QString()) +
           QStringLiteral("WHERE t.AccountID = ? AND t.\"Date\" >= ? AND t.\"Date\" < ? "
                          "ORDER BY t.\"Date\", t.VoucherID, t.DC");
}

// A stored number in its plain form; a Null is the empty text.
QString plain(const QVariant &value)
{
    // Null is tested before the conversion so that it stays different from a stored 0.
    return value.isNull() ? QString() : numbers::plainNumber(platform::numberOf(value));
}

QString money(double amount)
{
    return numbers::formatFixed(amount, 2);
}

// Takes the statement by reference so that one prepared query can be run again for each sale.
QString saleLinesText(platform::Statement &lines, qint64 voucherId)
{
    QString text;
    const platform::RecordSet rs = lines.query({voucherId});
    for (const QVariantList &line : rs.rows())
        text += platform::textOf(line.at(0)) + QStringLiteral(" (") + platform::textOf(line.at(1)) +
                QStringLiteral(") ") + numbers::plainNumber(platform::numberOf(line.at(2))) +
                QStringLiteral(" x ") + money(platform::numberOf(line.at(3)));
    return text;
}

platform::Statement saleLines(const platform::Database &db)
{
    return db.prepare(QStringLiteral("SELECT ItemName, ShortNarration, Qty, Price FROM "
                                     "\"Transaction\" WHERE VoucherID = ? ORDER BY rowid"));
}

// Holds the prepared item-line query for the whole ledger, so a ledger with many sales prepares it
// once.
class Particulars
{
public:
    Particulars(const platform::Database &db, LedgerParticulars how)
        : m_how(how), m_saleLines(saleLines(db))
    {
    }

    QString of(const QVariantList &row)
    {
        const QString narration = platform::textOf(row.at(Narration));
        // Without the header the posting's own type is not consulted either, so even a milk
        // posting shows its narration.
        if (!row.at(HasVoucher).toBool())
            return narration;
        // The mode decides whose word counts: the entry's type for slips, the posting's type for
        // milk figures.
        const QString kind =
            platform::textOf(row.at(m_how == LedgerParticulars::EntrySlip ? EntryType : TranType));
        if (entrytypes::is(kind, Type::MilkPurchase) || entrytypes::is(kind, Type::MilkSale))
            return milk(row, narration);
        if (entrytypes::is(kind, Type::Sale))
            return saleLinesText(m_saleLines, qint64(platform::numberOf(row.at(VoucherId))));
        return narration;
    }

private:
    QString milk(const QVariantList &row, const QString &narration) const
    {
        const QString slip = QStringLiteral("Slip No. ") + plain(row.at(VchNo));
        // Must return before the milk line test: the query for this mode selects 0 as that flag,
        // so each slip would otherwise turn into a narration.
        if (m_how == LedgerParticulars::EntrySlip)
            return slip;
        if (!row.at(HasMilkLine).toBool())
            return narration;
        return slip + QStringLiteral(" Ltr: ") + plain(row.at(Litres)) + QStringLiteral(" FAT: ") +
               plain(row.at(Fat)) + QStringLiteral(" SNF: ") + plain(row.at(Snf));
    }

    LedgerParticulars m_how;
    platform::Statement m_saleLines;
};

QString sideSuffix(double balance)
{
    return balance >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.");
}

// A posting as its ledger line; its stored amount is added to the total of
// its side.
LedgerRow lineOf(const QVariantList &posting, Particulars &particularsOf, numbers::ExactSum &debits,
                 numbers::ExactSum &credits)
{
    LedgerRow row;
    row.date = platform::dateOf(posting.at(Date));
    row.dateText = row.date.toString(QStringLiteral("dd-MM-yyyy"));
    row.type = platform::textOf(posting.at(TranType));
    row.voucherId = qint64(platform::numberOf(posting.at(VoucherId)));
    row.voucherIdText = plain(posting.at(VoucherId));
    row.particulars = particularsOf.of(posting);
    const QString dc = platform::textOf(posting.at(Dc));
    const double stored = platform::numberOf(posting.at(Amount));
    // Only the shown amount is rounded here; the totals take the stored one. Two debits of 0.004
    // each show 0.00 but together add 0.008, which shows as 0.01.
    const double amount = numbers::roundHalfEven(stored, 2);
    if (dc == u"D") {
        row.side = u'D';
        row.amount = amount;
        row.debit = money(amount);
        debits.add(stored);
    } else if (dc == u"C") {
        row.side = u'C';
        row.amount = amount;
        row.credit = money(amount);
        credits.add(stored);
    }
    // Any other DC leaves the side null and the amount 0 and adds to neither total, so the running
    // balance stays as it was.
    return row;
}

// What a ledger adds up as it goes: each side's exact total, the opening
// seeding its own side, and the running balance, rounded once from them.
class RunningSums
{
public:
    // A credit opening is negated so that it seeds its side as a positive sum: -250.5 puts 250.5
    // in the credits, and debits less credits gives -250.5 again.
    explicit RunningSums(const numbers::ExactSum &opening)
    {
        if (opening > numbers::ExactSum())
            m_debits = opening;
        else
            m_credits = -opening;
        m_balance = (m_debits - m_credits).rounded();
    }

    numbers::ExactSum &debits() { return m_debits; }
    numbers::ExactSum &credits() { return m_credits; }

    // The balance after the line, which holds its amount already: the last
    // line's is the account's balance on the last day.
    void closeLine(LedgerRow &row, QString &suffix)
    {
        // Taken afresh from the exact totals, not from the balance of the line before, so rounding
        // does not build up from line to line.
        m_balance = (m_debits - m_credits).rounded();
        row.balance = m_balance;
        // The suffix belongs to the caller and outlives the line, so the last line's side reaches
        // the closing text.
        suffix = sideSuffix(m_balance);
        row.balanceText = money(qAbs(m_balance)) + suffix;
    }

    // The totals and the closing of the walk.
    void showIn(LedgerWalk &walk, const QString &suffix) const
    {
        // To be called after the last closeLine; without lines the balance is still the one set
        // from the opening.
        walk.totalDebit = m_debits.rounded();
        walk.totalCredit = m_credits.rounded();
        walk.totalDebitText = money(walk.totalDebit);
        walk.totalCreditText = money(walk.totalCredit);
        walk.closing = m_balance;
        walk.closingText = money(qAbs(m_balance)) + suffix;
    }

private:
    numbers::ExactSum m_debits, m_credits;
    double m_balance = 0;
};

void showOpening(LedgerWalk &walk, const numbers::ExactSum &opening)
{
    walk.opening = opening.rounded();
    walk.openingText = money(qAbs(walk.opening));
    // The side comes from the exact sum and the size from the rounded one, so an opening of 0.004
    // reads "0.00" with "Dr.".
    walk.openingSide =
        opening > numbers::ExactSum() ? QStringLiteral("Dr.") : QStringLiteral("Cr.");
}

} // namespace

QString ItemSaleParticulars(const platform::Database &db, qint64 voucherId)
{
    platform::Statement lines = saleLines(db);
    return saleLinesText(lines, voucherId);
}

LedgerWalk WalkLedger(const platform::Database &db, qint64 accountId, const QDate &from,
                      const QDate &to, LedgerParticulars particulars)
{
    LedgerWalk walk;
    // Before `from` is on or before the day before it, whole days counted.
    const std::optional<numbers::ExactSum> opening =
        data::ExactBalanceOn(db, accountId, from.addDays(-1));
    // An empty optional means a failed read, which must not pass for a balance of 0.
    if (!opening)
        return walk;

    walk.ok = true;
    showOpening(walk, *opening);
    RunningSums sums(*opening);
    QString suffix;
    // Gives the closing its side when there are no lines: an opening of -250.5 closes as "250.50
    // Cr.". The first line replaces it.
    if (walk.opening != 0)
        suffix = u' ' + walk.openingSide;

    const platform::RecordSet postings =
        db.query(postingsSql(particulars),
                 {accountId, data::computed::isoDay(from), data::computed::isoDayAfter(to)});
    Particulars particularsOf(db, particulars);
    walk.rows.reserve(postings.recordCount());
    for (const QVariantList &posting : postings.rows()) {
        // The amount must be in the totals before the line is closed. With an opening of 1000
        // debit, a credit of 1500 makes the balance -500, shown as "500.00 Cr.".
        LedgerRow row = lineOf(posting, particularsOf, sums.debits(), sums.credits());
        sums.closeLine(row, suffix);
        walk.rows << row;
    }
    sums.showIn(walk, suffix);
    return walk;
}

} // namespace data
