#include "farmercodebox.h"

#include "keyboard.h"
#include "keyfilters.h"
#include "screen.h"
#include "screens.h"
#include "trap.h"

#include "data/lookups.h"
#include "data/session.h"
#include "platform/core/numbers.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <optional>

namespace ui {

namespace {

enum Column
{
    NameColumn,
    IdColumn,
    CodeColumn,
    MobileColumn,
};

// A stored code as the list and the comparison of Enter write it: a whole
// number without decimals, a fraction in its plain form, Null as nothing.
QString codeText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::Double)
        return numbers::plainNumber(value.toDouble());
    return value.toString();
}

} // namespace

struct FarmerCodeBox::Private
{
    platform::Database db;
    QLineEdit *codeBox = nullptr;
    QFrame *frame = nullptr;
    QTreeWidget *list = nullptr;
    std::function<qint64()> selectedId;
    // The text the list's rows were read for; the lookup refills the list
    // when the box holds another (a text pasted with the mouse).
    std::optional<QString> filledFor;
    // The next focus of the box comes from a pick: it shows no list.
    bool pickFocus = false;
    // The next focus of the box comes from Backspace in the list: the caret
    // goes after the last character, nothing selected.
    bool caretToEnd = false;
};

FarmerCodeBox::FarmerCodeBox(platform::Database db, QLineEdit *codeBox, QFrame *frame,
                             QTreeWidget *list, std::function<qint64()> selectedId, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->db = std::move(db);
    d->codeBox = codeBox;
    d->frame = frame;
    d->list = list;
    d->selectedId = std::move(selectedId);
    dbModule::KeyFilter::install(codeBox, dbModule::KeyFilter::Kind::SqlChar);
    codeBox->installEventFilter(this);
    list->installEventFilter(this);

    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("Farmer Name"), QStringLiteral("AccountID"),
                           QStringLiteral("Code"), QStringLiteral("Mobile")});
    list->setColumnHidden(IdColumn, true);
    // Widths in twips, at 15 twips a pixel.
    list->setColumnWidth(NameColumn, 2500 / 15);
    list->setColumnWidth(CodeColumn, 2000 / 15);
    list->setColumnWidth(MobileColumn, 2200 / 15);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Down arrow is the way in from the box; the list is no stop of Tab and
    // Enter on their way round the screen.
    list->setFocusPolicy(Qt::ClickFocus);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { takeRow(); });

    frame->hide();
}

FarmerCodeBox::~FarmerCodeBox() = default;

void FarmerCodeBox::showSearchList()
{
    Trapped(ErrorBox::ErrorNo, [this] { fillList(); });
    d->frame->show();
    d->frame->raise();
}

void FarmerCodeBox::hideSearchList()
{
    d->frame->hide();
}

bool FarmerCodeBox::isListShown() const
{
    return !d->frame->isHidden();
}

void FarmerCodeBox::fillList()
{
    const QString text = d->codeBox->text();
    const QList<QVariantList> rows = data::FarmersStartingWith(d->db, text, MaxRows);
    d->list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QVariantList &row : rows) {
        items << new QTreeWidgetItem(QStringList{row.at(0).toString(), row.at(1).toString(),
                                                 codeText(row.at(2)), row.at(3).toString()});
    }
    d->list->addTopLevelItems(items);
    d->filledFor = text;
}

void FarmerCodeBox::findFarmer()
{
    bool ok = false;
    Trapped(ErrorBox::Information, [this, &ok] {
        const QString text = d->codeBox->text();
        std::optional<qint64> found = data::FarmerNamedBy(d->db, text);
        if (!found) {
            if (d->filledFor != text)
                fillList();
            if (d->list->topLevelItemCount() == 1)
                found = d->list->topLevelItem(0)->text(IdColumn).toLongLong();
        }
        if (!found) {
            hideSearchList();
            emit notFound();
        } else {
            emit farmerChosen(*found);
        }
        ok = true;
    });
    if (!ok)
        emit failed();
}

