#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QKeyEvent;
class QLayout;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QWidget;

namespace data {
class Session;
}

namespace ui {
class Screen;
}

namespace stock {

// Registers the books and the stock screens in the table of screen openers:
// the sale and purchase books, the list of items, the stock register and the
// item ledger, one shared window each.
void RegisterBookScreens(data::Session &session);

// A book's heading and, beside it, its heading in the regional script.
QHBoxLayout *TitleRow(QWidget *screen, const QString &title, const char *regionalLabel);

// The stock screens' form: the heading, the choice of item and period, the
// list, and at its foot the progress bar on the left and the figure boxes
// on the right, each under its caption. Enter on the list is the screen's.
void LayOutStockScreen(ui::Screen *screen, QHBoxLayout *titles, QLayout *choice, QTreeWidget *list,
                       QProgressBar *bar,
                       std::initializer_list<std::pair<const char *, QLineEdit *>> boxes);

// Is the key Enter or Space pressed on a list that holds rows, which opens
// the row as a double-click does?
bool OpensRow(const QWidget *target, const QKeyEvent *event, const QTreeWidget *list);

} // namespace stock
