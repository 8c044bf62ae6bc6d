#include "ribbon.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

// A category: its buttons over its caption. Where the page is short of room
// it stands compact: small pictures with the captions beside them, stacked
// in as many rows as the height of a large button holds.
class RibbonGroup : public QFrame
{
public:
    explicit RibbonGroup(QWidget *parent = nullptr) : QFrame(parent)
    {
        setProperty("ribbonRole", QStringLiteral("category"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(3, 2, 3, 1);
        column->setSpacing(1);
        m_grid = new QGridLayout;
        m_grid->setSpacing(1);
        column->addLayout(m_grid);
    }

    void addButton(QToolButton *button)
    {
        m_buttons << button;
        m_large << button->minimumWidth();
        place();
    }
    // The caption stands at the foot in either way of standing.
    void addFooter(QLayout *footer)
    {
        auto *column = static_cast<QVBoxLayout *>(layout());
        column->addStretch(1);
        column->addLayout(footer);
    }

    bool compact() const { return m_compact; }
    void setCompact(bool compact)
    {
        if (compact == m_compact)
            return;
        m_compact = compact;
        place();
    }

    // The width the category takes in either way of standing, measured once
    // for the fonts and style it is drawn with.
    int widthWhen(bool compact)
    {
        if (m_largeWidth < 0)
            measure();
        return compact ? m_compactWidth : m_largeWidth;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            m_largeWidth = -1;
        QFrame::changeEvent(event);
    }

private:
    void measure()
    {
        ensurePolished();
        const bool was = m_compact;
        m_compact = false;
        place();
        m_largeHeight = 0;
        for (const QToolButton *button : std::as_const(m_buttons))
            m_largeHeight = std::max(m_largeHeight, button->sizeHint().height());
        m_largeWidth = sizeHint().width();
        m_compact = true;
        place();
        m_compactWidth = sizeHint().width();
        m_compact = was;
        place();
    }

    void place()
    {
        for (QToolButton *button : std::as_const(m_buttons)) {
            m_grid->removeWidget(button);
            button->setToolButtonStyle(m_compact ? Qt::ToolButtonTextBesideIcon
                                                 : Qt::ToolButtonTextUnderIcon);
            button->setIconSize(m_compact ? QSize(16, 16) : QSize(32, 32));
        }
        // As many compact buttons stand one over another as the height of a
        // large one holds, so that the ribbon keeps its height.
        int rows = 1;
        if (m_compact && !m_buttons.isEmpty()) {
            const int spacing = m_grid->verticalSpacing();
            const int small = std::max(1, m_buttons.first()->sizeHint().height()) + spacing;
            rows = std::clamp((m_largeHeight + spacing) / small, 1, 3);
        }
        for (qsizetype i = 0; i < m_buttons.size(); ++i) {
            QToolButton *button = m_buttons.at(i);
            const int at = int(i);
            button->setMinimumWidth(m_compact ? 0 : m_large.at(i));
            if (m_compact)
                m_grid->addWidget(button, at % rows, at / rows);
            else
                m_grid->addWidget(button, 0, at);
        }
    }

    QGridLayout *m_grid = nullptr;
    QList<QToolButton *> m_buttons;
    QList<int> m_large; // each button's least width when large
    bool m_compact = false;
    int m_largeWidth = -1; // unknown until measured
    int m_compactWidth = -1;
    int m_largeHeight = 2 * 24; // of the tallest large button, once measured
};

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

// A tool button that can carry the small "more" mark in its corner.
class RibbonButton : public QToolButton
{
public:
    RibbonButton(bool more, QWidget *parent) : QToolButton(parent), m_more(more) {}

protected:
    // A focused button is pressed by Enter as by Space, as on every screen.
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            click();
            return;
        }
        QToolButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        if (!m_more)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        const QPointF corner(width() - 4.0, height() - 4.0);
        const QPointF mark[3] = {corner + QPointF(-7, -4), corner + QPointF(0, -4),
                                 corner + QPointF(-3.5, 0)};
        painter.drawPolygon(mark, 3);
    }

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
    explicit RibbonPage(QWidget *parent = nullptr) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        m_row = new QWidget;
        m_row->setProperty("ribbonRole", QStringLiteral("row"));
        m_layout = new QHBoxLayout(m_row);
        m_layout->setContentsMargins(4, 4, 4, 2);
        m_layout->setSpacing(2);
        setWidget(m_row);
        m_back = makeArrow(Qt::LeftArrow, QStringLiteral("ribbonScrollLeft"), -1);
        m_on = makeArrow(Qt::RightArrow, QStringLiteral("ribbonScrollRight"), 1);
        // An arrow at an end of the row has nothing more to show.
        const auto ends = [this] {
            const QScrollBar *bar = horizontalScrollBar();
            m_back->setEnabled(bar->value() > bar->minimum());
            m_on->setEnabled(bar->value() < bar->maximum());
        };
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, ends);
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, ends);
    }

    void addGroup(RibbonGroup *group)
    {
        m_groups << group;
        m_layout->addWidget(group);
    }
    void finish() { m_layout->addStretch(1); }

    // The page asks the width of its row as it stands, yet takes any width.
    QSize sizeHint() const override { return m_row->sizeHint(); }
    QSize minimumSizeHint() const override { return QSize(0, m_row->minimumSizeHint().height()); }

    // Stands each category large or compact for the room there is.
    void fit()
    {
        const int room = contentsRect().width();
        const QMargins margins = m_layout->contentsMargins();
        const int spacing = m_layout->spacing() * int(std::max<qsizetype>(0, m_groups.size() - 1));
        int need = margins.left() + margins.right() + spacing;
        for (RibbonGroup *group : std::as_const(m_groups))
            need += group->widthWhen(false);
        qsizetype large = m_groups.size();
        while (need > room && large > 0) {
            --large;
            need += m_groups.at(large)->widthWhen(true) - m_groups.at(large)->widthWhen(false);
        }
        for (qsizetype i = 0; i < m_groups.size(); ++i)
            m_groups.at(i)->setCompact(i >= large);
        const bool scrolls = need > room;
        const int arrow = scrolls ? ArrowWidth : 0;
        setViewportMargins(arrow, 0, arrow, 0);
        m_back->setVisible(scrolls);
        m_on->setVisible(scrolls);
        placeArrows();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fit();
    }

    void showEvent(QShowEvent *event) override
    {
        QScrollArea::showEvent(event);
        fit();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 2);
        event->accept();
    }

