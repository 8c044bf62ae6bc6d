#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QTabBar;
class QStackedWidget;
class QToolButton;

namespace platform {

class RibbonGroup;

// A ribbon: tabs of categories of tool buttons, each button with a picture
// from the host's image list and a caption under it. The host appends tabs,
// categories and buttons in the order they are to stand, then calls
// redraw(). Keys of tabs, categories and buttons are separate name spaces.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    enum Theme
    {
        Black = 0,
        Blue = 1,
        Silver = 2
    };

    explicit Ribbon(QWidget *parent = nullptr);

    // Any value but Blue and Silver counts as Black.
    void setTheme(int theme);
    int theme() const { return m_theme; }
    // The ribbon's background colour under the current theme.
    QColor backColor() const;
    // A background picture of the current theme for the host window.
    QPixmap loadBackground(const QSize &size) const;

    // The pictures the buttons show; a button's picture 1 is images[0].
    void setImageList(const QList<QIcon> &images) { m_images = images; }
    // True centres each button's picture and caption within an equal width.
    void setButtonCenter(bool center) { m_buttonCenter = center; }
    bool buttonCenter() const { return m_buttonCenter; }

    void addTab(const QString &key, const QString &caption);
    void addCat(const QString &key, const QString &tabKey, const QString &caption,
                bool dialogButton);
    // An empty tool tip makes the caption the tool tip.
    void addButton(const QString &key, const QString &categoryKey, const QString &caption,
                   int picture, bool more = false, const QString &toolTip = {});
    // Lays out and draws everything appended so far; the first tab is shown.
    void redraw();
    // Forgets every tab, category and button.
    void clear();

    // What the ribbon holds, in order.
    QStringList tabKeys() const;
    QStringList tabCaptions() const;
    QStringList categoryKeys(const QString &tabKey) const;
    QString categoryCaption(const QString &categoryKey) const;
    QStringList buttonKeys(const QString &categoryKey) const;
    // The drawn button of a key, or nullptr before redraw().
    QToolButton *button(const QString &key) const;
    QToolButton *dialogButton(const QString &categoryKey) const;
    int currentTab() const;
    void setCurrentTab(int index);

signals:
    void ButtonClick(const QString &key, const QString &caption);
    void TabClick(const QString &key, const QString &caption);
    void CatClick(const QString &key, const QString &caption);

private:
    struct Tab
    {
        QString key;
        QString caption;
    };
    struct Category
    {
        QString key;
        QString tabKey;
        QString caption;
        bool dialogButton = false;
    };
    struct Button
    {
        QString key;
        QString categoryKey;
        QString caption;
        int picture = 0;
        bool more = false;
        QString toolTip;
    };

    QWidget *buildPage(const Tab &tab);
    RibbonGroup *buildCategory(const Category &category);
    QToolButton *buildButton(const Button &button);
    QIcon picture(int position) const;
    void applyTheme();

    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<Tab> m_tabs;
    QList<Category> m_categories;
    QList<Button> m_buttons;
    QList<QIcon> m_images;
    int m_theme = Black;
    bool m_buttonCenter = true;
};

} // namespace platform
