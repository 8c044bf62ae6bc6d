#include "companyrecord.h"

#include "session.h"

namespace data {

namespace {

constexpr int NoCurrentRecord = 3021;

const char *const FirstRow = "SELECT * FROM Company ORDER BY rowid LIMIT 1";

} // namespace

CompanyRecord CompanyRecord::read(const platform::Database &db)
{
    CompanyRecord record;
    record.m_row = openRecordset(db, QLatin1String(FirstRow));
    return record;
}

const CompanyRecord &CompanyRecord::requireRow() const
{
    if (!found())
        throw platform::DbError(NoCurrentRecord, QStringLiteral("No current record."));
    return *this;
}

QVariant CompanyRecord::stored(QStringView column) const
{
    return found() ? m_row.value(column) : QVariant();
}

QString CompanyRecord::text(QStringView column) const
{
    return platform::textOf(stored(column));
}

QString CompanyRecord::name() const
{
    return text(u"CompanyName");
}

QString CompanyRecord::city() const
{
    return text(u"City");
}

QString CompanyRecord::fileTag() const
{
    return text(u"ON4");
}

QVariantList CompanyRecord::letterhead() const
{
    QVariantList header;
    for (const char *column : {"CompanyName", "Address", "Address2", "City", "phone", "Mobile",
                               "Email", "TINNo", "CSTNo"})
        header << text(QString::fromLatin1(column));
    return header;
}

QMap<QString, QString> CompanyRecord::infoTexts() const
{
    QMap<QString, QString> values;
    if (!found())
        return values;
    for (const QString &column : companyInfoColumns())
        values.insert(column, text(column));
    return values;
}

const QStringList &companyInfoColumns()
{
    static const QStringList columns = [] {
        QStringList c{
            QStringLiteral("CompanyName"), QStringLiteral("DealsIn"),  QStringLiteral("Address"),
            QStringLiteral("Address2"),    QStringLiteral("City"),     QStringLiteral("phone"),
            QStringLiteral("Mobile"),      QStringLiteral("Email"),    QStringLiteral("Website"),
            QStringLiteral("CSTNo"),       QStringLiteral("ITPAN"),    QStringLiteral("TINNo"),
            QStringLiteral("TANNo"),       QStringLiteral("TDSCircle")};
        for (int n = 1; n <= 22; ++n)
            c << QStringLiteral("Add%1").arg(n);
        return c;
    }();
    return columns;
}

void writeCompanyInfo(const platform::Database &db, const QMap<QString, QString> &values)
{
    const QVariant first = openRecordset(db, QStringLiteral("SELECT rowid FROM Company ORDER BY "
                                                            "rowid LIMIT 1"))
                               .rows()
                               .value(0)
                               .value(0);
    if (!first.isValid())
        throw platform::DbError(NoCurrentRecord, QStringLiteral("No current record."));
    QStringList sets;
    QVariantList bound;
    // Column names come from the fixed list above, never from the caller.
    for (const QString &column : companyInfoColumns()) {
        if (!values.contains(column))
            continue;
        sets << platform::Database::quoted(column) + QStringLiteral(" = ?");
        bound << values.value(column);
    }
    if (sets.isEmpty())
        return;
    bound << first;
    db.execute(QStringLiteral("UPDATE Company SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE rowid = ?"),
               bound);
}

} // namespace data
