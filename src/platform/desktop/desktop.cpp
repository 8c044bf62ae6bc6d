#include "desktop.h"

#include <QDir>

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
    return message(text, title, icon, MsgButtons::YesNo) == MsgAnswer::Yes;
}

std::optional<QString> input(const QString &prompt, const QString &title,
                             const QString &defaultText)
{
    return backend().inputBox({prompt, title, defaultText, false});
}

QString openFile(const QString &title, const QString &filter, const QString &startPath)
{
    return backend().fileDialog({FileDialogRequest::Kind::Open, title, startPath, filter});
}

QString saveFile(const QString &title, const QString &filter, const QString &startPath)
{
    return backend().fileDialog({FileDialogRequest::Kind::Save, title, startPath, filter});
}

QString chooseFolder(const QString &title, const QString &startPath)
{
    return backend().fileDialog({FileDialogRequest::Kind::Folder, title, startPath, {}});
}

bool openUrl(const QUrl &url)
{
    return backend().openUrl(url);
}

bool openDocument(const QString &path)
{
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
