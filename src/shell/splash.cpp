/*
 * Shows the splash, asks the release service for a newer release and then passes on to the main
 * window. Form_Load picks the picture and starts the check on a worker thread; ReleaseAnswered
 * takes the answer back on the window's thread. No release to show starts Timer1, which goes on
 * after a second; otherwise a panel offers more information and a download, followed by Timer2.
 * Every way on runs through goOn, where m_gone lets only the first call act. The worker refers to
 * this window, so it is ended before the window goes.
 */
#include "splash.h"

#include "mdimain.h"
#include "shellsettings.h"
#include "update.h"

#include "data/dbmodule.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/forms.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace desktop = platform::desktop;
using platform::DbError;

namespace {

constexpr int InvalidPicture = 481;

// Paints the picture used until branding supplies another. The shifted rectangles place the two
// texts around the middle: at a height of 408 the name is centred at 174 and the line below it at
// 244.
QPixmap builtInPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(44, 143, 209));
    gradient.setColorAt(1, QColor(187, 221, 238));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter,
                     QStringLiteral("Orvanta"));
    font.setPointSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 80, 0, 0), Qt::AlignCenter,
                     QStringLiteral("Milk Collection Centre"));
    return picture;
}

bool isWebLink(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

frmSplash::frmSplash(MdiMain *main, QString softwareId, HttpPostFunction httpPost, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_main(main),
      m_softwareId(std::move(softwareId)), m_httpPost(std::move(httpPost))
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(649, 408);
    m_picture = builtInPicture(size());
    buildPanel();
    // The panel covers the whole splash; it must have been built by the line above.
    fraNewVersion->setGeometry(rect());
    Timer1 = ui::make<QTimer>(this, "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer2 = ui::make<QTimer>(this, "Timer2");
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &frmSplash::Timer2_Timer);
}

frmSplash::~frmSplash()
{
    // The worker holds a pointer to this window, so it has to finish before the members are
    // destroyed.
    stopCheck();
}

void frmSplash::Form_Load()
{
    // A branding failure has shown its box; the splash then waits for a
    // click, without a release check.
    if (!LoadBranding())
        return;
    Timer2->stop();
    CheckForUpdate();
    // The bar stays hidden until a download has been started.
    ProgressBar1->hide();
}

// Tries the package's picture, or 2.jpg when there is no package file or no row in it. False means
// a failure that stops the start-up sequence; having no picture at all is no failure and leaves
// the built-in one.
bool frmSplash::LoadBranding()
{
    const auto secondPicture = [this] {
        const QString file = dbModule::ProgramPath(QStringLiteral("2.jpg"));
        // A missing file is fine, but one that exists and cannot be read as a picture is reported
        // and returns false.
        if (!QFileInfo::exists(file))
            return true;
        QPixmap picture;
        if (!picture.load(file)) {
            desktop::showInformationError(InvalidPicture, QStringLiteral("Invalid picture"));
            return false;
        }
        m_picture = picture;
        m_builtIn = false;
        return true;
    };
    if (!QFileInfo::exists(dbModule::ProgramPath(QLatin1String(dbModule::PackageFileName))))
        return secondPicture();
    if (!dbModule::OpenPackageDb())
        return false;
    try {
        const platform::RecordSet develop = shell::PackageDevelopRow();
        if (develop.isEmpty())
            return secondPicture();
        const QVariant bytes = develop.value(QStringLiteral("SplashPicture"));
        QPixmap picture;
        // An empty or undecodable picture in the row keeps the built-in one; 2.jpg is not tried in
        // that case.
        if (!bytes.isNull() && picture.loadFromData(bytes.toByteArray())) {
            m_picture = picture;
            m_builtIn = false;
        }
        return true;
    } catch (const DbError &error) {
        desktop::showInformationError(error.number(), error.description());
        return false;
    }
}

void frmSplash::CheckForUpdate()
{
    SubMain::ReleaseId() = QLatin1String(SubMain::ProgramRelease);
    const QString address = shell::Setting(QLatin1String(shell::ReleaseServiceKey));
    // Without an address or a post function, an empty answer takes the ordinary path for no
    // release, so the splash still goes on by Timer1.
    if (address.isEmpty() || !m_httpPost) {
        ReleaseAnswered({});
        return;
    }
    const QString url = shell::ReleaseRequestUrl(address, m_softwareId, SubMain::ReleaseId());
    // The request waits on its own thread, so the splash paints and answers
    // clicks while the service is slow; the answer comes back as an event.
    m_check.reset(QThread::create([this, url, post = m_httpPost] {
        const QString answer = post(url);
        // Queued, so the answer is handled on this window's thread, where widgets and timers may
        // be touched.
        QMetaObject::invokeMethod(
            this, [this, answer] { ReleaseAnswered(answer); }, Qt::QueuedConnection);
    }));
    m_check->start();
}

// Leaves either Timer1 running or the panel on show, unless the operator has gone on. The worker
// has done its work by now, so stopCheck only collects it.
void frmSplash::ReleaseAnswered(const QString &answer)
{
    stopCheck();
    if (m_gone)
        return; // the operator has gone on meanwhile
    const std::optional<shell::ReleaseInfo> release = shell::ParseReleaseAnswer(answer);
    if (!release) {
        Timer1->start();
        return;
    }
    // Keeps the splash from going on by itself while the operator reads the panel.
    Timer1->stop();
    m_release = *release;
    const QString group = shell::Setting(QLatin1String(shell::ReleaseGroupKey));
    if (!shell::ShowsPanel(m_release.showTo, group)) {
        Timer1->start();
        return;
    }
    showPanel();
}

// Ends the request's thread: a request still waiting is cut off (its event
// loop is told to quit), so closing the splash never waits for a time-out.
void frmSplash::stopCheck()
{
    if (!m_check)
        return;
    m_check->quit();
    m_check->wait();
    // Only after the wait: destroying a QThread that is still running aborts the program.
    m_check.reset();
}

void frmSplash::showPanel()
{
    lblProduct->setText(mainwindow::ExecutableName() + QLatin1String("  # ") +
                        SubMain::ReleaseId());
    lblTitle->setText(m_release.title);
    lblWhatsNew->setText(m_release.whatsNew);
    lblReleaseDate->setText(QLatin1String("Release Date:      ") + m_release.releaseDate);
    lblCurrentVersion->setText(QLatin1String("Current Version:     ") + SubMain::ReleaseId());
    lblNewVersion->setText(m_release.version);
    // Only the last part of the service's file name is used, so "a/b.jpg" is looked for as
    // Updates/b.jpg.
    const QString pictureFile = dbModule::ProgramPath(QLatin1String("Updates/") +
                                                      QFileInfo(m_release.jpgFileName).fileName());
    QPixmap picture;
    if (!m_release.jpgFileName.isEmpty() && picture.load(pictureFile))
        Image1->setPixmap(picture);
    // Image1_Click reads this hidden state to decide whether the picture acts as a link.
    cmdMoreInfo->setHidden(m_release.httpLink.isEmpty());
    cmdUpdateSoftware->setHidden(!shell::CanDownload(m_release.downloadLink, m_release.setupSize));
    fraNewVersion->show();
    fraNewVersion->raise();
}

void frmSplash::goOn()
{
    Timer1->stop();
    if (m_gone)
        return;
    // Set before the steps below, so that a click or timer tick during them, or an answer still
    // queued, does nothing more.
    m_gone = true;
    stopCheck();
    if (m_main)
        m_main->Show();
    // The first Show opens the company list too; this call also covers running without a main
    // window.
    screens::open(QLatin1String(screens::frmCompanyMaster));
    close();
    emit wentOn();
}

void frmSplash::Form_Click()
{
    goOn();
}
void frmSplash::lblClose_Click()
{
    goOn();
}
void frmSplash::lblClose1_Click()
{
    goOn();
}
void frmSplash::Timer1_Timer()
{
    goOn();
}

void frmSplash::cmdMoreInfo_Click()
{
    // Only web pages open: a link naming a local program or file is never
    // handed to the desktop.
    const QUrl link(m_release.httpLink, QUrl::StrictMode);
    // A refused link and one the desktop fails to open end in the same message.
    if (!isWebLink(link) || !desktop::openUrl(link))
        desktop::message(QStringLiteral("Please consult your software vendor for more info"));
}

void frmSplash::Image1_Click()
{
    if (!cmdMoreInfo->isHidden())
        cmdMoreInfo_Click();
}

void frmSplash::cmdUpdateSoftware_Click()
{
    // An active Timer2 means a download is being followed, so a second click does not start
    // another.
    if (!shell::CanDownload(m_release.downloadLink, m_release.setupSize) || Timer2->isActive())
        return;
    m_target = shell::UpdateTargetPath(m_release.downloadLink, QDateTime::currentDateTime());
    const auto size = static_cast<qint64>(m_release.setupSize);
    if (!shell::StartDownload(m_release.downloadLink, m_target, size))
        return;
    // The bar counts in int: a size of 3,000,000,000 bytes is cut to a maximum of 2,147,483,647.
    ProgressBar1->setRange(0, static_cast<int>(qMin<qint64>(size, INT_MAX)));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Timer2->start();
}

// Follows the download; the downloader puts the file under its final name
// only once it is complete and of the release's size.
void frmSplash::Timer2_Timer()
{
    const auto size = static_cast<qint64>(m_release.setupSize);
    const QFileInfo done(m_target);
    const QFileInfo partial(m_target + QLatin1String(".part"));
    // Takes the finished file's size if it is there, else that of the partial file, else 0 before
    // anything is written.
    const qint64 have = done.exists() ? done.size() : (partial.exists() ? partial.size() : 0);
    // QProgressBar ignores a value above its maximum, so larger sizes are cut to it.
    ProgressBar1->setValue(static_cast<int>(qMin<qint64>(have, ProgressBar1->maximum())));
    if (!done.exists() || done.size() != size)
        return;
    // Stopped before the question, so that a tick while it waits for an answer cannot ask again.
    Timer2->stop();
    const bool install = desktop::askYesNo(
        QStringLiteral("Software Updates File has been Downloaded Successfully\n"
                       "Your software will close now and setup will run\n"
                       "Follow on screen instructions to install setup file successfully on your "
                       "computer"));
    if (!install)
        return;
    // The program ends only once setup has started; if that fails, the splash stays open.
    if (desktop::startProgram(m_target, {}, QFileInfo(m_target).absolutePath(), false))
        QCoreApplication::exit(0);
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture is stretched to the window's 649 by 408, whatever its own proportions.
    painter.drawPixmap(rect(), m_picture);
}

void frmSplash::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Form_Click();
}

// A QLabel has no clicked signal, so a mouse release on a watched widget stands for the click. The
// event is still passed on to the base class afterwards.
bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblClose)
            lblClose_Click();
        else if (watched == lblClose1)
            lblClose1_Click();
        else if (watched == Image1)
            Image1_Click();
    }
    return QWidget::eventFilter(watched, event);
}
