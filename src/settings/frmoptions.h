#pragma once

#include "data/options.h"
#include "ui/screen.h"

#include <QList>

namespace data {
class Session;
}

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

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

    struct Control
    {
        QWidget *widget;
        QString column;
        Rule rule;
    };

    explicit frmOptions(data::Session &session, QWidget *parent = nullptr);

    const QList<Control> &controls() const { return m_controls; }

private slots:
    void cmdUpdate_Click();
    void cmdClose_Click();
    void cboInputMethod_Click();

private:
    void buildLayout();
    QWidget *milkPage();
    QWidget *slipPage();
    QWidget *ratesPage();
    QWidget *chartPage();
    QWidget *hiddenGroup();
    // Each control is added with its column and takes the column's rule.
    void addControl(QWidget *widget, const char *column);
    QLineEdit *addBox(QGridLayout *grid, int row, const char *name, const char *column,
                      const QString &label, int col = 0);
    QCheckBox *addCheck(QGridLayout *grid, int row, const char *name, const char *column,
                        const QString &label, int col = 0);
    QComboBox *addList(QGridLayout *grid, int row, const char *name, const char *column,
                       const QString &label, int col = 0);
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
