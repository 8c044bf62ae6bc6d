/*
 * Lists the SMS templates of the screens and lets the operator edit, copy, delete and enable them,
 * and set the parts of the gateway request. Opening a row of LV1 copies it into the editor, whose
 * hidden boxes txtMessageID and txtMessageType carry the id and key to the save and delete
 * handlers. Every change to a template ends in LoadTemplateList, which rebuilds the list from the
 * company database and hides the editor. While it fills the list, m_filling keeps LV1_ItemCheck
 * from taking the new check boxes for clicks. The gateway parts are read once at load and written
 * only by cmdOK1_Click.
 */
#include "frmsmstemplate.h"

#include "data/smstemplates.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/layouting.h"
#include "ui/liststripes.h"
#include "ui/screens.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

// The positions must match the header labels in templateList and the order of the texts in
// AddTemplateRows, since the handlers read key, text and id back from the row by these numbers.
enum Column
{
    KeyColumn = 0, // also carries the enabled box
    TextColumn = 1,
    IdColumn = 2,
};

// The example of the help panel, with a gateway host that exists nowhere.
constexpr auto ExamplePart1 =
    "http://sms.example.com/api/pushsms.php?usr=USERNAME&pwd=PASSWORD&sndr=MYHOTEL&Mobile=";
constexpr auto ExamplePart2 = "&Message=";
constexpr auto ExamplePart3 = "&type=4";
constexpr auto ExampleNumbers = "98765xxxx,89745xxxx";
constexpr auto ExampleMessage = "Your milk entry is saved";

// Boxes of this window carry the window's caption as their title, and the
// window has none.
void info(const QString &text)
{
    desktop::message(text, QString(""), MsgIcon::Information);
}

QToolButton *closeMark(QWidget *parent, const char *name)
{
    auto *mark = new QToolButton(parent);
    mark->setObjectName(QLatin1String(name));
    mark->setText(QStringLiteral("X"));
    // A tool button takes focus only by Tab by default; this lets a click focus it as well.
    mark->setFocusPolicy(Qt::StrongFocus);
    return mark;
}

ui::Row headingRow(QLabel *heading, QToolButton *mark)
{
    return ui::Row{ui::Grow{heading}, mark};
}

// The list of the templates: each screen's key (with its enabled box), the
// text and the id.
QTreeWidget *templateList(QWidget *parent)
{
    auto *list = ui::make<QTreeWidget>(parent, "LV1");
    list->setRootIsDecorated(false);
    list->setHeaderLabels(
        {QStringLiteral("Send SMS On"), QStringLiteral("SMS Template"), QStringLiteral("ID")});
    // On by default in a tree's header; left on, it would widen the short id column instead of
    // leaving the spare width to the template text.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(IdColumn, QHeaderView::ResizeToContents);
    list->setMinimumSize(520, 300);
    return list;
}

// How the three parts of a gateway request are told apart, on an example.
QString helpText()
{
    // Joined from the same constants that are shown one by one below, so the whole request and its
    // three parts cannot drift apart.
    const QString whole = QLatin1String(ExamplePart1) + QLatin1String(ExampleNumbers) +
                          QLatin1String(ExamplePart2) + QLatin1String(ExampleMessage) +
                          QLatin1String(ExamplePart3);
    const QStringList lines = {
        QStringLiteral("SMS API is the Http Command that you will get from your Bulk SMS Service "
                       "Provider. Using SMS API you can send SMS to your Visitors. You need SMS "
                       "Pack and Working Internet Connection in order to Send SMS Successfully."),
        QString(),
        QStringLiteral("Suppose you are got the following API From your Bulk SMS Provider"),
        whole,
        QString(),
        QStringLiteral("How to Decide Part 1, Part 2  & Part 3"),
        QStringLiteral("Part 1 = Part of SMS API from its beginning up to the Mobile No., "
                       "including the \"=\" sign"),
        QStringLiteral("Example of Part 1"),
        QLatin1String(ExamplePart1),
        QString(),
        QStringLiteral("Part 2 = Part of SMS API After Entering Mobile No.'s to Message is Part 2"),
        QLatin1String(ExamplePart2),
        QString(),
        QStringLiteral("Part 3 is Optional. if there is some Part of API after entering the whole "
                       "Message then you need to define it here"),
        QLatin1String(ExamplePart3)};
    return lines.join(QLatin1Char('\n'));
}

} // namespace

frmSMSTemplate::frmSMSTemplate(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmSMSTemplate, QStringLiteral("SMS Template"), ui::ErrorBox::Description,
                 parent),
      m_session(session)
{
    buildForm();
    // Runs after buildForm because loading fills LV1 and the gateway boxes, which are null until
    // then.
    trapped([this] { Form_Load(); });
}

