#pragma once

#include "data/options.h"
#include "settings/optioncontrols.h"
#include "ui/layouting.h"
#include "ui/screen.h"

#include <QList>

namespace data {
class Session;
}

// The company's settings: every column of the Options row in a control of
// its own, loaded and stored by the column's rule, and the language pack's
// main language. Without the right to modify the settings the screen shows
// them without its Save button.
class frmOptions : public ui::Screen
{
    Q_OBJECT

public:
    // How a control shows and stores its column: the settings catalogue's
    // rule of the column.
    using Rule = data::OptionControl;

    using Control = settings::OptionBinding;

    explicit frmOptions(data::Session &session, QWidget *parent = nullptr);

    const QList<Control> &controls() const { return m_controls; }

private slots:
    void cmdUpdate_Click();
    void cmdClose_Click();
    void cboInputMethod_Click();

private:
    void buildLayout();
    QWidget *milkPage();
    QList<QList<ui::LayoutItem>> checkPairs(QWidget *box);
    QWidget *slipPage();
    QWidget *ratesPage();
    QWidget *chartPage();
    QWidget *hiddenGroup();
    // Each control is made with its column and takes the column's rule.
    void addControl(QWidget *widget, const char *column);
    QLineEdit *box(QWidget *parent, const char *name, const char *column);
    QCheckBox *check(QWidget *parent, const char *name, const char *column, const char *label);
    QComboBox *list(QWidget *parent, const char *name, const char *column);
    void Form_Load();
    void ClearTextBoxes();
    void LoadOptions();
    void LoadLanguages();
    QVariantMap SaveOptions() const;

    data::Session &m_session;
    QList<Control> m_controls;
    QTabWidget *tabOptions = nullptr;
    QComboBox *cboInputMethod = nullptr;
    QComboBox *cboOT10 = nullptr;
    QLabel *lblSNF = nullptr;
    QPushButton *cmdUpdate = nullptr;
};
