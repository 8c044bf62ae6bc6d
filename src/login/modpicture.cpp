/*
 * The label is touched only after the bytes have decoded, so each failing path returns with the
 * old picture still showing; a DbError from the read counts as no picture.
 */
#include "modpicture.h"

#include "platform/db/dberror.h"

#include <QLabel>
#include <QPixmap>

namespace modPicture {

bool LoadPictureFromField(QLabel *target, const platform::RecordSet &rs, const QString &field)
{
    QVariant value;
    try {
        value = rs.value(field);
    } catch (const platform::DbError &) {
        return false;
    }
    if (value.isNull() || !target)
        return false;
    QPixmap picture;
    if (!picture.loadFromData(value.toByteArray()))
        return false;
    target->setPixmap(picture);
    return true;
}

} // namespace modPicture
