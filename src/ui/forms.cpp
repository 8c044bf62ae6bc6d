/*
 * Builds the common parts of a form (search boxes, headings, period pickers, caption rows, flat
 * lists) and binds the form's slots to its controls. The binding rests on object names: the name a
 * control is made under must equal the slot's name without its ending. So the controls are made
 * first and ConnectHandlers() runs last, as it searches the form's descendants at that moment.
 */
#include "forms.h"

#include "boxes.h"
#include "buttons.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace ui {

QLineEdit *SearchBox(QWidget *parent, const char *name)
{
    auto *box = make<QLineEdit>(parent, name);
    box->setMaxLength(SearchBoxLength);
    return box;
}

QLabel *Heading(QWidget *parent, const QString &text, double scale, const char *name)
{
    auto *heading = new QLabel(text, parent);
    if (name)
        heading->setObjectName(QLatin1String(name));
    QFont font = heading->font();
    font.setBold(true);
    // The scale applies to the label's font as it is now: 10 points at 1.5 become 15.
    font.setPointSizeF(font.pointSizeF() * scale);
    heading->setFont(font);
    return heading;
}

PeriodPickers MakePeriodPickers(QWidget *parent, const QString &toolTip, const QString &okCaption)
{
    // Calls within braces run left to right, so the controls are made in the order From, To,
    // button.
    return {DatePicker(parent, "dtpFromDate", toolTip), DatePicker(parent, "dtpToDate", toolTip),
            NamedButton(parent, "cmdOK", okCaption)};
}

QGridLayout *CaptionedRow(QWidget *parent, const QList<std::pair<QString, QWidget *>> &boxes,
                          int wide)
{
    auto *row = new QGridLayout;
    for (int i = 0; i < boxes.size(); ++i) {
        if (!boxes.at(i).first.isEmpty())
            row->addWidget(new QLabel(boxes.at(i).first, parent), 0, i);
        row->addWidget(boxes.at(i).second, 1, i);
    }
    // Spare width goes by stretch, and the other columns have none. With three boxes and wide = 1,
    // column 1 gets two parts of it and the empty column 3 one part.
    row->setColumnStretch(wide, 2);
    row->setColumnStretch(int(boxes.size()), 1);
    return row;
}

QTreeWidget *RowList(QWidget *parent, const char *name, const QList<ListColumn> &columns)
{
    auto *list = make<QTreeWidget>(parent, name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (const ListColumn &column : columns)
        headers << column.header;
    // The headings come first because they create the columns that the widths and alignments below
    // are set on.
    list->setHeaderLabels(headers);
    for (int i = 0; i < columns.size(); ++i) {
        list->setColumnWidth(i, columns.at(i).width);
        // This aligns the heading only; the cells of a row take their alignment from their own
        // item.
        list->headerItem()->setTextAlignment(i, columns.at(i).alignment | Qt::AlignVCenter);
    }
    return list;
}

QTreeWidget *RowList(QWidget *parent, const char *name, const QStringList &headers,
                     const QList<int> &widths, const QList<int> &rightAligned)
{
    QList<ListColumn> columns;
    // A column without a width gets 100 pixels. Three headings with widths {200, 80} and
    // rightAligned {2} give a third column 100 wide and aligned right.
    for (int i = 0; i < headers.size(); ++i)
        columns.append({headers.at(i), rightAligned.contains(i) ? Qt::AlignRight : Qt::AlignLeft,
                        widths.value(i, 100)});
    return RowList(parent, name, columns);
}

namespace {

// The event procedures a control may have, by the ending of the handler's
// name, and the signal of each kind of control that raises it.
struct EventKind
{
    const char *ending;
    const QMetaObject *control;
    const char *signal;
};

// An ending may stand here more than once, one entry for each kind of control. Signals are written
// as normalized signatures, without spaces or argument names, since indexOfSignal() finds them by
// exact text.
const EventKind EventKinds[] = {
    {"_Click", &QAbstractButton::staticMetaObject, "clicked(bool)"},
    {"_Change", &QLineEdit::staticMetaObject, "textChanged(QString)"},
    {"_Change", &QPlainTextEdit::staticMetaObject, "textChanged()"},
    {"_DblClick", &QTreeWidget::staticMetaObject, "itemDoubleClicked(QTreeWidgetItem*,int)"},
    {"_DblClick", &QListWidget::staticMetaObject, "itemDoubleClicked(QListWidgetItem*)"},
};

// The descendant of the form that carries the name and is of the kind.
QObject *controlOf(const QWidget *form, const QString &name, const QMetaObject *kind)
{
    const QList<QObject *> found = form->findChildren<QObject *>(name);
    for (QObject *object : found) {
        // A namesake of another kind is passed over; a subclass of the wanted kind is accepted.
        if (object->metaObject()->inherits(kind))
            return object;
    }
    return nullptr;
}

} // namespace

void ConnectHandlers(QWidget *form, std::initializer_list<const QObject *> boundByForm)
{
    const QMetaObject *meta = form->metaObject();
    // The form's own handlers: those of the classes below QWidget.
    for (int i = QWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod handler = meta->method(i);
        // Only slots without parameters count as handlers; the signal's own arguments are dropped
        // when it calls one.
        if (handler.methodType() != QMetaMethod::Slot || handler.parameterCount() != 0)
            continue;
        const QString slotName = QString::fromLatin1(handler.name());
        for (const EventKind &kind : EventKinds) {
            const QLatin1String ending(kind.ending);
            if (!slotName.endsWith(ending))
                continue;
            // The slot txtCode_Change, less _Change, leaves txtCode as the control to look for.
            const QString control = slotName.chopped(ending.size());
            QObject *sender = controlOf(form, control, kind.control);
            // The next entry may have the same ending for another kind: a _Change slot of a
            // QPlainTextEdit fails on the QLineEdit entry and matches the one after it.
            if (!sender)
                continue;
            if (std::find(boundByForm.begin(), boundByForm.end(), sender) == boundByForm.end()) {
                const QMetaObject *senderMeta = sender->metaObject();
                // Connections are not made unique, so binding the form a second time would run
                // each handler twice per signal.
                QObject::connect(sender, senderMeta->method(senderMeta->indexOfSignal(kind.signal)),
                                 form, handler);
            }
            // The control is found, so the search ends here even when the form binds it itself.
            break;
        }
    }
}

} // namespace ui
