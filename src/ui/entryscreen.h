#pragma once

#include "screen.h"

#include <QString>

#include <optional>

namespace ui {

// The base of a screen that enters, shows and deletes one stored entry (a
// voucher, a farmer): what every such screen does the same way.
// - Its mode: nothing in hand (Idle), a new entry (New) or a stored entry
//   in hand (Stored), with the id of that entry. The mode button reads
//   "&Save" on a new entry and "&Update" on a stored one, so that a second
//   press after a save updates the entry instead of storing it twice.
// - Showing a stored entry by its id (showStoredEntry), the moves to the
//   first, previous, next and last entry, and the delete with its right and
//   its question.
// A screen gives what is its own through the virtuals below.
class EntryScreen : public Screen
{
    Q_OBJECT

public:
    enum class Mode
    {
        Idle,   // nothing in hand
        New,    // a new entry: "&Save"
        Stored, // a stored entry in hand: "&Update"
    };
    enum class Move
    {
        First,
        Previous,
        Next,
        Last,
    };

    static const QString SaveCaption;   // "&Save"
    static const QString UpdateCaption; // "&Update"

    EntryScreen(const char *name, const QString &title, ErrorBox errorBox,
                QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool isStored() const { return m_mode == Mode::Stored; }
    // The id of the stored entry in hand; 0 for none.
    qint64 voucherId() const { return m_voucherId; }

    // Shows the stored entry of that id (loadStored); the screen then has it
    // in hand. An entry that cannot be shown leaves the mode as loadStored
    // left it, a failure ending in the screen's error box.
    void showStoredEntry(qint64 voucherId);

protected:
    // The button whose caption tells the mode. idleCaption: its caption with
    // nothing in hand; empty: "&Save", as on a new entry.
    void setModeButton(QAbstractButton *button, const QString &idleCaption = QString());
    void setIdle();
    void setNew();
    void setStored(qint64 voucherId);

    // Each button moves to its entry (moveTo).
    void setMoveButtons(QAbstractButton *first, QAbstractButton *previous, QAbstractButton *next,
                        QAbstractButton *last);
    // Shows the entry the move reaches from the one in hand; none: "No More
    // Records".
    void moveTo(Move move);

    // Deletes the stored entry in hand: the Delete right, the question, the
    // delete, then entryDeleted. Nothing in hand: nothingToDelete.
    void deleteEntry();
    // The same for the stored entry of that id, in hand or not (a row of a
    // list of entries).
    void deleteEntryOf(qint64 voucherId);

    struct Question
    {
        QString text;
        QString title;
    };

    // What the screen gives.
    // Loads and shows the stored entry; false when there is none to show.
    virtual bool loadStored(qint64 voucherId) = 0;
    // The entry a move reaches from the one in hand (0: none in hand).
    virtual std::optional<qint64> neighbour(Move move, qint64 from);
    // Does the user hold the right (a rights word: "Add", "View", "Modify",
    // "Delete") on this screen's entries?
    virtual bool allows(const char *right) const;
    // The question before a delete; nullopt stops the delete (the screen
    // has said why).
    virtual std::optional<Question> deleteQuestion() = 0;
    // Deletes the stored entry; false when nothing was deleted.
    virtual bool deleteStored(qint64 voucherId) = 0;
    virtual void entryDeleted() {}
    virtual void nothingToDelete() {}
    // The mode has changed (enable the screen's parts).
    virtual void modeChanged(Mode) {}

private:
    void setMode(Mode mode, qint64 voucherId);

    Mode m_mode = Mode::Idle;
    qint64 m_voucherId = 0;
    QAbstractButton *m_modeButton = nullptr;
    QString m_idleCaption;
};

} // namespace ui
