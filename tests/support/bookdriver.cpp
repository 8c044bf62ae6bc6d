/*
 * Reads and works a screen by looking its child widgets up afresh on each call, so a control the
 * screen has rebuilt is still found. Boxes, labels and buttons are found by object name, while
 * rows, ticks and page captions come from the screen's ui::PagedList. drive() has to come first,
 * as the lookups start from the screen it stores.
 */
#include "bookdriver.h"

#include "ui/pagedlist.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace testsupport {

QString BookDriver::text(const char *box) const
{
    return named<QLineEdit>(box)->text();
}

QString BookDriver::shown(const char *label) const
{
    return named<QLabel>(label)->text();
}

void BookDriver::setPeriod(const QDate &from, const QDate &to) const
{
    named<QDateEdit>("dtpFromDate")->setDate(from);
    named<QDateEdit>("dtpToDate")->setDate(to);
}

void BookDriver::click(const char *button) const
{
    named<QPushButton>(button)->click();
}

ui::PagedList *BookDriver::pages() const
{
    return m_screen->findChild<ui::PagedList *>();
}

QTreeWidget *BookDriver::list() const
{
    return named<QTreeWidget>("LV1");
}

QList<qint64> BookDriver::listedIds() const
{
    QList<qint64> ids;
    for (const ui::ListRow &row : pages()->shownRows())
        ids << row.id;
    return ids;
}

QList<qint64> BookDriver::tickedIds() const
{
    return pages()->checkedIds();
}

QStringList BookDriver::rowTexts(int row) const
{
    return pages()->shownRows().value(row).texts;
}

void BookDriver::tick(int row) const
{
    pages()->setChecked(row, true);
}

QString BookDriver::pageCaptions() const
{
    QStringList captions;
    for (const ui::PageLink &link : pages()->pageLinks())
        captions << link.caption;
    return captions.join(u' ');
}

bool BookDriver::clickPage(const QString &caption) const
{
    // The link the clerk sees on the bar.
    for (QToolButton *link : m_screen->findChildren<QToolButton *>(QStringLiteral("T_Page"))) {
        // The page links share one object name, so the caption tells them apart. Returning right
        // after the click keeps the loop off buttons the click may have replaced.
        if (link->text() == caption) {
            link->click();
            return true;
        }
    }
    return false;
}

} // namespace testsupport