void frmSMSTemplate::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("SMS Template"), 1.4, "lblTitle");
    cmdSMSAPI = ui::NamedButton(this, "cmdSMSAPI", QStringLiteral("Configure SMS API"));
    auto *cmdSMSLog = ui::NamedButton(this, "cmdSMSLog", QStringLiteral("View SMS Log"));
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));

    auto *fraDefault = new QGroupBox(QStringLiteral("Default Settings"), this);
    LV1 = templateList(fraDefault);
    ui::Column{ui::Grow{LV1},
               new QLabel(QStringLiteral("Double Click to Edit Any SMS Template"), fraDefault)}
        .attachTo(fraDefault);

    auto *body = new QHBoxLayout;
    body->addWidget(fraDefault, 3);
    body->addLayout(ui::Column{buildEditor(), buildGateway(), buildHelp(), ui::Stretch{}}.layout(),
                    2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ui::Row{ui::Grow{title}, cmdSMSAPI, cmdSMSLog, cmdClose}.layout());
    layout->addLayout(body, 1);

    ui::ConnectHandlers(this);
    // itemChanged fires for changes made by code as well as by the operator, so the handler relies
    // on m_filling to tell them apart.
    connect(LV1, &QTreeWidget::itemChanged, this, &frmSMSTemplate::LV1_ItemCheck);

    setCancelButton(cmdClose);
    // What Enter does on these two lists is decided in previewKey.
    setActsOnEnter(LV1);
    setActsOnEnter(LV2);
    setFirstBox(LV1);
}

QGroupBox *frmSMSTemplate::buildEditor()
{
    fraMessage = ui::make<QGroupBox>(this, "fraMessage");
    lblMessageType = ui::make<QLabel>(fraMessage, "lblMessageType");
    auto *cmdCloseMessage = closeMark(fraMessage, "cmdCloseMessage");
    txtMessage = ui::make<QPlainTextEdit>(fraMessage, "txtMessage");
    txtMessage->setFixedHeight(80);
    LV2 = ui::make<QListWidget>(fraMessage, "LV2");
    LV2->setFixedHeight(130);
    chkSetDefault = ui::make<QCheckBox>(fraMessage, "chkSetDefault",
                                        QStringLiteral("Send This Message By Default"));
    lblLength = ui::make<QLabel>(fraMessage, "lblLength", QStringLiteral("0"));
    lblSMS = ui::make<QLabel>(fraMessage, "lblSMS", QStringLiteral("0"));
    auto *cmdOK = ui::NamedButton(fraMessage, "cmdOK", QStringLiteral("&OK"));
    cmdSaveNew = ui::NamedButton(fraMessage, "cmdSaveNew", QStringLiteral("&Make a Copy"));
    cmdDelete = ui::NamedButton(fraMessage, "cmdDelete", QStringLiteral("&Delete"));
    // This hidden box and the next hold the edited template's id and screen key. An empty id
    // stands for a template not stored yet.
    txtMessageID = ui::make<QLineEdit>(fraMessage, "txtMessageID");
    txtMessageID->setVisible(false);
    txtMessageType = ui::make<QLineEdit>(fraMessage, "txtMessageType");
    txtMessageType->setVisible(false);
    const auto label = [this](const char *text) {
        return new QLabel(QLatin1String(text), fraMessage);
    };
    ui::Column{
        headingRow(lblMessageType, cmdCloseMessage),
        label("Edit SMS"),
        txtMessage,
        label("Choose Dynamic Field"),
        LV2,
        chkSetDefault,
        ui::Row{label("Appx. Characters"), lblLength, ui::Space{16}, label("Appx No. of SMS"),
                lblSMS, ui::Stretch{}},
        ui::Row{cmdOK, cmdSaveNew, cmdDelete},
    }
        .attachTo(fraMessage);
    // Stays hidden until LV1_DblClick has filled it from a row.
    fraMessage->setVisible(false);
    return fraMessage;
}

