#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTreeWidget;

namespace ui {
class PagedList;
}

namespace testsupport {

// Drives a book screen (a list of entries over ui::PagedList) as the clerk
// does: its controls by name, the list's rows, ticks and page links.
class BookDriver
{
public:
    // The screen driven from now on.
    void drive(QWidget *screen) { m_screen = screen; }
    QWidget *screen() const { return m_screen; }

    template <class W> W *named(const char *name) const
    {
        return m_screen->findChild<W *>(QLatin1String(name));
    }
    // The text of a box or of a label.
    QString text(const char *box) const;
    QString shown(const char *label) const;
    void setPeriod(const QDate &from, const QDate &to) const;
    void click(const char *button) const;

    ui::PagedList *pages() const;
    QTreeWidget *list() const;
    QList<qint64> listedIds() const;
    QList<qint64> tickedIds() const;
    // The row's texts as the list shows them.
    QStringList rowTexts(int row) const;
    void tick(int row) const;
    // The page bar's captions, space-separated, and a click on one of them
    // (false when the bar has no such link).
    QString pageCaptions() const;
    bool clickPage(const QString &caption) const;

private:
    QPointer<QWidget> m_screen;
};

} // namespace testsupport
