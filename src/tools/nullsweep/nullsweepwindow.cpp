/*
 * Offers a choice of tables and a button that runs the null repair on the chosen one, in a company
 * file whose path is fixed at construction. The click passes the combo box text to RemoveNulls,
 * which calls nullrepair and turns a DbError into a message box, so that exception does not escape
 * into Qt's event loop.
 */
#include "nullsweepwindow.h"

#include "data/dbmodule.h"
#include "data/nullrepair.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>

namespace desktop = platform::desktop;
using platform::DbError;

namespace nullsweep {

namespace {

constexpr auto Title = "Nullsweep";

void showError(const DbError &error)
{
    desktop::message(desktop::errorNoText(error.number(), error.description(), false),
                     QLatin1String(Title));
}

} // namespace

NullsweepWindow::NullsweepWindow(const QString &programFolder, QWidget *parent)
    : QWidget(parent),
      m_file(QDir(programFolder).filePath(QLatin1String(dbModule::CompanyFileName)))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // These texts go to the repair unchanged as table names, so rewording one for display would
    // change which table is asked for.
    Combo1->addItems(
        {QStringLiteral("Account"), QStringLiteral("Items"), QStringLiteral("MilkRates")});
    QFont font(QStringLiteral("Trebuchet MS"), 12);
    font.setBold(true);
    Combo1->setFont(font);
    Combo1->setCurrentIndex(0);
    auto *Command1 = new QPushButton(QStringLiteral("Remove Null"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &NullsweepWindow::Command1_Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Combo1);
    layout->addWidget(Command1);
}

bool NullsweepWindow::RemoveNulls(const QString &table)
{
    try {
        nullrepair::RepairTableInFile(m_file, table);
    } catch (const DbError &error) {
        showError(error); // refused or rolled back: the table is as it was
        return false;
    }
    return true;
}

void NullsweepWindow::Command1_Click()
{
    // A failure has already shown its own box inside RemoveNulls, so only success is reported
    // here.
    if (RemoveNulls(Combo1->currentText()))
        desktop::message(QStringLiteral("OK"), QLatin1String(Title));
}

} // namespace nullsweep
