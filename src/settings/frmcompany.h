#pragma once

#include "ui/screen.h"
#include <QMap>

namespace data {
class Session;
}

class QLabel;
class QLineEdit;

// The company information screen: edits the company's own row. Four boxes
// are shown; the other columns of the row sit in boxes that are never
// shown, loaded and written back with the rest so a save keeps them.
class frmCompany : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmCompany(data::Session &session, QWidget *parent = nullptr);

    // The box of a column of the row (tests, and the screen itself).
    QLineEdit *box(const QString &column) const { return m_boxes.value(column); }

private slots:
    void cmdUpdate_Click();

private:
    void buildLayout();
    QLineEdit *addBox(QWidget *panel, const QString &column, const QString &objectName,
                      const QString &label);
    void Form_Load();
    void ClearTextBoxes();
    void LoadCompanyFields();
    void SaveCompanyFields();

    QMap<QString, QLineEdit *> m_boxes; // by column
    QLabel *lblDairyInfo = nullptr;

    data::Session &m_session;
};
