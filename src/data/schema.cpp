#include "schema.h"

// placeholder: replaced by the full schema definition
namespace schema {

QString Column::declaration() const { return {}; }
const Column *Table::column(QStringView) const { return nullptr; }
const QList<Index> &indexes(DataFile) { static QList<Index> none; return none; }
const Table *table(DataFile, QStringView) { return nullptr; }
QString createTableSql(const Table &) { return {}; }
QString createIndexSql(const Index &) { return {}; }
QString addColumnSql(const QString &, const Column &) { return {}; }
void createSchema(const platform::Database &, DataFile) {}
void insertFixedRows(const platform::Database &, DataFile) {}
void createFile(const QString &, DataFile) {}
EnsureResult ensureSchema(const platform::Database &, DataFile) { return {}; }

} // namespace schema
