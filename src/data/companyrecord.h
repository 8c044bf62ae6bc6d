#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The company's own row: the single row of the company data file's Company
// table (name, address, contact and tax numbers, the TDS blocks, who
// installed it). A session keeps one, read when the company is first asked
// for after its file opened and again after every save; code handed only a
// connection reads its own with CompanyRecord::read, by the same rule.
namespace data {

class CompanyRecord
{
public:
    // The first row of the table in the order rows were stored (the row the
    // company template or the company form writes; a table has one). Throws
    // platform::DbError, the closed error when db is not open; a table
    // without a row gives a record with found() false whose texts are empty.
    static CompanyRecord read(const platform::Database &db);

    bool found() const { return !m_row.isEmpty(); }
    // This record, for a reader that cannot go on without a row: a table
    // without one throws platform::DbError 3021 ("No current record.").
    const CompanyRecord &requireRow() const;

    // A column as stored (Null is a null QVariant; invalid without a row).
    // A column the file does not have throws platform::DbError 3061.
    QVariant stored(QStringView column) const;
    // A column as text (platform::textOf): Null and a missing row give the
    // empty text.
    QString text(QStringView column) const;

    QString name() const;    // CompanyName
    QString city() const;    // City
    QString fileTag() const; // ON4: the tag that names the company's shared files
    // The letterhead the printing screens write into C1 to C9 of Printing:
    // name, the two address lines, city, phone, mobile, e-mail, TIN and CST
    // number, each as text.
    QVariantList letterhead() const;
    // Column -> text of the columns the company information screen edits
    // (companyInfoColumns()); empty without a row.
    QMap<QString, QString> infoTexts() const;

private:
    platform::RecordSet m_row; // the first row, or none
};

// A column the company information screen edits: the box it sits in, the
// box's label, and whether the screen shows it (the others sit in boxes that
// are never shown, carried so a save keeps them).
struct CompanyInfoField
{
    const char *column;
    const char *control;
    const char *label;
    bool shown = false;
};
// Every one of them, in the order the screen makes their boxes: the shown
// ones (CompanyName first), then DealsIn, phone, ..., TDSCircle, Add1 to Add22.
const QList<CompanyInfoField> &companyInfoFields();
// Their columns, in that order.
const QStringList &companyInfoColumns();

// Writes the given columns (names from companyInfoColumns(), others are
// passed over) of the row CompanyRecord::read reads, as texts, in one
// statement. Throws platform::DbError; a table without a row is refused
// with "No current record." (3021) and nothing is written.
void writeCompanyInfo(const platform::Database &db, const QMap<QString, QString> &values);

} // namespace data
