#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QMap>
#include <QString>

// The company's own row: the single row of the company data file's Company
// table (name, address, contact and tax numbers, the TDS blocks). Readers
// take the first row; printing screens copy its header columns.
namespace settings {

// The columns the company information screen edits, in the order it writes
// them: CompanyName, DealsIn, Address, Address2, City, phone, Mobile, Email,
// Website, CSTNo, ITPAN, TINNo, TANNo, TDSCircle, Add1 to Add22.
const QStringList &companyInfoColumns();

// Column -> text of the first row (a Null gives the empty text). No row
// gives an empty map.
QMap<QString, QString> readCompanyInfo(const platform::Database &db);

// Writes the given columns of the first row as texts, in one statement.
// Throws platform::DbError; a table without a row is refused with "No
// current record." (3021) and nothing is written.
void saveCompanyInfo(const platform::Database &db, const QMap<QString, QString> &values);

} // namespace settings