void FarmerCodeBox::enterInBox()
{
    bool ok = false;
    bool ownCode = false;
    Trapped(ErrorBox::Information, [this, &ok, &ownCode] {
        const qint64 shown = d->selectedId ? d->selectedId() : 0;
        const QString text = d->codeBox->text();
        if (shown != 0 && !text.isEmpty()) {
            const QVariant stored =
                modVoucherModify::AccountField(d->db, shown, QStringLiteral("PartyCode"));
            ownCode = codeText(stored) == text;
        }
        ok = true;
    });
    if (!ok) {
        emit failed();
        return;
    }
    if (ownCode)
        hideSearchList();
    else
        findFarmer();
}

void FarmerCodeBox::takeRow()
{
    QTreeWidgetItem *row = d->list->currentItem();
    if (d->list->topLevelItemCount() == 0)
        return;
    if (!row)
        row = d->list->topLevelItem(0);
    const qint64 id = row->text(IdColumn).toLongLong();
    if (id != 0) {
        // The screen's selection reports its own failures; one that escapes
        // it ends here, in the lookup's box.
        bool ok = false;
        Trapped(ErrorBox::Information, [this, id, &ok] {
            emit farmerChosen(id);
            ok = true;
        });
        if (!ok)
            emit failed();
    }
    hideSearchList();
    d->pickFocus = true;
    d->codeBox->setFocus(Qt::OtherFocusReason);
    if (d->codeBox->hasFocus())
        d->pickFocus = false;
}

void FarmerCodeBox::backToBox()
{
    d->caretToEnd = true;
    d->codeBox->setFocus(Qt::OtherFocusReason);
}

void FarmerCodeBox::openFarmerScreen()
{
    screens::open(QLatin1String(screens::frmAccounts));
}

bool FarmerCodeBox::previewKey(QWidget *target, QKeyEvent *event)
{
    if (!isPlainEnter(event) || (target != d->codeBox && target != d->list))
        return false;
    if (target == d->codeBox)
        enterInBox();
    else
        takeRow();
    // As the screen's Enter: on to the next box, from the box that has the
    // focus by now (the lookup's screen may have moved it).
    if (Screen *screen = Screen::of(d->codeBox)) {
        QWidget *from = d->codeBox->window()->focusWidget();
        if (!from || Screen::of(from) != screen)
            from = d->codeBox;
        moveFocus(screen, from, Move::NextBox);
    }
    return true;
}

void FarmerCodeBox::boxFocused()
{
    if (d->pickFocus)
        d->pickFocus = false;
    else
        showSearchList();
    if (d->caretToEnd) {
        d->caretToEnd = false;
        d->codeBox->deselect();
        d->codeBox->end(false);
    } else {
        d->codeBox->selectAll();
    }
}

bool FarmerCodeBox::keyPressed(const QKeyEvent *key, bool inBox)
{
    if (key->key() == Qt::Key_F3) {
        openFarmerScreen();
        return true;
    }
    if (isPlainEnter(key)) {
        // Reached only where no screen keyboard took the key first.
        if (inBox)
            enterInBox();
        else
            takeRow();
        return true;
    }
    if (inBox && key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        if (isListShown() && d->list->topLevelItemCount() > 0) {
            d->list->setCurrentItem(d->list->topLevelItem(0));
            d->list->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    if (!inBox && key->key() == Qt::Key_Backspace) {
        backToBox();
        return true;
    }
    return false;
}

bool FarmerCodeBox::eventFilter(QObject *watched, QEvent *event)
{
    const bool inBox = watched == d->codeBox;
    if (!inBox && watched != d->list)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // F3 is the box's and the list's, whatever the main window's menu
        // gives it.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (inBox)
            boxFocused();
        break;
    case QEvent::KeyRelease:
        // Every key let go in the box refreshes the list; the release of an
        // Enter that moved the focus on belongs to the next box.
        if (inBox && d->codeBox->window()->focusWidget() == d->codeBox)
            showSearchList();
        break;
    case QEvent::KeyPress:
        if (keyPressed(static_cast<QKeyEvent *>(event), inBox))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
