#pragma once

#include <QString>
#include <QStringList>

namespace data {
class Session;
}

// The benches that time screens and runs on the company bench_scale filled
// and kept in its folder (/var/tmp/scale-1y, /var/tmp/scale-5y).
namespace bench {

// The value that follows `name` ("--dir") among the program's arguments, or
// the fallback.
QString argumentValue(const QStringList &args, const char *name, const QString &fallback);

// Makes dir the program folder and opens the company bench_scale recorded
// there into the session. False after saying why on stderr: a folder that
// bench_scale has not filled, or a company that does not open.
bool OpenKeptCompany(const QString &dir, data::Session &session);

// Brings the open company up to the program's definition (the indexes added
// since the fill, on stderr) and refreshes its statistics, as the program's
// start does. False after saying why on stderr.
bool UpdateKeptCompany(const data::Session &session);

} // namespace bench
