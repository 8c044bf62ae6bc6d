#pragma once

#include "widgetsfwd.h"

#include <QSize>
#include <QString>

#include <optional>

namespace ui {

// The picture file that stands for a farmer's stored photo path
// (Account.OM1): the path itself when it names a file other than a data file
// the program has open, else HAPPY.jpg of the program folder, whether that
// file is there or not.
QString FarmerPhotoFile(const QString &stored);

// Shows the picture of a farmer's stored photo path (FarmerPhotoFile) on
// label, scaled to fit size with its shape kept. Returns the file shown; no
// value, and the label as it was, when that file is missing or no picture.
std::optional<QString> ShowFarmerPhoto(QLabel *label, const QString &stored, QSize size);

} // namespace ui
