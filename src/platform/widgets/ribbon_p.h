#pragma once

// The widgets a ribbon is drawn with: its tab pages, their categories and
// the buttons in them.

#include <QFrame>
#include <QScrollArea>
#include <QToolButton>

class QGridLayout;
class QHBoxLayout;

namespace platform {

// A category: its buttons over its caption. Where the page is short of room
// it stands compact: small pictures with the captions beside them, stacked
// in as many rows as the height of a large button holds.
class RibbonGroup : public QFrame
{
public:
    explicit RibbonGroup(QWidget *parent = nullptr);

    void addButton(QToolButton *button);
    // The caption stands at the foot in either way of standing.
    void addFooter(QLayout *footer);

    bool compact() const { return m_compact; }
    void setCompact(bool compact);

    // The width the category takes in either way of standing, measured once
    // for the fonts and style it is drawn with.
    int widthWhen(bool compact);

protected:
    void changeEvent(QEvent *event) override;

private:
    void measure();
    void place();

    QGridLayout *m_grid = nullptr;
    QList<QToolButton *> m_buttons;
    QList<int> m_large; // each button's least width when large
    bool m_compact = false;
    int m_largeWidth = -1; // unknown until measured
    int m_compactWidth = -1;
    int m_largeHeight = 2 * 24; // of the tallest large button, once measured
};

// A tool button that can carry the small "more" mark in its corner.
class RibbonButton : public QToolButton
{
public:
    RibbonButton(bool more, QWidget *parent) : QToolButton(parent), m_more(more) {}

protected:
    // A focused button is pressed by Enter as by Space, as on every screen.
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A button reached by the keys while its page is scrolled is brought into
    // sight.
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_more;
};

// A tab's page: its categories in a row. When the row is wider than the
// ribbon, the categories from the right stand compact one by one, as far as
// that makes it fit; a row that is still too wide scrolls, by the arrows at
// its ends, by the wheel, and to every button the keys reach.
class RibbonPage : public QScrollArea
{
public:
    explicit RibbonPage(QWidget *parent = nullptr);

    void addGroup(RibbonGroup *group);
    void finish();

    // The page asks the width of its row as it stands, yet takes any width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Stands each category large or compact for the room there is.
    void fit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    static constexpr int ArrowWidth = 14;

    QToolButton *makeArrow(Qt::ArrowType type, const QString &name, int direction);
    void placeArrows();

    QWidget *m_row = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QList<RibbonGroup *> m_groups;
    QToolButton *m_back = nullptr;
    QToolButton *m_on = nullptr;
};

} // namespace platform
