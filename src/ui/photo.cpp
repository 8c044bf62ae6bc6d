#include "photo.h"

#include "data/dbmodule.h"
#include "platform/db/database.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace ui {

QString FarmerPhotoFile(const QString &stored)
{
    // A folder is no photo: it falls back like a missing file. So does a data
    // file the program has open, which is never read by its path.
    if (!stored.isEmpty() && QFileInfo(stored).isFile() && !platform::isLiveDataFile(stored))
        return stored;
    return dbModule::ProgramPath(QStringLiteral("HAPPY.jpg"));
}

std::optional<QString> ShowFarmerPhoto(QLabel *label, const QString &stored, QSize size)
{
    const QString file = FarmerPhotoFile(stored);
    QPixmap picture;
    if (!picture.load(file))
        return std::nullopt;
    label->setPixmap(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return file;
}

} // namespace ui
