/*
 * Sends one typed or chosen text to the ticked customers in one of two ways. A text with
 * placeholders is filled in for each recipient, stored in the SMS database and left to a separate
 * sender program, started after a pause; a plain text goes to the gateway at once, in one request
 * for all numbers. Both ways begin with startSend(), which checks the gateway and the ticked rows.
 * The screen supplies the recipients and the filling through callbacks, and learns from
 * shownChanged when the panel opens or closes.
 */
#include "bulksmspanel.h"

#include "data/screennames.h"
#include "screens.h"
#include "trap.h"

#include "data/dbmodule.h"
#include "data/entrysms.h"
#include "data/session.h"
#include "data/sms.h"
#include "data/smstemplates.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/forms.h"
#include "ui/layouting.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace desktop = platform::desktop;

namespace ui {

namespace {

constexpr int SmsLength = 160;

QPushButton *linkButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("color: #0000FF; text-align: left;"));
    return button;
}

// Tests for both braces anywhere in the text, not for a known name between them. This alone
// decides which way cmdSendSMS_Click sends.
bool hasPlaceholders(const QString &text)
{
    return text.contains(QLatin1Char('{')) && text.contains(QLatin1Char('}'));
}

void senderMissing()
{
    desktop::message(QLatin1String(data::BulkSmsSenderMissingText));
}

// Says why a send put nothing out; a Send that does nothing must not look
// like one that worked.
void refuse(const QString &why)
{
    desktop::message(why);
}

// What every Send needs before it puts anything out: the gateway and the
// ticked rows. Nothing, after the box that says which is missing.
struct SendStart
{
    data::SmsGateway gateway;
    QList<SmsRecipient> recipients;
};
std::optional<SendStart> startSend(const platform::Database &company,
                                   const BulkSmsPanel::Recipients &recipients)
{
    SendStart start{data::ReadSmsGateway(company), {}};
    // The gateway is tested first, so the screen is not asked for its recipients when nothing
    // could be sent.
    if (!start.gateway.usable()) {
        refuse(QLatin1String(BulkSmsPanel::GatewayMissingText));
        return std::nullopt;
    }
    // An unset callback counts as no rows ticked. Recipients without a mobile number still pass
    // here; the two senders sort them out.
    start.recipients = recipients ? recipients() : QList<SmsRecipient>();
    if (start.recipients.isEmpty()) {
        refuse(QLatin1String(BulkSmsPanel::NoneSelectedText));
        return std::nullopt;
    }
    return start;
}

QString queuedText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 message queued for sending.")
                      : QStringLiteral("%1 messages queued for sending.").arg(count);
}

// The panel's title, which closes it.
QPushButton *titleButton(QWidget *parent)
{
    auto *button = ui::make<QPushButton>(
        parent, "lblClose", QStringLiteral("SEND SMS TO SELECTED CUSTOMERS          X"));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("font-weight: bold; text-align: left;"));
    return button;
}

QPlainTextEdit *messageBox(QWidget *parent)
{
    auto *box = ui::make<QPlainTextEdit>(parent, "txtMessage");
    // Tab moves on to the next control instead of being typed into the message.
    box->setTabChangesFocus(true);
    box->setMinimumHeight(70);
    box->setMaximumHeight(120);
    return box;
}

QLabel *statusLine(QWidget *parent)
{
    auto *line =
        ui::make<QLabel>(parent, "lblStatus", QLatin1String(BulkSmsPanel::GatewayMissingText));
    line->setWordWrap(true);
    // Whatever the gateway answers, the panel keeps its width and Send its
    // place: the answer wraps within the width the panel has.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return line;
}

