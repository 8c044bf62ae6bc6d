#pragma once

#include "widgetsfwd.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

namespace data {
class Session;
}

namespace ui {

// One ticked row of the list the panel sends to.
struct SmsRecipient
{
    qint64 id = 0; // what the expansion is asked for
    QString mobile;
};

// The bulk SMS panel of the list screens: the screen's SMS templates, the
// text to send with its character and message count, and Send.
// - A text without both "{" and "}" goes out at once as one gateway request
//   naming every ticked row's mobile; the gateway's answer shows on the
//   panel.
// - A text with placeholders is filled for each ticked row and queued in
//   SMS.mdb (one row per message, added to what is queued already; the
//   queue is never emptied here); the panel says how many were queued, and
//   after a short pause, which does not hold the window, the bulk sender of
//   the program folder is started to send them.
// - A Send that puts nothing out (no gateway set, no row ticked, no mobile,
//   no text) says why in a box.
// The panel knows nothing of what the rows are: the screen gives it the
// ticked rows and the routine that fills a text for one row.
class BulkSmsPanel : public QFrame
{
    Q_OBJECT

public:
    using Recipients = std::function<QList<SmsRecipient>()>;
    // Fills the placeholders of text for the row id; may throw
    // platform::DbError, which skips that row after its box.
    using Expand = std::function<QString(const QString &text, qint64 id)>;

    // Pause between queueing and starting the sender, unless the screen
    // sets its own.
    static constexpr int SenderPauseMs = 2000;

    // What the panel says when a Send puts nothing out (in a box; the status
    // line starts with the first).
    static constexpr auto GatewayMissingText =
        "To Enable sending SMS, make sure you have correctly entered SMS API in Options";
    static constexpr auto NoneSelectedText = "No customer is selected.";
    static constexpr auto NoMobileText = "None of the selected customers has a mobile number.";
    static constexpr auto NoMessageText = "Type the message to send.";
    static constexpr auto NothingQueuedText = "No message was queued.";

    // templateKey: the screen key of the templates in VatJournal ("Address
    // Book").
    BulkSmsPanel(data::Session &session, const QString &templateKey, QWidget *parent = nullptr);

    void setRecipients(Recipients recipients) { m_recipients = std::move(recipients); }
    void setExpand(Expand expand) { m_expand = std::move(expand); }
    void setSenderPause(int ms);
    int senderPause() const;
    // How many characters a line break of the text counts in the counter
    // (1 unless the screen counts it as the two of a CR LF).
    void setLineBreakLength(int chars);
    int lineBreakLength() const { return m_lineBreakChars; }
    // The text's length as the counter counts it.
    int TextLength(const QString &text) const;

    // Fills the template grid and puts the first template into the text box
    // (enabled ones first, the default first among them). Throws
    // platform::DbError.
    void LoadSmsTemplates();

    // Shows the panel when hidden and hides it when shown (the list's SMS
    // button and the panel's title).
    void cmdSMS_Click();

    QString message() const;
    void setMessage(const QString &text);

    // The number of messages of 160 characters that a text fills.
    static int SmsCount(const QString &text);
    static int SmsCount(int length);

    // The hosting screen hands its keys here first: Enter in the template
    // grid takes the template.
    bool previewKey(QWidget *target, QKeyEvent *event);

signals:
    void shownChanged(bool shown);

private slots:
    void cmdSendSMS_Click();
    void GridSMS_DblClick();
    void lblSelect_Click();
    void lblDefine_Click();
    void txtMessage_Change();
    void startSender();

private:
    void SendCommonSms();
    void QueueFarmerSms();

    data::Session &m_session;
    QString m_templateKey;
    Recipients m_recipients;
    Expand m_expand;
    int m_lineBreakChars = 1;

    QPlainTextEdit *txtMessage = nullptr;
    QLabel *lblLength = nullptr;
    QLabel *lblSMS = nullptr;
    QLabel *lblStatus = nullptr;
    QTableWidget *GridSMS = nullptr;
    QTimer *tmrSender = nullptr;
};

} // namespace ui
