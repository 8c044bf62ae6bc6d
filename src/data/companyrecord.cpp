/*
 * Reads the Company row with the lowest rowid into a record and writes edited columns back to that
 * same row. A record is a snapshot, so a write shows only in a record read afterwards. The text
 * getters go through one lookup that tolerates a missing row, while requireRow and the write
 * refuse it. One fixed field table supplies the columns for both the screen's texts and the
 * update, so what is loaded is also what can be saved.
 */
#include "companyrecord.h"

#include "session.h"

namespace data {

namespace {

constexpr int NoCurrentRecord = 3021;

// The ORDER BY fixes which row is meant; writeCompanyInfo selects its rowid by the same order, and
// the two must stay alike.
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
    // Without a row the column is not looked up, so a wrong column name throws only once a row
    // exists.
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
    // The order is what places each text: City is fourth and goes to C4, CSTNo is ninth and goes
    // to C9.
    for (const char *column : {"CompanyName", "Address", "Address2", "City", "phone", "Mobile",
                               "Email", "TINNo", "CSTNo"})
        header << text(QString::fromLatin1(column));
    return header;
}

QMap<QString, QString> CompanyRecord::infoTexts() const
{
    QMap<QString, QString> values;
    // The map stays empty instead of holding empty texts, which tells a missing row from a blank
    // one.
    if (!found())
        return values;
    for (const QString &column : companyInfoColumns())
        values.insert(column, text(column));
    return values;
}

const QList<CompanyInfoField> &companyInfoFields()
{
    // Entries without a fourth value keep shown false. A label need not echo its column: City is
    // labelled "Mobile No.".
    static const QList<CompanyInfoField> fields{
        {"CompanyName", "txtCompanyName", "Dairy Name", true},
        {"Address", "txtAddress", "Village", true},
        {"Address2", "txtAddress2", "Contact Person", true},
        {"City", "txtCity", "Mobile No.", true},
        {"DealsIn", "txtDealsIn", "Deals In"},
        {"phone", "txtPhone", "Phone"},
        {"Mobile", "txtMobile", "Mobile"},
        {"Email", "txtEmail", "Email"},
        {"Website", "txtWebsite", "Website"},
        {"CSTNo", "txtCSTNo", "CST No"},
        {"ITPAN", "txtITPAN", "IT PAN"},
        {"TINNo", "txtTinNo", "TIN No."},
        {"TANNo", "txtTanNo", "TAN No"},
        {"TDSCircle", "txtTDSCircle", "TDS Circle"},
        {"Add1", "txtAdd1", "Name of Organisation"},
        {"Add2", "txtAdd2", "Type Of Deductor"},
        {"Add3", "txtAdd3", "Flat No"},
        {"Add4", "txtAdd4", "Name of Building"},
        {"Add5", "txtAdd5", "Road / Str / Lane"},
        {"Add6", "txtAdd6", "Area / Locality"},
        {"Add7", "txtAdd7", "Pincode"},
        {"Add8", "txtAdd8", "Town / City / Distt"},
        {"Add9", "txtAdd9", "State"},
        {"Add10", "txtAdd10", "Telephone No."},
        {"Add11", "txtAdd11", "Name of Responsible Person"},
        {"Add12", "txtAdd12", "Flat No"},
        {"Add13", "txtAdd13", "Name of Building"},
        {"Add14", "txtAdd14", "Road / Str / Lane"},
        {"Add15", "txtAdd15", "Area / Locality"},
        {"Add16", "txtAdd16", "Pincode"},
        {"Add17", "txtAdd17", "Town / City / Distt"},
        {"Add18", "txtAdd18", "State"},
        {"Add19", "txtAdd19", "Telephone No."},
        {"Add20", "txtAdd20", "E-Mail"},
        {"Add21", "txtAdd21", "Designation"},
        {"Add22", "txtAdd22", "S/D/W of "},
    };
    return fields;
}

const QStringList &companyInfoColumns()
{
    // Built once from the field table, so the two lists cannot drift apart.
    static const QStringList columns = [] {
        QStringList c;
        for (const CompanyInfoField &field : companyInfoFields())
            c << QLatin1String(field.column);
        return c;
    }();
    return columns;
}

void writeCompanyInfo(const platform::Database &db, const QMap<QString, QString> &values)
{
    // An empty table ends as an invalid QVariant here, which the test below turns into the
    // refusal.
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
        // Both lists grow together to keep placeholders and values in step: City and phone give
        // two assignments and two values, and the rowid becomes the third.
        sets << platform::Database::quoted(column) + QStringLiteral(" = ?");
        bound << values.value(column);
    }
    // An UPDATE with nothing to set would be a syntax error.
    if (sets.isEmpty())
        return;
    // Bound last because the WHERE placeholder follows those of the SET list.
    bound << first;
    db.execute(QStringLiteral("UPDATE Company SET ") + sets.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE rowid = ?"),
               bound);
}

} // namespace data