// The screen's templates, one text a row, chosen whole.
QTableWidget *templateGrid(QWidget *parent)
{
    auto *grid = ui::make<QTableWidget>(parent, "GridSMS", 0, 1);
    grid->setHorizontalHeaderLabels({QStringLiteral("Message")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->setWordWrap(true);
    // The grid is for choosing; changes to a text are made in the message box after it is taken
    // over.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setMinimumHeight(90);
    return grid;
}

} // namespace

BulkSmsPanel::BulkSmsPanel(data::Session &session, const QString &templateKey, QWidget *parent)
    : QFrame(parent), m_session(session), m_templateKey(templateKey)
{
    setObjectName(QStringLiteral("fraSMS"));
    setFrameShape(QFrame::StyledPanel);

    QPushButton *lblClose = titleButton(this);
    txtMessage = messageBox(this);
    lblLength = ui::make<QLabel>(this, "lblLength", QStringLiteral("0"));
    lblSMS = ui::make<QLabel>(this, "lblSMS", QStringLiteral("0"));
    auto *cmdSendSMS = ui::make<QPushButton>(this, "cmdSendSMS", QStringLiteral("Send S&MS"));
    QPushButton *lblSelect =
        linkButton(this, "lblSelect", QStringLiteral("Select SMS Template to Send"));
    QPushButton *lblDefine =
        linkButton(this, "lblDefine", QStringLiteral("Define a New SMS Template"));
    lblStatus = statusLine(this);
    GridSMS = templateGrid(this);
    ui::Column{
        lblClose,
        new QLabel(QStringLiteral("Send this message to the selected customers"), this),
        txtMessage,
        ui::Row{new QLabel(QStringLiteral("Total Characters"), this), lblLength, ui::Space{12},
                new QLabel(QStringLiteral("No. of SMS"), this), lblSMS, ui::Stretch{}, cmdSendSMS},
        ui::Row{lblSelect, lblDefine, ui::Stretch{}},
        lblStatus,
        ui::Grow{GridSMS},
    }
        .attachTo(this);

    tmrSender = ui::make<QTimer>(this, "tmrSender");
    tmrSender->setSingleShot(true);
    tmrSender->setInterval(SenderPauseMs);

    // Connected by hand because the title shares the handler of the SMS button, whose name differs
    // from its own.
    connect(lblClose, &QPushButton::clicked, this, &BulkSmsPanel::cmdSMS_Click);
    // Handlers are matched to widgets by name, so this has to follow the making of the named
    // widgets.
    ui::ConnectHandlers(this);
    connect(GridSMS, &QTableWidget::cellDoubleClicked, this, &BulkSmsPanel::GridSMS_DblClick);
    connect(tmrSender, &QTimer::timeout, this, &BulkSmsPanel::startSender);

    // The panel starts hidden, and the first cmdSMS_Click() shows it.
    setVisible(false);
}

void BulkSmsPanel::setSenderPause(int ms)
{
    tmrSender->setInterval(ms);
}

int BulkSmsPanel::senderPause() const
{
    return tmrSender->interval();
}

void BulkSmsPanel::setLineBreakLength(int chars)
{
    // At least 1, so a line break cannot make the counted length shorter than the text. The labels
    // are worked out again because the text itself has not changed.
    m_lineBreakChars = std::max(1, chars);
    txtMessage_Change();
}

int BulkSmsPanel::TextLength(const QString &text) const
{
    // size() already counts a line break as one, so just the rest is added: "ab\ncd" has size 5,
    // and with a break length of 2 it counts as 5 + 1 = 6.
    return int(text.size() + (m_lineBreakChars - 1) * text.count(QLatin1Char('\n')));
}

int BulkSmsPanel::SmsCount(const QString &text)
{
    // Takes the plain size, a line break as one character; the panel's own labels go through
    // TextLength() instead.
    return SmsCount(int(text.size()));
}

int BulkSmsPanel::SmsCount(int length)
{
    // Rounds up: 160 gives 319 / 160 = 1, 161 gives 320 / 160 = 2, and an empty text gives 159 /
    // 160 = 0.
    return (length + SmsLength - 1) / SmsLength;
}

QString BulkSmsPanel::message() const
{
    return txtMessage->toPlainText();
}

void BulkSmsPanel::setMessage(const QString &text)
{
    txtMessage->setPlainText(text);
}

void BulkSmsPanel::LoadSmsTemplates()
{
    const QList<smstemplates::Template> templates =
        smstemplates::PickerTemplates(m_session.company(), m_templateKey);
    // Going through 0 rows drops the old items and the current row, so Enter cannot take over a
    // row chosen from the former list.
    GridSMS->setRowCount(0);
    GridSMS->setRowCount(int(templates.size()));
    for (int row = 0; row < templates.size(); ++row)
        GridSMS->setItem(row, 0, new QTableWidgetItem(templates.at(row).text));
    // The first template replaces whatever the message box holds; with no templates the typed text
    // stays.
    if (!templates.isEmpty())
        setMessage(templates.first().text);
}

void BulkSmsPanel::cmdSMS_Click()
{
    setVisible(!isVisible());
    // Visibility is read again after the switch: inside a screen that is itself hidden it stays
    // false, so the focus is left alone and the signal tells what is really seen.
    if (isVisible())
        txtMessage->setFocus(Qt::OtherFocusReason);
    emit shownChanged(isVisible());
}

bool BulkSmsPanel::previewKey(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    // Enter is taken just in the grid and with a current row; otherwise false lets the screen
    // handle the key, as AccountListScreen::previewKey does.
    if (target != GridSMS || (key != Qt::Key_Return && key != Qt::Key_Enter) ||
        GridSMS->currentRow() < 0)
        return false;
    GridSMS_DblClick();
    // The focus goes to the message, so the chosen text can be edited straight away.
    txtMessage->setFocus(Qt::OtherFocusReason);
    return true;
}

void BulkSmsPanel::txtMessage_Change()
{
    const int length = TextLength(message());
    lblLength->setText(QString::number(length));
    lblSMS->setText(QString::number(SmsCount(length)));
}

void BulkSmsPanel::GridSMS_DblClick()
{
    // Works from the current row and not from the clicked cell, which lets previewKey() call it
    // for Enter as well.
    const int row = GridSMS->currentRow();
    if (row < 0 || GridSMS->rowCount() == 0)
        return;
    const QTableWidgetItem *item = GridSMS->item(row, 0);
    setMessage(item ? item->text() : QString());
}

void BulkSmsPanel::lblSelect_Click()
{
    Trapped(ErrorBox::Information, [this] { LoadSmsTemplates(); });
}

void BulkSmsPanel::lblDefine_Click()
{
    screens::open(QLatin1String(screens::frmSMSTemplate), {.window = screens::Window::New});
}

void BulkSmsPanel::cmdSendSMS_Click()
{
    Trapped(ErrorBox::Information, [this] {
        // "Dear {Name}" is queued with a text for each farmer; "Office closed today" goes out as
        // one common message.
        if (hasPlaceholders(message()))
            QueueFarmerSms();
        else
            SendCommonSms();
    });
}

void BulkSmsPanel::SendCommonSms()
{
    const std::optional<SendStart> start = startSend(m_session.company(), m_recipients);
    if (!start)
        return;
    QStringList mobiles;
    // Recipients without a number are passed over, but a number held by two recipients is listed
    // twice.
    for (const SmsRecipient &recipient : start->recipients) {
        if (!recipient.mobile.isEmpty())
            mobiles << recipient.mobile;
    }
    if (mobiles.isEmpty()) {
        refuse(QLatin1String(NoMobileText));
        return;
    }
    const QString text = message();
    if (text.isEmpty()) {
        refuse(QLatin1String(NoMessageText));
        return;
    }
    // One request carries the whole list: two numbers become "number,number" in a single address.
    const QString numbers = mobiles.join(QLatin1Char(','));
    const data::SmsGateway &gateway = start->gateway;
    const QString address =
        data::SmsGatewayAddress(gateway.part1, numbers, gateway.part2, text, gateway.part3);
    lblStatus->setText(modVoucherModify::SubmitSms(address, numbers, text));
}

void BulkSmsPanel::QueueFarmerSms()
{
    const std::optional<SendStart> start = startSend(m_session.company(), m_recipients);
    if (!start)
        return;
    const data::SmsGateway &gateway = start->gateway;
    QList<data::QueuedSms> queue;
    bool anyMobile = false;
    for (const SmsRecipient &recipient : start->recipients) {
        // Noted before the text is filled, so a recipient whose filling fails still counts as
        // having a number when the refusal below is chosen.
        anyMobile = anyMobile || !recipient.mobile.isEmpty();
        QString filled;
        try {
            // Without an expander the message is queued as typed, braces included.
            filled = m_expand ? m_expand(message(), recipient.id) : message();
        } catch (const platform::DbError &error) {
            // A database error costs this recipient alone: its box is shown and the loop goes on.
            // Other exceptions leave the method and end in the trap of cmdSendSMS_Click, before
            // anything is queued.
            ShowError(ErrorBox::Info, error);
            continue;
        }
        if (recipient.mobile.isEmpty() || filled.isEmpty())
            continue;
        queue.append({data::SmsGatewayAddress(gateway.part1, recipient.mobile, gateway.part2,
                                              filled, gateway.part3),
                      recipient.mobile, filled});
    }
    // With three ticked, one without a number and one whose text comes out empty, one message is
    // queued. Were the third empty too, the refusal would be NothingQueuedText, since numbers were
    // there.
    if (queue.isEmpty()) {
        refuse(QLatin1String(anyMobile ? NothingQueuedText : NoMobileText));
        return;
    }
    // Opened only once there is something to store, so a refused send does not touch the SMS
    // database.
    if (!dbModule::OpenSmsDb())
        return; // the opener has shown its box
    // Stored before the timer starts, so the rows are there when the sender program runs. They
    // stay queued when the sender is missing.
    data::QueueSms(dbModule::SmsDatabase(), queue);
    lblStatus->setText(queuedText(queue.size()));
    if (data::BulkSenderPresent())
        tmrSender->start();
    else
        senderMissing();
}

void BulkSmsPanel::startSender()
{
    tmrSender->stop();
    // Presence is tested again because the program may have gone during the pause; a start that
    // fails shows the same box.
    if (!data::BulkSenderPresent() ||
        !desktop::startProgram(data::BulkSmsSenderPath(), {}, dbModule::ProgramFolder(), true))
        senderMissing();
}

} // namespace ui
