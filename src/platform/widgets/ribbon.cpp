/*
 * Draws a ribbon from three flat lists, of tabs, categories and buttons, in which a category names
 * its tab by key and a button its category. The add calls only append to these lists; redraw()
 * throws the old widgets away and builds a page for each tab, its groups and their buttons from
 * the lists. Pictures and button centring are read while the buttons are built, so a change to
 * them shows at the next redraw(), whereas a theme applies at once. Clicks leave as signals with
 * the key and caption of what was clicked.
 */
#include "ribbon.h"

#include "ribbon_p.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace platform {

namespace {

struct Palette
{
    QColor back;  // the ribbon's own colour
    QColor light; // top of the gradients
    QColor text;
    QColor border;
};

Palette paletteOf(int theme)
{
    switch (theme) {
    case Ribbon::Blue:
        return {QColor(191, 219, 255), QColor(227, 239, 255), QColor(21, 66, 139),
                QColor(141, 178, 227)};
    case Ribbon::Silver:
        return {QColor(208, 212, 221), QColor(240, 241, 245), QColor(60, 60, 60),
                QColor(165, 172, 181)};
    default:
        return {QColor(83, 83, 83), QColor(120, 120, 120), QColor(Qt::white), QColor(40, 40, 40)};
    }
}

// Hands each item that belongs to the tab or category `owner` to `take`, in
// the order they were added.
template <typename Item, typename Take>
void eachUnder(const QList<Item> &items, QString Item::*ownerKey, const QString &owner, Take take)
{
    for (const Item &item : items) {
        if (item.*ownerKey == owner)
            take(item);
    }
}

template <typename Item>
QStringList keysUnder(const QList<Item> &items, QString Item::*ownerKey, const QString &owner)
{
    QStringList keys;
    eachUnder(items, ownerKey, owner, [&keys](const Item &item) { keys << item.key; });
    return keys;
}

} // namespace

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    // Without this attribute a subclass of QWidget does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("ribbonTabs"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // Tab reaches the tabs too, and the arrows change the tab, so every
    // page's commands can be had from the keyboard.
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ribbonPages"));
    layout->addWidget(m_tabBar);
    layout->addWidget(m_pages);
    // TabClick tells of mouse clicks only, even on the tab already shown; a change by the arrow
    // keys or setCurrentTab() sends none. The index is -1 when the click hits no tab.
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index < m_tabs.size())
            emit TabClick(m_tabs.at(index).key, m_tabs.at(index).caption);
    });
    // The pages follow the tab bar by index, however the tab was changed, so page i must stay the
    // page of tab i.
    connect(m_tabBar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyTheme();
}

void Ribbon::setTheme(int theme)
{
    m_theme = (theme == Blue || theme == Silver) ? theme : Black;
    applyTheme();
}

QColor Ribbon::backColor() const
{
    return paletteOf(m_theme).back;
}

QPixmap Ribbon::loadBackground(const QSize &size) const
{
    // A pixmap without area cannot be painted on, so an empty or invalid size such as 0 x 40 gives
    // a 64 x 64 picture.
    const QSize area = size.isValid() && !size.isEmpty() ? size : QSize(64, 64);
    QPixmap picture(area);
    const Palette colours = paletteOf(m_theme);
    QLinearGradient gradient(0, 0, 0, area.height());
    gradient.setColorAt(0, colours.back);
    gradient.setColorAt(1, colours.light);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

void Ribbon::addTab(const QString &key, const QString &caption)
{
    m_tabs.append({key, caption});
}

// The tab need not exist yet, as keys are only matched in redraw(). A category whose tab key
// matches no tab is kept in the list but not drawn.
void Ribbon::addCat(const QString &key, const QString &tabKey, const QString &caption,
                    bool dialogButton)
{
    m_categories.append({key, tabKey, caption, dialogButton});
}

void Ribbon::addButton(const QString &key, const QString &categoryKey, const QString &caption,
                       int picture, bool more, const QString &toolTip)
{
    m_buttons.append({key, categoryKey, caption, picture, more, toolTip});
}

void Ribbon::clear()
{
    m_tabs.clear();
    m_categories.clear();
    m_buttons.clear();
    redraw();
}

void Ribbon::redraw()
{
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(0);
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        m_pages->removeWidget(page);
        // removeWidget() only takes the page out of the stack. Deleting it destroys its groups and
        // buttons too, so pointers got from button() or dialogButton() before a redraw must not be
        // used after it.
        delete page;
    }
    for (const Tab &tab : std::as_const(m_tabs)) {
        m_tabBar->addTab(tab.caption);
        m_pages->addWidget(buildPage(tab));
    }
    // The tab bar makes its first tab current before that tab's page is in the stack, so the
    // choice is made again once both are complete. An empty ribbon is left as it is.
    setCurrentTab(0);
    applyTheme();
}

QWidget *Ribbon::buildPage(const Tab &tab)
{
    auto *page = new RibbonPage;
    page->setObjectName(QLatin1String("ribbonTab_") + tab.key);
    eachUnder(m_categories, &Category::tabKey, tab.key,
              [&](const Category &category) { page->addGroup(buildCategory(category)); });
    page->finish();
    return page;
}

