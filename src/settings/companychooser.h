#pragma once

#include "backuprestore.h"

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QTreeWidget;
class QPushButton;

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

} // namespace settings
