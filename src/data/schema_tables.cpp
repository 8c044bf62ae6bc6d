#include "schema.h"

namespace schema {
const QList<Table> &tables(DataFile) { static QList<Table> none; return none; }
} // namespace schema
