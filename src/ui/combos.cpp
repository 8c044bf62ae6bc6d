#include "combos.h"

#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/keyboard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace modCombo {

namespace {

// The combo routines' own box: number, line break, description, no prefix.
void showError(const platform::DbError &error)
{
    platform::desktop::message(QString::number(error.number()) + QLatin1Char('\n') +
                               error.description());
}

qint64 itemId(const QComboBox *combo, int index)
{
    return combo->itemData(index).toLongLong();
}

// The completion of one combo: the line edit says when the clerk changed the
// text (textEdited, never for a text the program sets), and the key that
// made the change tells whether it deleted.
class TypingCompleter : public QObject
{
public:
    explicit TypingCompleter(QComboBox *combo) : QObject(combo), m_combo(combo)
    {
        QLineEdit *edit = combo->lineEdit();
        // The keys reach the combo, which hands them to its line edit, or
        // the line edit itself.
        combo->installEventFilter(this);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (m_deleting) {
                m_deleting = false;
                return;
            }
            AutoCompleteCombo(m_combo);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            m_deleting = key == Qt::Key_Delete || key == Qt::Key_Backspace;
        }
        return false;
    }

private:
    QComboBox *m_combo;
    bool m_deleting = false;
};

} // namespace

void FillCombo(const platform::Database &db, QComboBox *combo, const QString &sql)
{
    combo->clear();
    try {
        const platform::RecordSet rs = data::openRecordset(db, sql);
        for (const QVariantList &row : rs.rows()) {
            const QVariant text = row.value(1);
            if (text.isNull())
                continue;
            combo->addItem(text.toString(), row.value(0).toLongLong());
        }
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

qint64 GetComboItemData(QComboBox *combo)
{
    const int index = combo->currentIndex();
    return index >= 0 ? itemId(combo, index) : 0;
}

int FindComboItemData(QComboBox *combo, double value)
{
    int found = 0;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toDouble() == value)
            found = i;
    }
    return found;
}

void DropDownCombo(QComboBox *combo)
{
    if (combo->count() > 0 && combo->currentIndex() < 0)
        combo->setCurrentIndex(0);
    combo->showPopup();
}

namespace {

// Watches the box and its list for OpensOnFocus. The focus that comes back
// from the closing list does not open it again.
class ListOnFocus : public QObject
{
public:
    ListOnFocus(QComboBox *combo, std::function<void(bool)> chosen)
        : QObject(combo), m_combo(combo), m_list(combo->view()), m_chosen(std::move(chosen))
    {
        combo->installEventFilter(this);
        m_list->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched == m_combo &&
            ui::leftForAnotherBox(event) && m_combo->isVisible())
            DropDownCombo(m_combo);
        if (event->type() == QEvent::KeyPress && watched == m_list &&
            ui::isEnter(static_cast<QKeyEvent *>(event)->key())) {
            const int row = m_list->currentIndex().row();
            if (row >= 0)
                m_combo->setCurrentIndex(row);
            m_combo->hidePopup();
            m_chosen(row >= 0);
            return true;
        }
        return false;
    }

private:
    QComboBox *m_combo;
    // The list as it was when watched; the box's own call would make
    // another while the box goes away.
    QAbstractItemView *m_list;
    std::function<void(bool)> m_chosen;
};

} // namespace

void OpensOnFocus(QComboBox *combo, std::function<void(bool picked)> chosen)
{
    new ListOnFocus(combo, std::move(chosen));
}

void AutoCompleteCombo(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    if (!edit)
        return;
    const QString typed = edit->text();
    if (typed.isEmpty())
        return; // an emptied box stays empty
    const int index = combo->findText(typed, Qt::MatchStartsWith);
    if (index < 0)
        return;
    const QString entry = combo->itemText(index);
    if (entry.size() <= typed.size())
        return;
    edit->setText(typed + entry.mid(typed.size()));
    // Selected backwards, so the cursor stays right after the typed letters.
    edit->setSelection(static_cast<int>(entry.size()),
                       -static_cast<int>(entry.size() - typed.size()));
}

void CompleteWhileTyping(QComboBox *combo)
{
    if (combo->lineEdit())
        new TypingCompleter(combo);
}

void RefillKeepingText(QComboBox *combo, const QStringList &entries)
{
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(entries);
    combo->setEditText(typed);
}

} // namespace modCombo
