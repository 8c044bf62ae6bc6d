#pragma once

#include <QWidget>

class QComboBox;

namespace nullsweep {

// The one window of the repair tool: fills every empty field of one table of
// the company data file that stands beside the tool.
class NullsweepWindow : public QWidget
{
    Q_OBJECT

public:
    explicit NullsweepWindow(const QString &programFolder, QWidget *parent = nullptr);

    // Repairs the named table; false (after its box) when it could not.
    bool RemoveNulls(const QString &table);

private:
    void Command1_Click();

    QString m_file;
    QComboBox *Combo1 = nullptr;
};

} // namespace nullsweep
