/*
 * Shows the requests of the desktop layer in Qt's modal dialogs and passes links and programs on
 * to the system. A dialog call returns once the operator has answered, so the caller simply waits
 * for the result. For a message box the request's enums are translated into Qt's buttons and icon
 * on the way in, and the pressed button is translated back on the way out. The speech engine is
 * the one thing kept between calls. The dialogs are widgets, so these calls belong on the
 * application's main thread.
 */
#include "qtdesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTextToSpeech>

#include <utility>

namespace platform {

namespace {

// Asked anew for each dialog, so a box raised from another dialog lies over that one. Null when no
// window of the program is active; the box then stands without a parent.
QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// Room in a title bar beside its text: the window's icon and its buttons.
constexpr int TitleBarRoom = 160;

// A short text ("3 Entries Deleted ") makes a narrow box, whose title bar
// then shows no more of the title than its first letter: the box is made at
// least as wide as its title needs.
void fitTitle(QMessageBox &box)
{
    // The grid is an inner detail of QMessageBox; should the layout be of another kind, the box
    // just keeps its own width.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int width = metrics.horizontalAdvance(box.windowTitle()) + TitleBarRoom;
    // An empty row of no height below the others, across all columns, whose width the layout must
    // honour; the box takes its size from its layout. A title 240 pixels wide asks for 240 + 160 =
    // 400.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The order is a contract: defaultButton of the request is an index into this list, so 1 in
// YesNoCancel means No. Where the buttons stand on the screen is up to Qt.
QList<QMessageBox::StandardButton> buttonsOf(MsgButtons buttons)
{
    using B = QMessageBox::StandardButton;
    switch (buttons) {
    case MsgButtons::Ok:
        return {B::Ok};
    case MsgButtons::OkCancel:
        return {B::Ok, B::Cancel};
    case MsgButtons::YesNo:
        return {B::Yes, B::No};
    case MsgButtons::YesNoCancel:
        return {B::Yes, B::No, B::Cancel};
    case MsgButtons::RetryCancel:
        return {B::Retry, B::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {B::Abort, B::Retry, B::Ignore};
    }
    return {B::Ok};
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    static constexpr std::pair<MsgIcon, QMessageBox::Icon> icons[] = {
        {MsgIcon::Information, QMessageBox::Information},
        {MsgIcon::Warning, QMessageBox::Warning},
        {MsgIcon::Critical, QMessageBox::Critical},
        {MsgIcon::Question, QMessageBox::Question},
    };
    for (const auto &[ours, shown] : icons) {
        if (ours == icon)
            return shown;
    }
    // MsgIcon::None has no pair in the table and ends here.
    return QMessageBox::NoIcon;
}

// The button pressed; closing the box counts as Cancel.
MsgAnswer answerOf(int button)
{
    static constexpr std::pair<int, MsgAnswer> answers[] = {
        {QMessageBox::Ok, MsgAnswer::Ok},       {QMessageBox::Yes, MsgAnswer::Yes},
        {QMessageBox::No, MsgAnswer::No},       {QMessageBox::Retry, MsgAnswer::Retry},
        {QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Ignore, MsgAnswer::Ignore},
    };
    for (const auto &[pressed, answer] : answers) {
        if (pressed == button)
            return answer;
    }
    // The Cancel button has no pair either: it comes here with every other code not listed.
    return MsgAnswer::Cancel;
}

} // namespace

MsgAnswer QtDesktop::messageBox(const MessageBoxRequest &request)
{
    QMessageBox box(dialogParent());
    box.setText(request.text);
    box.setWindowTitle(request.title);
    box.setIcon(iconOf(request.icon));
    const auto buttons = buttonsOf(request.buttons);
    for (auto b : buttons)
        box.addButton(b);
    // An index outside the list is ignored and Qt picks the default: with OkCancel, 1 makes Cancel
    // the default and 2 changes nothing.
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size())
        box.setDefaultButton(buttons.at(request.defaultButton));
    // Comes after the title, icon and buttons, because it measures the title and adds its row
    // below those already there.
    fitTitle(box);
    return answerOf(box.exec());
}

std::optional<QString> QtDesktop::inputBox(const InputBoxRequest &request)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        dialogParent(), request.title, request.prompt,
        request.password ? QLineEdit::Password : QLineEdit::Normal, request.defaultText, &ok);
    // The flag tells a cancel from an empty entry: OK on an empty line gives an empty text, not
    // nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDesktop::fileDialog(const FileDialogRequest &request)
{
    switch (request.kind) {
    case FileDialogRequest::Kind::Open:
        return QFileDialog::getOpenFileName(dialogParent(), request.title, request.startPath,
                                            request.filter);
    case FileDialogRequest::Kind::Save:
        return QFileDialog::getSaveFileName(dialogParent(), request.title, request.startPath,
                                            request.filter);
    case FileDialogRequest::Kind::Folder:
        return QFileDialog::getExistingDirectory(dialogParent(), request.title, request.startPath);
    }
    return {};
}

bool QtDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool QtDesktop::startProgram(const QString &program, const QStringList &arguments,
                             const QString &workingFolder, bool minimized)
{
    Q_UNUSED(minimized);
    // True means that the program was started, not that it did its work; it runs detached and may
    // outlive this one.
    return QProcess::startDetached(program, arguments, workingFolder);
}

void QtDesktop::speak(const QString &text)
{
    // The name is spoken as a courtesy: no engine, an engine in error or a
    // missing voice never stops or delays the work that asked for it.
    if (!m_speechTried) {
        // Set whatever the outcome, so the engines are looked up once and later texts do not
        // repeat a search that found none.
        m_speechTried = true;
        if (qApp && !QTextToSpeech::availableEngines().isEmpty())
            m_speech = new QTextToSpeech(qApp);
    }
    // The QPointer turns null by itself when the application deletes the engine, so a text that
    // comes later is dropped here.
    if (!m_speech || m_speech->state() == QTextToSpeech::Error)
        return;
    m_speech->say(text);
}

} // namespace platform
