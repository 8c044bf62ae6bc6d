#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace testsupport {

// Every table, view and index as the file stores it ("type name: sql"),
// ordered by name: two equal lists mean the layout did not change.
QStringList catalogue(const platform::Database &db);

// "Name TYPE" of each column of a table, in stored order (TYPE as declared,
// without its collation).
QStringList columnLayout(const platform::Database &db, const QString &table);

} // namespace testsupport
