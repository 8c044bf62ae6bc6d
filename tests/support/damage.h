#pragma once

#include <QByteArray>
#include <QString>

// Damage done to a closed data file, as a disk, a kill or a stray program
// leaves it:
//   "page"   the first byte of the Company table's page overwritten
//   "cut"    the last page cut in half
//   "header" the first 100 bytes zeroed
//   "text"   a text file in its place
//   "empty"  no bytes at all
//   "index"  an index that disagrees with its table (the quick check passes)
//   "year"   the FinancialYear table dropped
//   "start date"  FinancialYear's StartDate column dropped
namespace testsupport {

void damageFile(const QString &path, const QString &damage);
// The rows of a data-driven test over every kind of damage: column "damage".
void addDamageRows();
QByteArray fileBytes(const QString &path);

} // namespace testsupport