RibbonGroup *Ribbon::buildCategory(const Category &category)
{
    auto *group = new RibbonGroup;
    group->setObjectName(QLatin1String("ribbonCategory_") + category.key);
    eachUnder(m_buttons, &Button::categoryKey, category.key,
              [&](const Button &button) { group->addButton(buildButton(button)); });

    auto *footer = new QHBoxLayout;
    footer->setSpacing(0);
    auto *caption = new QLabel(category.caption);
    caption->setAlignment(Qt::AlignCenter);
    caption->setProperty("ribbonRole", QStringLiteral("caption"));
    footer->addWidget(caption, 1);
    if (category.dialogButton) {
        auto *dialog = new QToolButton;
        dialog->setObjectName(QLatin1String("ribbonDialog_") + category.key);
        dialog->setAutoRaise(true);
        dialog->setArrowType(Qt::DownArrow);
        dialog->setFixedSize(14, 14);
        dialog->setToolTip(category.caption);
        // The category is captured by value: the reference points into m_categories, whose items
        // move or go as the list changes, while the button lives on until the next redraw.
        connect(dialog, &QToolButton::clicked, this,
                [this, category] { emit CatClick(category.key, category.caption); });
        footer->addWidget(dialog);
    }
    group->addFooter(footer);
    return group;
}

QToolButton *Ribbon::buildButton(const Button &button)
{
    auto *tool = new RibbonButton(button.more, nullptr);
    tool->setObjectName(QLatin1String("ribbonButton_") + button.key);
    tool->setText(button.caption);
    tool->setIcon(picture(button.picture));
    tool->setIconSize(QSize(32, 32));
    tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tool->setAutoRaise(true);
    tool->setToolTip(button.toolTip.isEmpty() ? button.caption : button.toolTip);
    // Must be set before the button goes to its group, which notes this width as the one to
    // restore when it returns from compact.
    if (m_buttonCenter)
        tool->setMinimumWidth(64);
    tool->setProperty("more", button.more);
    connect(tool, &QToolButton::clicked, this,
            [this, button] { emit ButtonClick(button.key, button.caption); });
    return tool;
}

// Positions count from 1: with three images, 3 gives the last one, while 0, 4 or the place of a
// null icon gives the style's file icon.
QIcon Ribbon::picture(int position) const
{
    if (position >= 1 && position <= m_images.size() && !m_images.at(position - 1).isNull())
        return m_images.at(position - 1);
    return style()->standardIcon(QStyle::SP_FileIcon);
}

// The placeholders are light, back, text and border, in this order. The selectors depend on names
// set elsewhere: the object name ribbonPages, the ribbonRole properties of rows, groups and
// captions, and the class name, in which a style sheet writes :: as --.
void Ribbon::applyTheme()
{
    const Palette c = paletteOf(m_theme);
    setStyleSheet(
        QStringLiteral("platform--Ribbon, #ribbonPages > QWidget { background: qlineargradient("
                       "x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }"
                       "QTabBar::tab { color: %3; padding: 4px 16px; border: 1px solid transparent;"
                       " background: transparent; }"
                       "QTabBar::tab:selected { background: %1; border-color: %4;"
                       " border-bottom-color: %1; }"
                       "QWidget[ribbonRole=\"row\"] { background: transparent; }"
                       "QFrame[ribbonRole=\"category\"] { border: 1px solid %4; border-radius: 3px;"
                       " background: transparent; }"
                       "QLabel[ribbonRole=\"caption\"] { color: %3; border: none;"
                       " background: transparent; }"
                       "QToolButton { color: %3; }")
            .arg(c.light.name(), c.back.name(), c.text.name(), c.border.name()));
}

QStringList Ribbon::tabKeys() const
{
    QStringList keys;
    for (const Tab &tab : m_tabs)
        keys << tab.key;
    return keys;
}

QStringList Ribbon::tabCaptions() const
{
    QStringList captions;
    for (const Tab &tab : m_tabs)
        captions << tab.caption;
    return captions;
}

QStringList Ribbon::categoryKeys(const QString &tabKey) const
{
    return keysUnder(m_categories, &Category::tabKey, tabKey);
}

QString Ribbon::categoryCaption(const QString &categoryKey) const
{
    for (const Category &category : m_categories) {
        if (category.key == categoryKey)
            return category.caption;
    }
    return {};
}

QStringList Ribbon::buttonKeys(const QString &categoryKey) const
{
    return keysUnder(m_buttons, &Button::categoryKey, categoryKey);
}

// Searches the pages of all tabs by object name, so it sees what the last redraw() built, whereas
// buttonKeys() also lists buttons added since. An unknown key gives nullptr.
QToolButton *Ribbon::button(const QString &key) const
{
    return m_pages->findChild<QToolButton *>(QLatin1String("ribbonButton_") + key);
}

QToolButton *Ribbon::dialogButton(const QString &categoryKey) const
{
    return m_pages->findChild<QToolButton *>(QLatin1String("ribbonDialog_") + categoryKey);
}

int Ribbon::currentTab() const
{
    return m_tabBar->currentIndex();
}

void Ribbon::setCurrentTab(int index)
{
    if (index >= 0 && index < m_tabBar->count()) {
        m_tabBar->setCurrentIndex(index);
        // Set here as well, because the tab bar sends no currentChanged when the index is already
        // current.
        m_pages->setCurrentIndex(index);
    }
}

} // namespace platform
