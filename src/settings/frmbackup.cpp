/*
 * Writes a backup of the chosen company's data file into a folder the user picks. The screen opens
 * on the session's company; the folder comes from the browse button and the company from the
 * shared chooser. Creating the backup checks both, works out the source and target paths, runs the
 * copy in the background and reports the path that was really written. A failure leaves the screen
 * open with its choices intact, while success closes it.
 */
#include "frmbackup.h"

#include "backuprestore.h"
#include "companychooser.h"

#include "data/dbmodule.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/background.h"
#include "ui/forms.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace desktop = platform::desktop;

frmBackup::frmBackup(data::Session &session, QWidget *parent)
    : settings::CompanyFileScreen(screens::frmBackup, QStringLiteral("Backup"), session, parent)
{
    buildAndLoad(&frmBackup::buildLayout, &frmBackup::Form_Load);
}

void frmBackup::buildLayout()
{
    auto *Label2 =
        ui::make<QLabel>(this, "Label2", QStringLiteral("Select Path and Click on Create Backup."));
    Label2->setStyleSheet(QStringLiteral("color: red"));
    // The chooser has to exist before layOut, which places it between the note and the path part.
    makeChooser(QStringLiteral("Select Company To Backup"));
    auto *target = new QGridLayout;
    target->addWidget(
        ui::make<QLabel>(this, "Label1_1", QStringLiteral("Select Path Where to Store Backup")), 0,
        0, 1, 2);
    txtPath = ui::make<QLineEdit>(this, "txtPath");
    // The path can be set through the browse button alone, so it is never typed text.
    txtPath->setReadOnly(true);
    txtPath->setFocusPolicy(Qt::NoFocus);
    txtPath->setMinimumWidth(380);
    target->addWidget(txtPath, 1, 0);
    auto *cmdBrowse = ui::make<QPushButton>(this, "cmdBrowse", QStringLiteral("..."));
    target->addWidget(cmdBrowse, 1, 1);
    auto *cmdCreateBackup =
        ui::make<QPushButton>(this, "cmdCreateBackup", QStringLiteral("Create Backup"));
    auto *Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("E&xit"));
    layOut(Label2, target, cmdBrowse, cmdCreateBackup, Command1);
}

void frmBackup::Form_Load()
{
    loadSessionCompany();
}

void frmBackup::cmdBrowse_Click()
{
    txtPath->setText(QDir::toNativeSeparators(
        desktop::chooseFolder(QStringLiteral("Please select a folder"), txtPath->text())));
}

void frmBackup::cmdCreateBackup_Click()
{
    if (txtPath->text().isEmpty()) {
        desktop::message(QStringLiteral("Select Backup File Path and then Click Create Backup "
                                        "Button..."),
                         QStringLiteral("Select Backup Path ..."), platform::MsgIcon::Information);
        return;
    }
    const settings::CompanyChoice company = m_chooser->company();
    if (company.isEmpty()) {
        desktop::message(QStringLiteral("Select Company To Backup"));
        return;
    }
    // The box shows native separators and is turned back to Qt's form here. Both paths are worked
    // out before the job starts, so the job itself reads no widget.
    const QString target =
        settings::BackupFilePath(QDir::fromNativeSeparators(txtPath->text()), company);
    const QString source = QDir(company.folder).filePath(QLatin1String(dbModule::CompanyFileName));
    QString written;
    // The job fills written by reference and it is read right after, so RunInBackground must not
    // return before the work has ended. When runShown gives false the error has already been
    // shown.
    if (!runShown([&] {
            ui::RunInBackground(QStringLiteral("Compressing Database"),
                                [&](const platform::Progress &progress) {
                                    written = settings::BackUpCompanyFile(source, target, progress);
                                });
        }))
        return;
    // A returned path other than target is the sign that a plain copy was written. The comparison
    // needs both in the same form, so separators are made native for the message only.
    const QString plainNote =
        written == target
            ? QString()
            : QStringLiteral("The company file is larger than a compressed backup holds (2 GB), "
                             "so a checked plain copy of it was written instead; the Restore "
                             "screen takes it as it takes a backup.\r");
    desktop::message(plainNote + QStringLiteral("Backup created:\r") +
                         QDir::toNativeSeparators(written),
                     QStringLiteral("Backup"), platform::MsgIcon::Information);
    close();
}

void frmBackup::Command1_Click()
{
    close();
}
