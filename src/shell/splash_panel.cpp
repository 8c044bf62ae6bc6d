// The new-release panel of the splash: built once, hidden until a release
// is offered.
#include "splash.h"

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/layouting.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A blue bar of the panel; the colours stay on the bar, not its buttons.
QFrame *bar(const char *name, QWidget *parent)
{
    auto *frame = ui::make<QFrame>(parent, name);
    frame->setStyleSheet(QLatin1String("#") + QLatin1String(name) +
                         QLatin1String(" { background: rgb(44, 143, 209);"
                                       " border: 1px solid rgb(6, 105, 179); }"));
    return frame;
}

QLabel *whiteLabel(const char *name, QWidget *parent, bool bold = false)
{
    auto *label = ui::make<QLabel>(parent, name);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;") +
                         (bold ? QStringLiteral("font-weight: bold;") : QString()));
    return label;
}

} // namespace

// The bar over the panel: the product and the two ways to close it.
QFrame *frmSplash::releaseTitleBar()
{
    auto *titleBar = bar("releaseTitleBar", fraNewVersion);
    lblProduct = whiteLabel("lblProduct", titleBar, true);
    lblClose = whiteLabel("lblClose", titleBar, true);
    lblClose->setText(QStringLiteral("X"));
    lblClose1 = whiteLabel("lblClose1", titleBar);
    lblClose1->setFixedSize(28, 22);
    lblClose1->setCursor(Qt::PointingHandCursor);
    lblClose->setCursor(Qt::PointingHandCursor);
    ui::Row{ui::Grow{lblProduct}, lblClose1, lblClose}.withMargins(8, 4, 4, 4).attachTo(titleBar);
    return titleBar;
}

// The release's picture with its title and what is new written over it.
QWidget *frmSplash::releaseBody()
{
    auto *body = new QWidget(fraNewVersion);
    Image1 = ui::make<QLabel>(body, "Image1");
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lblTitle = ui::make<QLabel>(body, "lblTitle");
    lblTitle->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    lblWhatsNew = ui::make<QLabel>(body, "lblWhatsNew");
    lblWhatsNew->setWordWrap(true);
    lblWhatsNew->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Image1, 0, 0);
    ui::Column texts{lblTitle, ui::Grow{lblWhatsNew}};
    grid->addLayout(texts.withMargins(16, 12, 16, 12).layout(), 0, 0);
    return body;
}

// The bar under the panel: the versions, and what the clerk may do.
QFrame *frmSplash::releaseBottomBar()
{
    auto *bottom = bar("releaseBottomBar", fraNewVersion);
    lblCurrentVersion = whiteLabel("lblCurrentVersion", bottom);
    lblNewVersion = whiteLabel("lblNewVersion", bottom);
    lblReleaseDate = whiteLabel("lblReleaseDate", bottom);
    cmdUpdateSoftware =
        ui::NamedButton(bottom, "cmdUpdateSoftware", QStringLiteral("Update Software"));
    cmdMoreInfo = ui::NamedButton(bottom, "cmdMoreInfo", QStringLiteral("More Info"));
    auto *cmdSMSAPI = ui::NamedButton(bottom, "cmdSMSAPI", QStringLiteral("Continue"));
    ProgressBar1 = ui::make<QProgressBar>(bottom, "ProgressBar1");
    ui::Row{
        ui::Grow{ui::Column{lblCurrentVersion, lblNewVersion, lblReleaseDate}},
        ui::Column{cmdUpdateSoftware, cmdMoreInfo, cmdSMSAPI, ProgressBar1},
    }
        .attachTo(bottom);
    return bottom;
}

void frmSplash::buildPanel()
{
    fraNewVersion = ui::make<QFrame>(this, "fraNewVersion");
    fraNewVersion->setStyleSheet(
        QStringLiteral("#fraNewVersion { background: rgb(187, 221, 238); }"));
    fraNewVersion->setAutoFillBackground(true);
    // Clicks on the panel must not reach the splash (they would hand over).
    fraNewVersion->setAttribute(Qt::WA_NoMousePropagation);
    QFrame *titleBar = releaseTitleBar();
    QWidget *body = releaseBody();
    QFrame *bottom = releaseBottomBar();
    ui::Column{titleBar, ui::Grow{body}, bottom}.withoutMargins().withSpacing(0).attachTo(
        fraNewVersion);

    connect(cmdMoreInfo, &QPushButton::clicked, this, &frmSplash::cmdMoreInfo_Click);
    connect(cmdUpdateSoftware, &QPushButton::clicked, this, &frmSplash::cmdUpdateSoftware_Click);
    for (QLabel *clickable : {lblClose, lblClose1, Image1})
        clickable->installEventFilter(this);
    fraNewVersion->hide();
}
