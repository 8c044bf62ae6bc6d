#include "milkregister.h"

#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/reports.h"
#include "milk_purchase/milkentry.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace registers {

const RegisterKind PurchaseKind{entrytypes::of(entrytypes::Type::MilkPurchase).word,
                                data::rights::MilkPurchase,
                                "PurchaseRegister",
                                "MilkPurchaseRegister",
                                "Purchase Register From ",
                                "Milk Purchase Register From ",
                                "Milk Purchase Register",
                                true};
const RegisterKind SaleKind{entrytypes::of(entrytypes::Type::MilkSale).word,
                            data::rights::MilkSale,
                            "MilkSaleRegister",
                            "MilkSaleRegister",
                            "Sale Register From ",
                            "Milk Sale Register From ",
                            "Milk Sale Register",
                            false};

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

QString dayText(const QDate &date)
{
    return date.toString(QLatin1String(DayFormat));
}

// The figures' columns in RegisterLine::Figure order.
constexpr auto FigureColumns = "Qty, FatPercentage, CLRPercentage, SNFPercentage, FatKG, SNFKg, "
                               "MilkRate, Subtotal, FatRate, SNFRate, FATAmt, SNFAmt";

// A stored value as the plain list shows it: a number without a fixed number
// of decimals, a Null as the empty cell.
QString stored(const QVariant &value)
{
    if (value.isNull())
        return {};
    return platform::textOf(value);
}

// Rounded half to even on the double, then written with its decimals.
QString rounded(const QVariant &value, int decimals)
{
    if (value.isNull())
        return {};
    return numbers::formatFixed(numbers::roundHalfEven(platform::numberOf(value), decimals),
                                decimals);
}

QString roundedSum(double sum)
{
    return numbers::formatFixed(numbers::roundHalfEven(sum, 2), 2);
}

} // namespace

QList<RegisterLine> ReadRegister(const platform::Database &db, const RegisterFilter &filter)
{
    data::RegisterLikePattern(db);
    // The (TransactionType, Date) index gives the period of one kind; the
    // upper bound is the day after, so a date stored with a time still
    // counts. A reversed period lists nothing.
    QString sql = QStringLiteral("SELECT VoucherID, \"Date\", VchNo, Shift, milktype, PartyCode, "
                                 "AccountName, ") +
                  QLatin1String(FigureColumns) +
                  QStringLiteral(" FROM Transaction1 WHERE TransactionType = ? AND \"Date\" >= ? "
                                 "AND \"Date\" < ?");
    QVariantList values{QLatin1String(filter.kind->transactionType),
                        filter.from.toString(Qt::ISODate),
                        filter.to.addDays(1).toString(Qt::ISODate)};
    const auto like = [&](const char *column, const QString &pattern) {
        if (pattern.isEmpty())
            return;
        sql += QStringLiteral(" AND LikePattern(%1, ?)").arg(QLatin1String(column));
        values << pattern;
    };
    like("milktype", filter.milkType);
    like("Shift", filter.shift);
    like("PartyCode", filter.code);
    like("AccountName", filter.name.isEmpty() ? QString() : filter.name + u'*');
    sql += QStringLiteral(" ORDER BY \"Date\", Shift DESC, VchNo, VoucherID");

    const platform::RecordSet rs = db.query(sql, values);
    QList<RegisterLine> lines;
    lines.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows()) {
        RegisterLine line;
        line.voucherId = r.at(0).toLongLong();
        line.date = platform::dateOf(r.at(1));
        line.vchNo = r.at(2);
        line.shift = platform::textOf(r.at(3));
        line.milkType = platform::textOf(r.at(4));
        line.partyCode = r.at(5);
        line.name = platform::textOf(r.at(6));
        for (int f = 0; f < RegisterLine::FigureCount; ++f)
            line.figures[f] = r.at(7 + f);
        lines << line;
    }
    return lines;
}

RegisterTotals TotalsOf(const QList<RegisterLine> &lines, const RegisterKind &kind)
{
    double qty = 0, fatKg = 0, snfKg = 0, fat = 0;
    numbers::ExactSum amount;
    for (const RegisterLine &line : lines) {
        qty += line.value(RegisterLine::Qty);
        amount.add(line.value(RegisterLine::Amount));
        fatKg += line.value(RegisterLine::FatKg);
        snfKg += line.value(RegisterLine::SnfKg);
        fat += line.value(RegisterLine::Fat);
    }
    RegisterTotals totals;
    if (!lines.isEmpty())
        totals.totalQty = numbers::plainNumber(qty);
    totals.subtotal = amount.text();
    totals.totalFatKg = roundedSum(fatKg);
    totals.totalSnfKg = roundedSum(snfKg);
    if (kind.litreWeightedFat) {
        if (qty != 0) {
            totals.avgFat = roundedSum(fatKg / qty * 100);
            totals.avgSnf = roundedSum(snfKg / qty * 100);
        }
    } else if (!lines.isEmpty()) {
        totals.avgFat = roundedSum(fat / double(lines.size()));
    }
    return totals;
}