QGroupBox *frmSMSTemplate::buildGateway()
{
    fraSMSAPI = ui::make<QGroupBox>(this, "fraSMSAPI", QStringLiteral("SMS API"));
    auto *cmdCloseAPI = closeMark(fraSMSAPI, "cmdCloseAPI");
    txtPart1 = ui::make<QLineEdit>(fraSMSAPI, "txtPart1");
    txtPart2 = ui::make<QLineEdit>(fraSMSAPI, "txtPart2");
    txtPart3 = ui::make<QLineEdit>(fraSMSAPI, "txtPart3");
    auto *cmdOK1 = ui::NamedButton(fraSMSAPI, "cmdOK1", QStringLiteral("&OK"));
    lblhelp = ui::NamedButton(fraSMSAPI, "lblhelp", QStringLiteral("How to Configure SMS API"));
    lblhelp->setFlat(true);

    auto *parts = new QFormLayout;
    parts->addRow(QStringLiteral("Part 1"), txtPart1);
    parts->addRow(QStringLiteral("Part 2"), txtPart2);
    parts->addRow(QStringLiteral("Part 3"), txtPart3);
    ui::Column{
        headingRow(new QLabel(QStringLiteral("Integrate Your SMS API in This Software"), fraSMSAPI),
                   cmdCloseAPI),
        parts,
        ui::Row{lblhelp, ui::Stretch{}, cmdOK1},
    }
        .attachTo(fraSMSAPI);
    fraSMSAPI->setVisible(false);
    return fraSMSAPI;
}

QGroupBox *frmSMSTemplate::buildHelp()
{
    fraHelp = ui::make<QGroupBox>(this, "fraHelp");
    cmdCloseHelp = closeMark(fraHelp, "cmdCloseHelp");
    // A read-only text scrolls within its panel and takes no place in the
    // focus order.
    auto *text = ui::make<QPlainTextEdit>(fraHelp, "txtHelp", helpText());
    text->setReadOnly(true);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setFixedHeight(320);
    ui::Column{
        headingRow(new QLabel(QStringLiteral("Help :  How to Configure SMS API"), fraHelp),
                   cmdCloseHelp),
        text,
    }
        .attachTo(fraHelp);
    fraHelp->setVisible(false);
    return fraHelp;
}

// Gives Enter its own meaning in three widgets and returns true when it has used the key up; any
// other key or widget gets false. Key_Return is the main key and Key_Enter the keypad's, so both
// are tested.
bool frmSMSTemplate::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (target == LV1 && enter) {
        LV1_DblClick();
        return true;
    }
    if (target == LV2 && enter) {
        LV2_DblClick();
        return true;
    }
    // Line breaks are written as the {<Enter>} field; Enter moves on here too.
    if (target == txtMessage && enter) {
        ui::moveFocus(this, target, ui::Move::NextBox);
        return true;
    }
    return false;
}

void frmSMSTemplate::Form_Load()
{
    // The row lines are drawn by a delegate that needs a row to be set up.
    new QTreeWidgetItem(LV1);
    modVoucherModify::StripeListView(LV1, false);
    // Removes the temporary row again before the real ones are read; it would otherwise stay in
    // the list if the company cannot be opened.
    LV1->clear();
    ClearTextBoxes();
    if (!m_session.openCompany())
        return; // the opener has shown its box
    LoadTemplateList();
    LoadGatewayParts();
}

// Empties the editor's boxes. The gateway boxes keep what was read, so the
// gateway panel never offers (and OK never saves) emptied parts.
void frmSMSTemplate::ClearTextBoxes()
{
    // With the id emptied, messageId() gives 0, so a stale id cannot direct a later save at an old
    // template.
    txtMessage->clear();
    txtMessageID->clear();
    txtMessageType->clear();
}

// Rebuilds LV1 from the database and closes the editor, dropping any text not saved. Callers rely
// on both effects: cmdCloseMessage_Click has no other step that hides the editor. It lets
// exceptions through, so the handlers call it inside trapped().
void frmSMSTemplate::LoadTemplateList()
{
    fraMessage->setVisible(false);
    // The selection is kept by position, not by id. If the last of 8 rows (index 7) was current
    // and one has been deleted, min(7, 6) below selects index 6, the new last row.
    const int current = LV1->currentIndex().isValid() ? LV1->currentIndex().row() : 0;
    m_filling = true;
    LV1->clear();
    try {
        for (const QString &key : smstemplates::ScreenKeys())
            AddTemplateRows(key);
    } catch (...) {
        // Must be reset on this path too; left true, it would make LV1_ItemCheck ignore the
        // operator's clicks from then on.
        m_filling = false;
        throw;
    }
    m_filling = false;
    if (LV1->topLevelItemCount() > 0)
        LV1->setCurrentItem(LV1->topLevelItem(std::min(current, LV1->topLevelItemCount() - 1)));
}

