/*
 * Builds the picture list for the ribbon and the window icon from theme icons, with an icon of the
 * widget style where the theme lacks one. Both entry points settle the icon theme first, because
 * each lookup by name depends on it. The list starts as sixty plain file icons; the positions in
 * the table are then overwritten with pictures brought to one square size. The style comes from
 * QApplication, so the application object must exist before either is called.
 */
#include "imagelist.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace shell {

namespace {

struct Picture
{
    // Counts from 1 and must stay within 1 to 60: ImageList1 writes to element position - 1 of a
    // list of sixty.
    int position;
    const char *themeName;
    QStyle::StandardPixmap fallback;
};

// The positions the ribbon and the menu captions use, with the theme icon
// that shows the button's meaning best.
constexpr Picture Pictures[] = {
    {1, "contact-new", QStyle::SP_FileDialogNewFolder},
    {6, "document-new", QStyle::SP_FileIcon},
    {7, "x-office-address-book", QStyle::SP_FileDialogDetailedView},
    {8, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
    {11, "accessories-text-editor", QStyle::SP_FileDialogContentsView},
    {14, "mail-send", QStyle::SP_ArrowRight},
    {15, "x-office-document", QStyle::SP_FileDialogListView},
    {16, "contact-new", QStyle::SP_FileDialogNewFolder},
    {17, "address-book-new", QStyle::SP_DirHomeIcon},
    {18, "x-office-presentation", QStyle::SP_DialogApplyButton},
    {22, "system-users", QStyle::SP_DirHomeIcon},
    {30, "preferences-system", QStyle::SP_ComputerIcon},
    {31, "text-x-generic", QStyle::SP_FileDialogInfoView},
    {32, "x-office-spreadsheet-template", QStyle::SP_FileDialogDetailedView},
    {33, "document-print", QStyle::SP_DriveFDIcon},
    {36, "emblem-package", QStyle::SP_DialogSaveButton},
    {39, "mail-message-new", QStyle::SP_MessageBoxInformation},
    {40, "accessories-dictionary", QStyle::SP_FileDialogContentsView},
    {41, "user-home", QStyle::SP_DirHomeIcon},
    {42, "package-x-generic", QStyle::SP_DriveHDIcon},
    {43, "x-office-document-template", QStyle::SP_FileDialogListView},
    {45, "emblem-mail", QStyle::SP_ArrowLeft},
    {47, "folder-documents", QStyle::SP_DirOpenIcon},
    {52, "mail-send-receive", QStyle::SP_ArrowDown},
    {53, "folder-open", QStyle::SP_DirOpenIcon},
};

void useInstalledTheme()
{
    // Without a desktop (offscreen, a bare X server) Qt knows no theme;
    // the theme the install script brings serves then.
    if (QIcon::fallbackThemeName() != QLatin1String("Adwaita"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // An empty name or the bare base theme hicolor counts as no theme; a real desktop theme is
    // left in place.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// Theme icons come at different drawn sizes; one square size keeps the
// captions of a category on one line.
QIcon squared(const QIcon &icon)
{
    constexpr int Side = 32;
    const QPixmap drawn = icon.pixmap(Side, Side);
    // An icon that already fills the square is returned itself and keeps its other sizes; the
    // redrawn one below has a single size.
    if (drawn.size() == QSize(Side, Side))
        return icon;
    QPixmap square(Side, Side);
    // A new pixmap starts with undefined content, which would show in the margins the picture
    // leaves free.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    const QPixmap scaled = drawn.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the picture: one drawn at 24 by 12 is scaled to 32 by 16 and placed at (0, 8).
    painter.drawPixmap((Side - scaled.width()) / 2, (Side - scaled.height()) / 2, scaled);
    return QIcon(square);
}

} // namespace

QList<QIcon> ImageList1()
{
    useInstalledTheme();
    QStyle *style = QApplication::style();
    QList<QIcon> images(60, style->standardIcon(QStyle::SP_FileIcon));
    for (const Picture &picture : Pictures) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(picture.themeName));
        images[picture.position - 1] =
            squared(icon.isNull() ? style->standardIcon(picture.fallback) : icon);
    }
    return images;
}

QIcon ProgramIcon()
{
    useInstalledTheme();
    const QIcon icon = QIcon::fromTheme(QStringLiteral("x-office-address-book"));
    return icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon) : icon;
}

} // namespace shell