const QStringList &Headings(Design design)
{
    static const QStringList plain = {
        QStringLiteral("VoucherID"), QStringLiteral("Date"),  QStringLiteral("Entry"),
        QStringLiteral("Shift"),     QStringLiteral("Milk"),  QStringLiteral("Code"),
        QStringLiteral("Name"),      QStringLiteral("Qty"),   QStringLiteral("Fat %"),
        QStringLiteral("CLR %"),     QStringLiteral("SNF %"), QStringLiteral("FAT Kg"),
        QStringLiteral("SNF Kg"),    QStringLiteral("Rate"),  QStringLiteral("Net Amt.")};
    static const QStringList detailed = {
        QStringLiteral("VoucherID"), QStringLiteral("Date"),    QStringLiteral("Entry"),
        QStringLiteral("Shift"),     QStringLiteral("Milk"),    QStringLiteral("Code"),
        QStringLiteral("Name"),      QStringLiteral("Qty"),     QStringLiteral("Fat %"),
        QStringLiteral("Fat Kg"),    QStringLiteral("CLR %"),   QStringLiteral("SNF %"),
        QStringLiteral("SNF Kg"),    QStringLiteral("Rate"),    QStringLiteral("Fat Amt."),
        QStringLiteral("SNF Amt."),  QStringLiteral("Net Amt.")};
    return design == Design::Plain ? plain : detailed;
}

QString ShiftLetter(const QString &shift)
{
    return shift == QLatin1String("Morning") ? QStringLiteral("M") : QStringLiteral("E");
}

QString MilkLetters(const QString &milkType)
{
    if (milkType == QLatin1String("Buffalo"))
        return QStringLiteral("BM");
    if (milkType == QLatin1String("Cow"))
        return QStringLiteral("CM");
    return milkType;
}

QStringList LineTexts(const RegisterLine &line, Design design)
{
    using F = RegisterLine::Figure;
    QStringList texts{QString::number(line.voucherId),
                      dayText(line.date),
                      stored(line.vchNo),
                      ShiftLetter(line.shift),
                      MilkLetters(line.milkType),
                      stored(line.partyCode),
                      line.name};
    const auto &v = line.figures;
    if (design == Design::Plain) {
        for (F f : {F::Qty, F::Fat, F::Clr, F::Snf, F::FatKg, F::SnfKg, F::Rate, F::Amount})
            texts << stored(v[f]);
    } else {
        texts << rounded(v[F::Qty], 2) << rounded(v[F::Fat], 2) << rounded(v[F::FatKg], 3)
              << rounded(v[F::Clr], 2) << rounded(v[F::Snf], 2) << rounded(v[F::SnfKg], 3)
              << rounded(v[F::Rate], 2) << rounded(v[F::FatAmt], 2) << rounded(v[F::SnfAmt], 2)
              << rounded(v[F::Amount], 2);
    }
    return texts;
}

void FillRegisterPrint(const platform::Database &target, const platform::Database &company,
                       const RegisterKind &kind, Design design, const QList<QStringList> &rows,
                       const RegisterTotals &totals, const QDate &from, const QDate &to)
{
    const bool plain = design == Design::Plain;
    const QString heading = QLatin1String(plain ? kind.printTitle : kind.detailTitle) +
                            dayText(from) + QStringLiteral(" To ") + dayText(to);
    const QVariantList letterhead = modVoucherModify::LetterheadColumns(company);
    // The texts go to t1..T6; the figures, read from their texts, to N2 on
    // (the plain list has 8, the detailed 10).
    const int figures = plain ? 8 : 10;
    QString columns = QStringLiteral("T16, N1, t1, T2, T3, T4, T5, T6");
    for (int n = 2; n < 2 + figures; ++n)
        columns += QStringLiteral(", N%1").arg(n);
    columns += QStringLiteral(", T21, T22, T23, T24, C1, c2, c3, c4, c5, c6, c7, C8, C9");
    const int count = int(columns.count(u',')) + 1;
    QString marks = QStringLiteral("?");
    marks += QStringLiteral(", ?").repeated(count - 1);

    platform::WriteTransaction tx(target);
    target.execute(QStringLiteral("DELETE FROM Printing"));
    platform::Statement insert =
        target.prepare(QStringLiteral("INSERT INTO Printing (") + columns +
                       QStringLiteral(") VALUES (") + marks + QStringLiteral(")"));
    qint64 number = 0;
    for (const QStringList &row : rows) {
        QVariantList values{heading, ++number};
        for (int c = 1; c <= 6; ++c)
            values << row.value(c);
        for (int c = 7; c < 7 + figures; ++c)
            values << numbers::valOf(row.value(c));
        values << totals.totalQty << totals.subtotal << totals.avgFat << totals.totalFatKg;
        values += letterhead;
        insert.execute(values);
    }
    tx.commit();
}

BulkDeleteResult DeleteEntries(const platform::Database &db, const RegisterKind &kind,
                               const QList<qint64> &voucherIds)
{
    BulkDeleteResult result;
    for (qint64 id : voucherIds) {
        if (id <= 0)
            continue;
        platform::WriteTransaction tx(db);
        // Ids are reused once the highest is gone: a row listed before may
        // now name another kind of entry, which this register must not touch.
        const bool ofThisKind =
            db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND "
                                     "TransactionType = ?"),
                      {id, QLatin1String(kind.transactionType)})
                .isValid();
        if (!ofThisKind)
            continue;
        const milk_purchase::DeleteResult deleted = milk_purchase::DeleteEntry(db, id);
        if (!deleted.billNo.isEmpty())
            ++result.held;
        if (!deleted.deleted)
            continue;
        tx.commit();
        ++result.deleted;
    }
    return result;
}

QString DeletedText(const BulkDeleteResult &result)
{
    QString text = QString::number(result.deleted) + QStringLiteral(" Entries Deleted ");
    if (result.held > 0)
        text = QString::number(result.deleted) + QStringLiteral(" Entries Deleted, ") +
               QString::number(result.held) + QStringLiteral(" held by a bill");
    return text;
}

} // namespace registers