// Adds one row per stored template, so a key with several templates appears several times. A key
// without one still gets a row, with empty text and id, because that row is the way to create its
// first template.
void frmSMSTemplate::AddTemplateRows(const QString &key)
{
    const QList<smstemplates::Template> list = smstemplates::TemplatesOf(m_session.company(), key);
    if (list.isEmpty()) {
        auto *row = new QTreeWidgetItem(LV1, {key, QString(), QString()});
        // A tree item shows a check box only once a check state has been set, so the unchecked
        // state is set explicitly.
        row->setCheckState(KeyColumn, Qt::Unchecked);
        return;
    }
    for (const smstemplates::Template &t : list) {
        auto *row = new QTreeWidgetItem(LV1, {key, t.text, QString::number(t.id)});
        row->setCheckState(KeyColumn, t.enabled ? Qt::Checked : Qt::Unchecked);
    }
}

// Fills the editor from the current row alone, without reading the database; the row is as fresh
// as the last LoadTemplateList.
void frmSMSTemplate::LV1_DblClick()
{
    QTreeWidgetItem *row = LV1->currentItem();
    if (!row)
        return;
    const QString key = row->text(KeyColumn);
    lblMessageType->setText(QStringLiteral("Set SMS Template For ") + key);
    txtMessageType->setText(key);
    txtMessage->setPlainText(row->text(TextColumn));
    txtMessageID->setText(row->text(IdColumn));
    chkSetDefault->setChecked(row->checkState(KeyColumn) == Qt::Checked);
    // Needs txtMessageType to be set already, because it takes the screen key from there.
    LoadFieldList();
    // A row without an id has nothing to copy, delete or enable, so those controls are hidden and
    // OK alone remains to create the template.
    const bool stored = messageId() != 0;
    cmdSaveNew->setVisible(stored);
    cmdDelete->setVisible(stored);
    chkSetDefault->setVisible(stored);
    fraMessage->setVisible(true);
    txtMessage->setFocus();
    txtMessage->moveCursor(QTextCursor::End);
}

// Stores a click on a row's enabled box and then reloads the list, whether or not there was
// anything to store. On a row without a template the empty id reads as 0, nothing is written, and
// the reload puts the box back to unchecked. The reload also hides the editor if it is open.
void frmSMSTemplate::LV1_ItemCheck(QTreeWidgetItem *item)
{
    if (m_filling || !item)
        return;
    const qint64 id = item->text(IdColumn).toLongLong();
    const bool enabled = item->checkState(KeyColumn) == Qt::Checked;
    trapped([&] {
        if (id != 0)
            smstemplates::SetEnabled(m_session.company(), id, enabled);
    });
    // The list is rebuilt once the view has finished with the item it
    // reports.
    QMetaObject::invokeMethod(
        this, [this] { trapped([this] { LoadTemplateList(); }); }, Qt::QueuedConnection);
}

void frmSMSTemplate::LoadFieldList()
{
    LV2->clear();
    LV2->addItems(smstemplates::FieldsOf(txtMessageType->text()));
    // Makes the first field current, so that Enter works on the list without choosing a row first.
    if (LV2->count() > 0)
        LV2->setCurrentRow(0);
}

void frmSMSTemplate::LV2_DblClick()
{
    QListWidgetItem *field = LV2->currentItem();
    if (!field)
        return;
    // A cursor of its own, always moved to the end: the field is appended wherever the operator's
    // caret stands in the text.
    QTextCursor end(txtMessage->document());
    end.movePosition(QTextCursor::End);
    end.insertText(smstemplates::FieldToken(field->text()));
}

// Counts the template as written, with field tokens at their own length and not that of the values
// they will be replaced by, so both figures are approximate. The length is in UTF-16 units: a
// character such as an emoji outside the basic plane counts as 2.
void frmSMSTemplate::txtMessage_Change()
{
    const qsizetype length = txtMessage->toPlainText().size();
    lblLength->setText(QString::number(length));
    lblSMS->setText(QString::number(smstemplates::MessageCount(length)));
}

