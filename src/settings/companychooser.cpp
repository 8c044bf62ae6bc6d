/*
 * Lets a backup or restore screen hold one chosen company and swap it for another from the
 * register. The choice arrives through setCompany: from the session's folder, from a folder and
 * name handed in, or from the list row that pick takes. The base screen offers keys to the chooser
 * before its own handling and reports failures of the file work. A derived screen has to call
 * makeChooser first, as layOut, loadSessionCompany and the key handling use the chooser without
 * testing it for null.
 */
#include "companychooser.h"

#include "platform/he3/clshuffman.h"

#include "data/dbmodule.h"
#include "data/session.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/screen.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace settings {

CompanyChooser::CompanyChooser(const QString &heading, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraCompany"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(heading, this), 0, 0, 1, 3);
    txtCompanyName = ui::make<QLineEdit>(this, "txtCompanyName");
    txtCompanyName->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    txtCompany = ui::make<QLineEdit>(this, "txtCompany");
    txtCompanyID = ui::make<QLineEdit>(this, "txtCompanyID");
    // Without focus as well as read-only: Tab passes these boxes by, and their text changes
    // through setCompany alone.
    for (QLineEdit *box : {txtCompanyName, txtCompany, txtCompanyID}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    txtCompanyID->hide();
    m_select = ui::make<QPushButton>(this, "cmdSelectCompany", QStringLiteral("&Select Company"));
    grid->addWidget(new QLabel(QStringLiteral("Company Name"), this), 1, 0);
    grid->addWidget(txtCompanyName, 1, 1);
    grid->addWidget(m_select, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Current Path"), this), 2, 0);
    grid->addWidget(txtCompany, 2, 1, 1, 2);
    lstCompanies = ui::RowList(
        this, "lstCompanies",
        {QStringLiteral("ID"), QStringLiteral("Company"), QStringLiteral("Path")}, {50, 200, 300});
    lstCompanies->hide();
    grid->addWidget(lstCompanies, 3, 0, 1, 3);
    connect(lstCompanies, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });
    if (auto *screen = qobject_cast<ui::Screen *>(parent))
        screen->setActsOnEnter(lstCompanies);
}

void CompanyChooser::setCompany(const CompanyChoice &company)
{
    // The folder is kept as it was handed in. Native separators are for the box alone, so callers
    // build file paths from company() and not from the text shown.
    m_company = company;
    txtCompanyName->setText(company.name);
    txtCompany->setText(QDir::toNativeSeparators(company.folder));
    txtCompanyID->setText(company.id);
}

void CompanyChooser::showCompanies()
{
    // A register row whose file is gone (a year change cut short) is no
    // company to back up or restore.
    m_listed.clear();
    for (const CompanyChoice &c : RegisteredCompanies())
        if (QFileInfo(QDir(c.folder).filePath(QLatin1String(dbModule::CompanyFileName))).isFile())
            m_listed << c;
    // The tree gets its rows in the order of m_listed, which lets pick use the row number as an
    // index into m_listed. Both have to be refilled together.
    lstCompanies->clear();
    for (const CompanyChoice &c : std::as_const(m_listed))
        lstCompanies->addTopLevelItem(
            new QTreeWidgetItem(QStringList{c.id, c.name, QDir::toNativeSeparators(c.folder)}));
    lstCompanies->show();
    // With a current row set, Enter works at once; an empty list has none, and pick then changes
    // nothing.
    if (lstCompanies->topLevelItemCount() > 0)
        lstCompanies->setCurrentItem(lstCompanies->topLevelItem(0));
    lstCompanies->setFocus();
}

bool CompanyChooser::listKey(QWidget *target, QKeyEvent *event)
{
    if (target != lstCompanies || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    // The key counts as handled even when no row could be picked, so Enter on an empty list goes
    // no further.
    pick();
    return true;
}

void CompanyChooser::pick()
{
    // Gives -1 when the list has no current item.
    const int row = lstCompanies->indexOfTopLevelItem(lstCompanies->currentItem());
    if (row < 0 || row >= m_listed.size())
        return;
    setCompany(m_listed.at(row));
    lstCompanies->hide();
    m_select->setFocus();
}

CompanyFileScreen::CompanyFileScreen(const char *name, const QString &title, data::Session &session,
                                     QWidget *parent)
    : ui::Screen(name, title, parent), m_session(session)
{
}

CompanyChooser *CompanyFileScreen::makeChooser(const QString &heading)
{
    m_chooser = new CompanyChooser(heading, this);
    return m_chooser;
}

void CompanyFileScreen::loadSessionCompany()
{
    setPlacement(QPoint(0, 0));
    m_chooser->setCompany(CompanyOfFolder(m_session.companyFolder()));
}

void CompanyFileScreen::setCompany(const QString &folder, const QString &name)
{
    trapped([&] { m_chooser->setCompany(CompanyOfFolder(folder, name)); });
}

void CompanyFileScreen::layOut(QWidget *note, QLayout *file, QPushButton *browse, QPushButton *run,
                               QPushButton *exit)
{
    setCancelButton(exit);
    QHBoxLayout *buttons = ui::ButtonRow({run, exit});
    // The stretch goes in front of both buttons and pushes them to the right.
    buttons->insertStretch(0);
    auto *layout = new QVBoxLayout(this);
    if (note)
        layout->addWidget(note);
    layout->addWidget(m_chooser);
    layout->addLayout(file);
    layout->addLayout(buttons);
    // The screen follows its size hint, so it grows when the company list appears and shrinks
    // again when pick hides it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::ConnectHandlers(this);
    setFirstBox(browse);
}

bool CompanyFileScreen::runShown(const std::function<void()> &work)
{
    try {
        // Exceptions of other types than the two caught below pass on to the caller.
        work();
    } catch (const He3Error &error) {
        ShowHe3Error(error);
        return false;
    } catch (const platform::DbError &error) {
        showError(error);
        return false;
    }
    return true;
}

bool CompanyFileScreen::previewKey(QWidget *target, QKeyEvent *event)
{
    return m_chooser->listKey(target, event) || ui::Screen::previewKey(target, event);
}

void CompanyFileScreen::cmdSelectCompany_Click()
{
    trapped([this] { m_chooser->showCompanies(); });
}

} // namespace settings
