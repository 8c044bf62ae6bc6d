#pragma once

#include "release.h"
#include "ui/widgetsfwd.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class MdiMain;
class QThread;

// The first screen: the dealer's picture while the program asks the
// release service for a newer release. Without one it hands over to the
// main window and the company list a second after the answer (or at once on
// a click); with one it shows the new-release panel and waits for the
// operator.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    // Sends a request and returns the answer's body, or "" on any failure.
    // It runs on a thread of its own, so it must touch no widget; a blocking
    // call there waits no longer than its own time-out, or until that
    // thread's event loops are told to quit.
    using HttpPostFunction = std::function<QString(const QString &url)>;

    frmSplash(MdiMain *main, QString softwareId, HttpPostFunction httpPost,
              QWidget *parent = nullptr);
    ~frmSplash() override;

    // Loads the branding and starts the release check, which runs off the
    // window's thread: the caller shows the splash at once, and the answer
    // (or the request's time-out) decides between the hand-over and the
    // new-release panel when it comes.
    void Form_Load();
    bool isChecking() const { return m_check != nullptr; }

    QTimer *timer1() const { return Timer1; }
    QTimer *timer2() const { return Timer2; }
    const QPixmap &picture() const { return m_picture; }
    bool usesBuiltInPicture() const { return m_builtIn; }
    const shell::ReleaseInfo &release() const { return m_release; }
    QString updateTarget() const { return m_target; }
    bool hasGoneOn() const { return m_gone; }

public slots:
    void Form_Click();
    void lblClose_Click();
    void lblClose1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void cmdMoreInfo_Click();
    void Image1_Click();
    void cmdUpdateSoftware_Click();

signals:
    void wentOn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    QFrame *releaseTitleBar();
    QWidget *releaseBody();
    QFrame *releaseBottomBar();
    bool LoadBranding();
    void CheckForUpdate();
    void ReleaseAnswered(const QString &answer);
    void stopCheck();
    void showPanel();
    void goOn();

    MdiMain *m_main;
    QString m_softwareId;
    HttpPostFunction m_httpPost;
    std::unique_ptr<QThread> m_check;
    QPixmap m_picture;
    bool m_builtIn = true;
    shell::ReleaseInfo m_release;
    QString m_target;
    bool m_gone = false;

    QFrame *fraNewVersion = nullptr;
    QLabel *lblProduct = nullptr;
    QLabel *lblClose = nullptr;
    QLabel *lblClose1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblWhatsNew = nullptr;
    QLabel *lblCurrentVersion = nullptr;
    QLabel *lblNewVersion = nullptr;
    QLabel *lblReleaseDate = nullptr;
    QPushButton *cmdUpdateSoftware = nullptr;
    QPushButton *cmdMoreInfo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
};
