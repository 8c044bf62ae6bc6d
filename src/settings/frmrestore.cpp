/*
 * Replaces a company's data with a chosen backup. The company comes from the chooser built in
 * buildLayout() and preset by Form_Load(), the backup path from cmdBrowse_Click(), which keeps it
 * only as the text of Label1_1. cmdRestore_Click() checks that both are there, asks the clerk and
 * hands the work to RestoreCompanyFile(), which can ask a second question through a callback.
 */
#include "frmrestore.h"

#include "backuprestore.h"
#include "companychooser.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/background.h"
#include "ui/forms.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace desktop = platform::desktop;

namespace {

// The second question, for a backup of another company than the one whose
// data it replaces.
bool askRestoreOther(const QString &file, const QString &backupsCompany, const QString &replaced)
{
    // All three values go in with one arg() call, which replaces every %2 and %3 in a single pass.
    // A file name that itself contains %2 is therefore shown as it is.
    return desktop::askYesNo(
        QStringLiteral("The backup %1 holds the data of %2, not of %3.\r"
                       "Do you want to replace the data of %3 with the data of %2?")
            .arg(QDir::toNativeSeparators(file), backupsCompany, replaced),
        QStringLiteral("Restore"), platform::MsgIcon::Warning);
}

} // namespace

frmRestore::frmRestore(data::Session &session, QWidget *parent)
    : settings::CompanyFileScreen(screens::frmRestore, QStringLiteral("Restore"), session, parent)
{
    // The layout comes first because Form_Load() needs the chooser that makeChooser() creates.
    buildAndLoad(&frmRestore::buildLayout, &frmRestore::Form_Load);
}

void frmRestore::buildLayout()
{
    makeChooser(QStringLiteral("Select Company To Restore"));
    auto *file = new QGridLayout;
    file->addWidget(ui::make<QLabel>(this, "Label1_2",
                                     QStringLiteral("Select Backed Up File and Click on  "
                                                    "Restore Button")),
                    0, 0, 1, 2);
    file->addWidget(
        ui::make<QLabel>(this, "Label1_0", QStringLiteral("Selected Back Up File Path")), 1, 0);
    auto *cmdBrowse = ui::make<QPushButton>(this, "cmdBrowse", QStringLiteral("..."));
    file->addWidget(cmdBrowse, 1, 1);
    Label1_1 = ui::make<QLabel>(this, "Label1_1");
    Label1_1->setMinimumWidth(420);
    Label1_1->setWordWrap(true);
    file->addWidget(Label1_1, 2, 0, 1, 2);
    auto *cmdRestore = ui::make<QPushButton>(this, "cmdRestore", QStringLiteral("Restore It"));
    auto *cmdExit = ui::make<QPushButton>(this, "cmdExit", QStringLiteral("E&xit"));
    layOut(nullptr, file, cmdBrowse, cmdRestore, cmdExit);
}

void frmRestore::Form_Load()
{
    loadSessionCompany();
}

void frmRestore::cmdBrowse_Click()
{
    const QString chosen =
        desktop::openFile(QStringLiteral("Select Backed Up File"),
                          QStringLiteral("Backup files (*.bk *.bkp);;All files (*)"));
    // An empty path clears the earlier choice, and cmdRestore_Click() then asks for a file again.
    Label1_1->setText(QDir::toNativeSeparators(chosen));
}

void frmRestore::cmdRestore_Click()
{
    const settings::CompanyChoice company = m_chooser->company();
    if (company.isEmpty()) {
        desktop::message(QStringLiteral("Select Company to restore"), QString());
        return;
    }
    if (Label1_1->text().isEmpty()) {
        desktop::message(QStringLiteral("Select Backup File Path and then Click Restore "
                                        "Button..."),
                         QStringLiteral("Select Path ..."), platform::MsgIcon::Information);
        return;
    }
    // The label shows the path with the platform's separators; the file work gets it back with
    // forward slashes.
    const QString file = QDir::fromNativeSeparators(Label1_1->text());
    if (!desktop::askYesNo(QStringLiteral("The data of %1 will be replaced by the backup %2.\r"
                                          "Do you want to restore it?")
                               .arg(company.name, QDir::toNativeSeparators(file)),
                           QStringLiteral("Restore")))
        return;
    // Captures file by reference, so it may be called only while this method is running.
    const auto restoreOther = [&](const QString &backupsCompany, const QString &replaced) {
        return askRestoreOther(file, backupsCompany, replaced);
    };
    // Stays false unless the restore reports success. The closing message needs both this and a
    // true result of runShown(); otherwise the screen stays open with the company and path still
    // chosen.
    bool restored = false;
    if (!runShown([&] {
            restored = settings::RestoreCompanyFile(
                m_session, file, company,
                [](const std::function<void(const platform::Progress &)> &work) {
                    ui::RunInBackground(QStringLiteral("Compressing Database"), work);
                },
                restoreOther);
        }) ||
        !restored)
        return;
    desktop::message(QStringLiteral("Restore completed: ") + company.name,
                     QStringLiteral("Restore"), platform::MsgIcon::Information);
    close();
}

void frmRestore::cmdExit_Click()
{
    close();
}
