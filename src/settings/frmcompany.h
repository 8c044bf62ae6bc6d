#pragma once

#include "data/companyrecord.h"
#include "ui/screen.h"

#include <QMap>

namespace data {
class Session;
}

// The company information screen: edits the company's own row, a box for
// each column of data::companyInfoFields(). Four boxes are shown; the
// others are never shown, loaded and written back with the rest so a save
// keeps them.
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
    // The box of the company's name, which a save cannot do without.
    QLineEdit *nameBox() const { return m_boxes.value(data::companyInfoColumns().first()); }
    void Form_Load();
    void ClearTextBoxes();
    void LoadCompanyFields();
    void SaveCompanyFields();

    QMap<QString, QLineEdit *> m_boxes; // by column
    QLabel *lblDairyInfo = nullptr;

    data::Session &m_session;
};
