#pragma once

#include "platform/report/report.h"

#include <QVariantMap>

namespace reportfixtures {

// The columns of the Printing table, spelt as the table spells them.
QStringList printingColumns();

// A Printing table with one row per map; keys match the columns without
// regard to letter case, the other columns are Null.
platform::report::Table printing(const QList<QVariantMap> &rows);

// A design of one detail band from a JSON text of its items.
platform::report::Design detailDesign(const QByteArray &items, const QByteArray &page = {});

// The lines of a dump that contain `needle`.
QStringList linesWith(const QString &dump, const QString &needle);

// The texts of page `page` (1-based), in order of placement.
QStringList texts(const platform::report::Document &document, int page);

} // namespace reportfixtures
