#pragma once

#include "platform/db/filecopy.h"

#include <QString>

// The check a company data file passes before it is worked on: when it is
// opened, and before any work that rewrites it (the change of year, the
// null repairs, the compaction). A file that fails it is not written to.
namespace data {

// Is the company data file at path whole and sound: whole pages, the
// engine's full integrity check passed (an index that disagrees with its
// table included), and the tables every company file holds
// (schema::holdsCompanyEssentials)? Reads the file through the engine only,
// so it may be open in this or another program; writes nothing. False when
// it does not open as a database.
bool CompanyFileSound(const QString &path, const platform::Progress &progress = {});

// Does the file open read-only as a database holding the tables every
// company file holds (schema::holdsCompanyEssentials)? Writes nothing; false
// when it does not open.
bool HoldsCompanyEssentials(const QString &path);

// Work that rewrites a company file calls this first: a damaged file throws
// DamagedCompany() (the opening's message). A file that cannot be opened for
// another reason (not there, no permission) passes, so that the work's own
// opening reports why. Throws nothing else. The progress follows the check.
void RefuseDamagedCompanyFile(const QString &path, const platform::Progress &progress = {});

} // namespace data
