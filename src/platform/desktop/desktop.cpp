/*
 * Lets code ask the operator something or start something on the desktop without touching a
 * widget: the functions pack their arguments into a request and hand it to the backend in use. Two
 * unowned pointers hold that choice and are read again at each call, so a backend has to be set
 * before the first box. A file choice takes a detour through a check that can turn the chosen path
 * into an empty one after showing a box. The numbered error texts are built apart from their
 * boxes, so the wording can be had without showing anything.
 */
#include "desktop.h"

#include "platform/db/database.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace platform::desktop {

namespace {
DesktopBackend *g_backend = nullptr;
DesktopBackend *g_default = nullptr;
} // namespace

DesktopBackend &backend()
{
    if (g_backend)
        return *g_backend;
    // The result is a reference, so callers have no null to test; with neither pointer set, the
    // call throws instead.
    if (!g_default)
        throw std::logic_error("No desktop backend is installed.");
    return *g_default;
}

void setBackend(DesktopBackend *b)
{
    g_backend = b;
}

void setDefaultBackend(DesktopBackend *b)
{
    g_default = b;
}

QString programTitle()
{
    return QStringLiteral("Orvanta");
}

MsgAnswer message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                  int defaultButton)
{
    return backend().messageBox({text, title, icon, buttons, defaultButton});
}

bool askYesNo(const QString &text, const QString &title, MsgIcon icon)
{
    // Only Yes gives true; No and any other answer of the backend count as a refusal.
    return message(text, title, icon, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::optional<QString> input(const QString &prompt, const QString &title,
                             const QString &defaultText)
{
    return backend().inputBox({prompt, title, defaultText, false});
}

namespace {

// Every file chosen to be read or written passes here before anything opens
// it. A data file this program has open is never opened by its path: closing
// that descriptor would drop the engine's locks on it. A pipe or a device
// would be read for ever. Either is refused like a cancelled choice.
QString chosenFile(FileDialogRequest::Kind kind, const QString &title, const QString &filter,
                   const QString &startPath)
{
    const QString path = backend().fileDialog({kind, title, startPath, filter});
    // A cancel ends here, before the checks: there is no file to test, and no box should follow.
    if (path.isEmpty())
        return path;
    const QFileInfo file(path);
    QString refusal;
    // The open data file is tested for both kinds, the plain file only for Open. A name that does
    // not exist passes, and the caller meets the missing file when opening it; /dev/zero exists
    // but is no plain file, so it is refused.
    if (platform::isLiveDataFile(path))
        refusal = QStringLiteral("%1 is a data file the program has open: it cannot be chosen "
                                 "here.");
    else if (kind == FileDialogRequest::Kind::Open && file.exists() && !file.isFile())
        refusal = QStringLiteral("%1 is not a plain file: it cannot be chosen here.");
    if (refusal.isEmpty())
        return path;
    // The default title of message() applies only when the argument is left out, so an empty title
    // handed down by the caller is replaced here.
    message(refusal.arg(QDir::toNativeSeparators(path)), title.isEmpty() ? programTitle() : title,
            MsgIcon::Information);
    return {};
}

} // namespace

QString openFile(const QString &title, const QString &filter, const QString &startPath)
{
    return chosenFile(FileDialogRequest::Kind::Open, title, filter, startPath);
}

QString saveFile(const QString &title, const QString &filter, const QString &startPath)
{
    return chosenFile(FileDialogRequest::Kind::Save, title, filter, startPath);
}

QString chooseFolder(const QString &title, const QString &startPath)
{
    // A folder goes to the backend directly, without the checks of chosenFile().
    return backend().fileDialog({FileDialogRequest::Kind::Folder, title, startPath, {}});
}

bool openUrl(const QUrl &url)
{
    return backend().openUrl(url);
}

bool openDocument(const QString &path)
{
    // fromLocalFile() takes the path literally, so a # in a file name stays part of the name and
    // does not start a URL fragment.
    if (openUrl(QUrl::fromLocalFile(path)))
        return true;
    message(QString::fromLatin1(DocumentNotOpenedText).arg(QDir::toNativeSeparators(path)));
    return false;
}

bool openLink(const QUrl &url)
{
    if (openUrl(url))
        return true;
    message(QLatin1String(LinkNotOpenedText));
    return false;
}

bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingFolder, bool minimized)
{
    return backend().startProgram(program, arguments, workingFolder, minimized);
}

void speak(const QString &text)
{
    // Trimming serves the test only: blanks alone are dropped, other text is passed on with its
    // blanks.
    if (!text.trimmed().isEmpty())
        backend().speak(text);
}

QString informationErrorText(qint64 number, const QString &description)
{
    return QStringLiteral("Information Message No. : ") + QString::number(number) +
           QLatin1Char('\n') + description;
}

QString infoErrorText(qint64 number, const QString &description)
{
    return QStringLiteral("Info No. : ") + QString::number(number) + QLatin1Char('\n') +
           description;
}

QString errorNoText(qint64 number, const QString &description, bool trailingBlank)
{
    QString text =
        QStringLiteral("Error No. : ") + QString::number(number) + QLatin1Char('\n') + description +
        QStringLiteral("\n\n") +
        QStringLiteral("If you continuously experience such errors then please contact your "
                       "Program vendor.");
    if (trailingBlank)
        text += QLatin1Char(' ');
    return text;
}

void showInformationError(qint64 number, const QString &description, const QString &title)
{
    message(informationErrorText(number, description), title, MsgIcon::None, MsgButtons::Ok);
}

void showInfoError(qint64 number, const QString &description, const QString &title)
{
    // A title left out is a null text and gives, for number 7, "Info No. : 7"; an explicit "" is
    // empty but not null, and is kept.
    const QString boxTitle =
        title.isNull() ? QStringLiteral("Info No. : ") + QString::number(number) : title;
    message(infoErrorText(number, description), boxTitle, MsgIcon::None, MsgButtons::Ok);
}

void showErrorNo(qint64 number, const QString &description, bool trailingBlank,
                 const QString &title)
{
    message(errorNoText(number, description, trailingBlank), title, MsgIcon::Critical,
            MsgButtons::Ok);
}

} // namespace platform::desktop
