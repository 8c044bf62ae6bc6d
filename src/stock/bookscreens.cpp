#include "bookscreens.h"

#include "itemledgerform.h"
#include "itemsbookform.h"
#include "salebookform.h"
#include "stockregisterform.h"

#include "ui/bookscreen.h"
#include "ui/forms.h"
#include "ui/mainwindow.h"
#include "ui/screen.h"
#include "ui/screennames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace stock {

void RegisterBookScreens(data::Session &session)
{
    mainwindow::RegisterScreen<frmSaleRegister>(session, QLatin1String(screens::frmSaleRegister));
    mainwindow::RegisterScreen<frmPurchaseRegister>(session,
                                                    QLatin1String(screens::frmPurchaseRegister));
    mainwindow::RegisterScreen<frmItemsBook>(session, QLatin1String(screens::frmItemsBook));
    mainwindow::RegisterScreen<frmStockRegister>(session, QLatin1String(screens::frmStockRegister));
    mainwindow::RegisterScreen<frmItemLedger>(session, QLatin1String(screens::frmItemLedger));
}

QHBoxLayout *TitleRow(QWidget *screen, const QString &title, const char *regionalLabel)
{
    return ui::TitleRow(screen, title, regionalLabel);
}

void LayOutStockScreen(ui::Screen *screen, QHBoxLayout *titles, QLayout *choice, QTreeWidget *list,
                       QProgressBar *bar,
                       std::initializer_list<std::pair<const char *, QLineEdit *>> boxes)
{
    auto *figures = new QGridLayout;
    int column = 0;
    for (const auto &[caption, box] : boxes) {
        figures->addWidget(new QLabel(QLatin1String(caption), screen), 0, column);
        figures->addWidget(box, 1, column++);
    }
    auto *foot = new QHBoxLayout;
    foot->addWidget(bar, 1);
    foot->addLayout(figures);
    auto *layout = new QVBoxLayout(screen);
    layout->addLayout(titles);
    layout->addLayout(choice);
    layout->addWidget(list, 1);
    layout->addLayout(foot);
    ui::ConnectHandlers(screen);
    screen->setActsOnEnter(list);
}

bool OpensRow(const QWidget *target, const QKeyEvent *event, const QTreeWidget *list)
{
    const int key = event->key();
    return (target == list || target == list->viewport()) && event->type() == QEvent::KeyPress &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
           list->topLevelItemCount() > 0;
}

} // namespace stock
