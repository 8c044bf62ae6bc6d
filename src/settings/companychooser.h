#pragma once

#include "backuprestore.h"

#include "ui/screen.h"

#include <QWidget>

#include <functional>

namespace data {
class Session;
}

namespace settings {

// The company part of the backup and restore screens: the chosen company's
// name, folder and register id in locked boxes, and "&Select Company",
// which lists the register's companies to pick another (Enter or a double
// click picks the row).
class CompanyChooser : public QWidget
{
    Q_OBJECT

public:
    CompanyChooser(const QString &heading, QWidget *parent);

    const CompanyChoice &company() const { return m_company; }
    void setCompany(const CompanyChoice &company);

    QPushButton *selectButton() const { return m_select; }
    // Lists the register's companies and puts the focus on the list.
    void showCompanies();
    // Enter on the list picks its row; true when the key was the list's.
    bool listKey(QWidget *target, QKeyEvent *event);

private:
    void pick();

    CompanyChoice m_company;
    QList<CompanyChoice> m_listed;
    QLineEdit *txtCompanyName = nullptr;
    QLineEdit *txtCompany = nullptr;
    QLineEdit *txtCompanyID = nullptr;
    QPushButton *m_select = nullptr;
    QTreeWidget *lstCompanies = nullptr;
};

// The base of the backup and restore screens: the company part, filled at
// the opening with the session's company or with the row the company list
// hands, and its keys.
class CompanyFileScreen : public ui::Screen
{
    Q_OBJECT

public:
    bool previewKey(QWidget *target, QKeyEvent *event) override;
    // The company to work on, as the company list's row names it (folder
    // and name); a screen already open turns to it.
    void setCompany(const QString &folder, const QString &name);

protected:
    CompanyFileScreen(const char *name, const QString &title, data::Session &session,
                      QWidget *parent);
    // Makes the company part under its heading.
    CompanyChooser *makeChooser(const QString &heading);
    // The session's company: the one last opened, created or carried on.
    void loadSessionCompany();
    // Lays the screen out at a fixed size: the note (none when null) over
    // the company part, the file part, and the run and exit buttons at the
    // right of the last row. Escape presses exit, the handlers are
    // connected and the focus starts on browse.
    void layOut(QWidget *note, QLayout *file, QPushButton *browse, QPushButton *run,
                QPushButton *exit);
    // Runs the backup or restore work; a failure of the file or of the
    // data is shown (false).
    bool runShown(const std::function<void()> &work);

    data::Session &m_session;
    CompanyChooser *m_chooser = nullptr;

protected slots:
    void cmdSelectCompany_Click();
};

} // namespace settings