// Gives 0 for an empty box or one that holds no number. The rest of the class takes 0 as "not
// stored yet": saveTemplate then adds a template and cmdDelete_Click does nothing.
qint64 frmSMSTemplate::messageId() const
{
    bool ok = false;
    const qint64 id = txtMessageID->text().trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// Saves the editor's text as the template of its id (a new one for id 0);
// on a failure nothing is written and the editor stays as it was.
void frmSMSTemplate::saveTemplate(qint64 id)
{
    const bool added = id == 0;
    trapped([&] {
        // The steps below run only if this returns. The boxes are therefore cleared after the
        // save, never before it, and the success message cannot appear for a save that threw.
        const qint64 saved =
            smstemplates::SaveTemplate(m_session.company(), id, txtMessageType->text(),
                                       txtMessage->toPlainText(), chkSetDefault->isChecked());
        txtMessageID->setText(QString::number(saved));
        info(added ? QStringLiteral("SMS Template has been saved.")
                   : QStringLiteral("SMS Template updated successfully"));
        ClearTextBoxes();
        LoadTemplateList();
        LV1->setFocus();
    });
}

// Updates the opened template, or adds one when the row had none, since messageId() is then 0.
void frmSMSTemplate::cmdOK_Click()
{
    saveTemplate(messageId());
}

// Passing 0 adds a new template even though txtMessageID holds an id. The copy takes the text as
// it now stands in the editor, edits included, while the opened template keeps its stored text.
void frmSMSTemplate::cmdSaveNew_Click()
{
    saveTemplate(0);
}

void frmSMSTemplate::cmdDelete_Click()
{
    // Read before the question is asked, so the template deleted is the one that was open when the
    // button was pressed.
    const qint64 id = messageId();
    if (id == 0)
        return;
    const QString key = txtMessageType->text();
    // Quotes the text in the editor, which may already differ from the stored one; the delete
    // itself goes by the id alone.
    const QString question = QStringLiteral("Are you sure to delete This SMS Template") +
                             QLatin1Char('\r') + QStringLiteral("Applied On : ") + key +
                             QStringLiteral("Msg = ") + txtMessage->toPlainText();
    if (!desktop::askYesNo(question, QStringLiteral("Delete SMS : ") + key))
        return;
    trapped([&] {
        smstemplates::DeleteTemplate(m_session.company(), id);
        desktop::message(QStringLiteral("SMS Template deleted successfully"));
        // Also hides the editor. Its boxes still hold the deleted template then, and LV1_DblClick
        // overwrites them all before the editor is shown again.
        LoadTemplateList();
        LV1->setFocus();
    });
}

// Leaves the editor without saving. The reload hides it first and queries afterwards, so it closes
// even when the query fails.
void frmSMSTemplate::cmdCloseMessage_Click()
{
    trapped([this] { LoadTemplateList(); });
    LV1->setFocus();
}

// Closes in two steps: with the editor open, the first press only hides it and returns to the
// list, and the next one closes the window. The gateway and help panels do not hold the window
// back.
void frmSMSTemplate::cmdClose_Click()
{
    // isVisibleTo(this) asks whether the editor would show with this window, so the answer does
    // not depend on the window itself being on screen.
    if (fraMessage->isVisibleTo(this)) {
        fraMessage->setVisible(false);
        LV1->setFocus();
        return;
    }
    close();
}

// Shows the boxes as they stand, without reading the database again: the parts read at load, or
// what has been typed since.
void frmSMSTemplate::cmdSMSAPI_Click()
{
    fraSMSAPI->setVisible(true);
    txtPart1->setFocus();
}

// Hides the panel without saving or restoring anything; typed parts stay in the boxes until the
// window goes or OK saves them.
void frmSMSTemplate::cmdCloseAPI_Click()
{
    fraSMSAPI->setVisible(false);
    cmdSMSAPI->setFocus();
}

void frmSMSTemplate::lblhelp_Click()
{
    fraHelp->setVisible(true);
    cmdCloseHelp->setFocus();
}

void frmSMSTemplate::cmdCloseHelp_Click()
{
    fraHelp->setVisible(false);
    // lblhelp sits inside the gateway panel, and a hidden widget cannot take the focus. The test
    // is needed because cmdCloseAPI_Click can hide that panel while the help stays open.
    if (fraSMSAPI->isVisible())
        lblhelp->setFocus();
}

void frmSMSTemplate::LoadGatewayParts()
{
    const smstemplates::GatewayParts parts = smstemplates::ReadGateway(m_session.company());
    txtPart1->setText(parts.part1);
    txtPart2->setText(parts.part2);
    txtPart3->setText(parts.part3);
}

void frmSMSTemplate::SaveGatewayParts()
{
    smstemplates::SaveGateway(m_session.company(),
                              {txtPart1->text(), txtPart2->text(), txtPart3->text()});
    // Reached only when SaveGateway has returned without an exception.
    info(QStringLiteral("SMS API Successfully Integrated"));
}

void frmSMSTemplate::cmdOK1_Click()
{
    trapped([this] { SaveGatewayParts(); });
    // The help goes together with the panel it explains. The focus then moves to cmdSMSAPI, the
    // button that opens the panel, because the button just pressed is now hidden.
    fraHelp->setVisible(false);
    fraSMSAPI->setVisible(false);
    cmdSMSAPI->setFocus();
}

void frmSMSTemplate::cmdSMSLog_Click()
{
    // Opened through its screen key, so this window needs no knowledge of the log's class.
    screens::open(QLatin1String(screens::frmSMSLog), {.window = screens::Window::New});
}
