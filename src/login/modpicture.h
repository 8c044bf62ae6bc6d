#pragma once

#include "platform/db/recordset.h"
#include "ui/widgetsfwd.h"

#include <QString>

// Pictures kept as the bytes of a picture file in a database field.
namespace modPicture {

// Decodes the field of the record set's current row in memory and shows it in
// target. False (and the target's picture as it was) for a Null field, bytes
// that are no picture or a field the row does not have.
bool LoadPictureFromField(QLabel *target, const platform::RecordSet &rs, const QString &field);

} // namespace modPicture
