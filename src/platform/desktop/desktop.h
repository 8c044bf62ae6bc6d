#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

namespace platform {

// Everything that asks the operator something or hands work to the desktop
// goes through here, so every screen can run headless in tests.

enum class MsgIcon
{
    None,
    Information,
    Warning,
    Critical,
    Question
};
enum class MsgButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore
};
enum class MsgAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
    Abort,
    Ignore
};

struct MessageBoxRequest
{
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // Index of the default button within the buttons (0 = first).
    int defaultButton = 0;
};

struct InputBoxRequest
{
    QString prompt;
    QString title;
    QString defaultText;
    bool password = false;
};

struct FileDialogRequest
{
    enum class Kind
    {
        Open,
        Save,
        Folder
    };
    Kind kind = Kind::Open;
    QString title;
    QString startPath;
    QString filter; // Qt filter text: "Workbooks (*.xlsx *.xls)"
};

class DesktopBackend
{
public:
    virtual ~DesktopBackend() = default;
    virtual MsgAnswer messageBox(const MessageBoxRequest &request) = 0;
    // An empty optional is Cancel.
    virtual std::optional<QString> inputBox(const InputBoxRequest &request) = 0;
    // An empty text is Cancel.
    virtual QString fileDialog(const FileDialogRequest &request) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder, bool minimized) = 0;
    // Says the text aloud and returns at once; a desktop without a speech
    // engine says nothing.
    virtual void speak(const QString &text) { Q_UNUSED(text) }
};

namespace desktop {

// The backend in use: the one a test installed, else the default one. The
// caller keeps ownership of what it installs; nullptr returns to the
// default. Throws std::logic_error when neither is installed.
DesktopBackend &backend();
void setBackend(DesktopBackend *backend);
// The program's own desktop (platform::QtDesktop, installed by main() at
// start), so the layers below the screens need no widgets.
void setDefaultBackend(DesktopBackend *backend);

// The title of boxes that give none of their own.
QString programTitle();

MsgAnswer message(const QString &text, const QString &title = programTitle(),
                  MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                  int defaultButton = 0);
bool askYesNo(const QString &text, const QString &title = programTitle(),
              MsgIcon icon = MsgIcon::Question);
std::optional<QString> input(const QString &prompt, const QString &title = programTitle(),
                             const QString &defaultText = {});
// The chosen file, or an empty text when cancelled. A data file this
// program has open (and, to be read, anything but a plain file) is refused
// with a box and gives the empty text too.
QString openFile(const QString &title, const QString &filter, const QString &startPath = {});
QString saveFile(const QString &title, const QString &filter, const QString &startPath = {});
QString chooseFolder(const QString &title, const QString &startPath = {});
bool openUrl(const QUrl &url);
// Opens a file in the program the desktop keeps for its kind (a workbook in
// the spreadsheet program); when none can be started, says so in a box
// (DocumentNotOpenedText with the file's path). False when it did not open.
bool openDocument(const QString &path);
// Opens a web address in the browser; when none can be started, says so in
// a box (LinkNotOpenedText). False when it did not open.
bool openLink(const QUrl &url);
inline constexpr auto DocumentNotOpenedText = "No program could be started to open this file:\n%1";
inline constexpr auto LinkNotOpenedText = "No web browser could be started to open the link.";
bool startProgram(const QString &program, const QStringList &arguments = {},
                  const QString &workingFolder = {}, bool minimized = false);
// Says the text aloud without waiting for the end; nothing for an empty text,
// and nothing (no box, no wait) where no speech engine is installed.
void speak(const QString &text);

// The three error boxes. Each shows prefix, number, a line break and the
// description, with an OK button.
// "Information Message No. : " (data layer and most screens)
void showInformationError(qint64 number, const QString &description,
                          const QString &title = programTitle());
// "Info No. : " (company list, login, company creation, year change); the
// title defaults to the same prefix and number.
void showInfoError(qint64 number, const QString &description, const QString &title = {});
// "Error No. : " with the closing sentence after two line breaks; some
// screens end that sentence with a blank, some without.
void showErrorNo(qint64 number, const QString &description, bool trailingBlank = true,
                 const QString &title = programTitle());

QString informationErrorText(qint64 number, const QString &description);
QString infoErrorText(qint64 number, const QString &description);
QString errorNoText(qint64 number, const QString &description, bool trailingBlank = true);

} // namespace desktop
} // namespace platform