private:
    static constexpr int ArrowWidth = 14;

    QToolButton *makeArrow(Qt::ArrowType type, const QString &name, int direction)
    {
        auto *arrow = new QToolButton(this);
        arrow->setObjectName(name);
        arrow->setArrowType(type);
        arrow->setAutoRaise(true);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->hide();
        connect(arrow, &QToolButton::clicked, this, [this, direction] {
            QScrollBar *bar = horizontalScrollBar();
            bar->setValue(bar->value() + direction * std::max(40, viewport()->width() / 4));
        });
        return arrow;
    }

    void placeArrows()
    {
        const QRect inside = contentsRect();
        m_back->setGeometry(inside.left(), inside.top(), ArrowWidth, inside.height());
        m_on->setGeometry(inside.right() - ArrowWidth + 1, inside.top(), ArrowWidth,
                          inside.height());
    }

    QWidget *m_row = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QList<RibbonGroup *> m_groups;
    QToolButton *m_back = nullptr;
    QToolButton *m_on = nullptr;
};

void RibbonButton::focusInEvent(QFocusEvent *event)
{
    QToolButton::focusInEvent(event);
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *page = dynamic_cast<RibbonPage *>(w)) {
            page->ensureWidgetVisible(this, 0, 0);
            return;
        }
    }
}

} // namespace

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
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
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index < m_tabs.size())
            emit TabClick(m_tabs.at(index).key, m_tabs.at(index).caption);
    });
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
        delete page;
    }
    for (const Tab &tab : std::as_const(m_tabs)) {
        m_tabBar->addTab(tab.caption);
        m_pages->addWidget(buildPage(tab));
    }
    setCurrentTab(0);
    applyTheme();
}

QWidget *Ribbon::buildPage(const Tab &tab)
{
    auto *page = new RibbonPage;
    page->setObjectName(QLatin1String("ribbonTab_") + tab.key);
    for (const Category &category : std::as_const(m_categories)) {
        if (category.tabKey == tab.key)
            page->addGroup(buildCategory(category));
    }
    page->finish();
    return page;
}

RibbonGroup *Ribbon::buildCategory(const Category &category)
{
    auto *group = new RibbonGroup;
    group->setObjectName(QLatin1String("ribbonCategory_") + category.key);
    for (const Button &button : std::as_const(m_buttons)) {
        if (button.categoryKey == category.key)
            group->addButton(buildButton(button));
    }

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
    if (m_buttonCenter)
        tool->setMinimumWidth(64);
    tool->setProperty("more", button.more);
    connect(tool, &QToolButton::clicked, this,
            [this, button] { emit ButtonClick(button.key, button.caption); });
    return tool;
}

QIcon Ribbon::picture(int position) const
{
    if (position >= 1 && position <= m_images.size() && !m_images.at(position - 1).isNull())
        return m_images.at(position - 1);
    return style()->standardIcon(QStyle::SP_FileIcon);
}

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
    QStringList keys;
    for (const Category &category : m_categories) {
        if (category.tabKey == tabKey)
            keys << category.key;
    }
    return keys;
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
    QStringList keys;
    for (const Button &button : m_buttons) {
        if (button.categoryKey == categoryKey)
            keys << button.key;
    }
    return keys;
}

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
        m_pages->setCurrentIndex(index);
    }
}

} // namespace platform
