// The new-release panel of the splash: built once, hidden until a release
// is offered.
#include "splash.h"

#include "ui/buttons.h"
#include "ui/forms.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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

void frmSplash::buildPanel()
{
    fraNewVersion = ui::make<QFrame>(this, "fraNewVersion");
    fraNewVersion->setStyleSheet(
        QStringLiteral("#fraNewVersion { background: rgb(187, 221, 238); }"));
    fraNewVersion->setAutoFillBackground(true);
    // Clicks on the panel must not reach the splash (they would hand over).
    fraNewVersion->setAttribute(Qt::WA_NoMousePropagation);
    auto *column = new QVBoxLayout(fraNewVersion);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleBar = bar("releaseTitleBar", fraNewVersion);
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(8, 4, 4, 4);
    lblProduct = whiteLabel("lblProduct", titleBar, true);
    lblClose = whiteLabel("lblClose", titleBar, true);
    lblClose->setText(QStringLiteral("X"));
    lblClose1 = whiteLabel("lblClose1", titleBar);
    lblClose1->setFixedSize(28, 22);
    lblClose1->setCursor(Qt::PointingHandCursor);
    lblClose->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(lblProduct, 1);
    titleRow->addWidget(lblClose1);
    titleRow->addWidget(lblClose);
    column->addWidget(titleBar);

    auto *body = new QWidget(fraNewVersion);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    Image1 = ui::make<QLabel>(body, "Image1");
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    grid->addWidget(Image1, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(16, 12, 16, 12);
    lblTitle = ui::make<QLabel>(body, "lblTitle");
    lblTitle->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    lblWhatsNew = ui::make<QLabel>(body, "lblWhatsNew");
    lblWhatsNew->setWordWrap(true);
    lblWhatsNew->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(lblTitle);
    texts->addWidget(lblWhatsNew, 1);
    grid->addLayout(texts, 0, 0);
    column->addWidget(body, 1);

    auto *bottom = bar("releaseBottomBar", fraNewVersion);
    auto *bottomRow = new QHBoxLayout(bottom);
    auto *lines = new QVBoxLayout;
    lblCurrentVersion = whiteLabel("lblCurrentVersion", bottom);
    lblNewVersion = whiteLabel("lblNewVersion", bottom);
    lblReleaseDate = whiteLabel("lblReleaseDate", bottom);
    lines->addWidget(lblCurrentVersion);
    lines->addWidget(lblNewVersion);
    lines->addWidget(lblReleaseDate);
    bottomRow->addLayout(lines, 1);
    auto *actions = new QVBoxLayout;
    cmdUpdateSoftware =
        ui::NamedButton(bottom, "cmdUpdateSoftware", QStringLiteral("Update Software"));
    cmdMoreInfo = ui::NamedButton(bottom, "cmdMoreInfo", QStringLiteral("More Info"));
    cmdSMSAPI = ui::NamedButton(bottom, "cmdSMSAPI", QStringLiteral("Continue"));
    ProgressBar1 = ui::make<QProgressBar>(bottom, "ProgressBar1");
    actions->addWidget(cmdUpdateSoftware);
    actions->addWidget(cmdMoreInfo);
    actions->addWidget(cmdSMSAPI);
    actions->addWidget(ProgressBar1);
    bottomRow->addLayout(actions);
    column->addWidget(bottom);

    connect(cmdMoreInfo, &QPushButton::clicked, this, &frmSplash::cmdMoreInfo_Click);
    connect(cmdUpdateSoftware, &QPushButton::clicked, this, &frmSplash::cmdUpdateSoftware_Click);
    for (QLabel *clickable : {lblClose, lblClose1, Image1})
        clickable->installEventFilter(this);
    fraNewVersion->hide();
}
