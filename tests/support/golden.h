#pragma once

#include <QString>

namespace testsupport {

// Compares a laid-out report's dump with the checked-in file `name` of
// `folder`, line by line, so a failure names the first line that differs.
// With ORVANTA_UPDATE_GOLDEN=1 set it rewrites the file from the dump instead
// (then read the diff before committing it).
void compareWithGolden(const QString &folder, const QString &name, const QString &dump);

} // namespace testsupport
