#pragma once

#include "entryscreen.h"
#include "farmerlabels.h"
#include "forms.h"

#include "data/rights.h"
#include "platform/desktop/desktop.h"

#include <QList>
#include <QString>

#include <functional>

namespace data {
class Session;
}

namespace ui {

class DayRowsModel;

// What a day-entry screen enters, by the words its file stores.
struct DayEntryProfile
{
    data::RightsEntry rights; // the entry every right of the screen is asked on
    QString transactionType;  // its vouchers' TransactionType
    QString numberingColumn;  // its column of VoucherNumbering
    QString numberTakenText;  // told when a typed number is taken
};

// The base of an entry screen that enters one day's vouchers of one type
// under the list of that day's entries: what every such screen does the
// same way.
// - The date box with its weekday label: leaving the date box shows the
//   date's short day name in brackets and lists its day again.
// - The number box: entering it proposes a new entry's number; leaving it
//   checks a typed number ("Manual") against the type's stored ones; the
//   "Not Required" look takes it out of the way of Tab and Enter.
// - The Save button: its caption tells the mode, and it is offered by the
//   Add right on a new entry and by the Modify right on a stored one. One
//   save at a time.
// - The day list: Enter or a double-click opens the row's entry (with the
//   View right) and puts the focus into it; Delete deletes the row's entry
//   with the Delete right and the question. A stored entry that gives way
//   (deleted, or another day chosen) leaves a new entry in its place, so
//   that Update can never store it again under its old id.
// - The four day buttons, each moving to another day with entries of the
//   type.
// A screen gives its parts once its form is built, and what is its own
// through the virtuals below.
class DayEntryScreen : public EntryScreen
{
    Q_OBJECT

public:
    DayEntryScreen(const char *name, const QString &title, ErrorBox errorBox,
                   data::Session &session, DayEntryProfile profile, QWidget *parent = nullptr);

    data::Session &session() const { return m_session; }
    // May the signed-in user do the action on the screen's entries? Throws
    // platform::DbError.
    bool may(data::Action action) const;

    // Shows the stored entry when the View right allows.
    void openStored(qint64 voucherId);
    // The heading an opener gives the screen; none keeps the screen's own.
    void setHeading(const QString &heading);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

protected:
    // The screen's parts. The date box is the first box; the code box, when
    // the screen has one, answers Enter with its lookup, and F2 and F3 there
    // are the screen's whatever the main window's menu gives them.
    struct Parts
    {
        QDateEdit *date = nullptr;
        QLabel *weekday = nullptr;
        QLineEdit *number = nullptr;
        QAbstractButton *save = nullptr;
        QLineEdit *code = nullptr; // the code box of the entry's party
        FarmerLabels party{};      // the labels that show him
    };
    void setParts(const Parts &parts);
    // The boxes every day entry has, each under its name: the heading
    // (lblHeader) with its regional title, the date (dtpDate) with its
    // weekday (lblDay), the number (txtVchNo), the party's code
    // (txtPartyCode, centred), the notes (cboShortNarration, completed while
    // typed from the type's earlier notes), Save (cmdSave) and the party's
    // labels. Made by makeEntryBoxes(), laid out by the screen, and given as
    // the parts by setEntryBoxes() once the form is built.
    struct EntryBoxes
    {
        QLabel *heading = nullptr;
        QLabel *regional = nullptr;
        QDateEdit *date = nullptr;
        QLabel *weekday = nullptr;
        QLineEdit *number = nullptr;
        QLineEdit *code = nullptr;
        QComboBox *notes = nullptr;
        QPushButton *save = nullptr;
        FarmerLabels party{};
    };
    const EntryBoxes &makeEntryBoxes(const QString &heading, const char *regionalLabel);
    void setEntryBoxes();
    const EntryBoxes &boxes() const { return m_boxes; }
    // The party's labels in two rows, name and print name over mobile and
    // balance.
    QLayout *partyLabels() const;
    // Lists the type's earlier notes in the notes box, keeping its text.
    void fillNotes();
    // The keys of the code box: Enter (without Ctrl or Alt) runs lookUp in
    // the screen's trap, F2 goes on to f2Target when it is shown, F3 opens
    // the farmer master. True when the key was one of them.
    bool codeBoxKey(QWidget *target, const QKeyEvent *event, QWidget *f2Target,
                    const std::function<void()> &lookUp);
    // The regional title (its label and language pack key) and the print
    // name's caption in the company's language.
    void applyRegionalCaptions(const char *titleLabel, const char *titleKey);
    // The day list, its columns' headings, widths and alignments (a column
    // of width 0 hidden). remove deletes the stored entry of an id, false
    // when it was not stored.
    QTreeView *makeDayList(const char *name, const QList<ListColumn> &columns,
                           std::function<bool(qint64)> remove);
    DayRowsModel *dayRows() const { return m_rows; }
    // The screen's frame: the heading with its regional title, the entry's
    // boxes, the day list taking the room left, and the bottom row.
    void layOutFrame(QLabel *heading, QLabel *regional, QLayout *entry, QLayout *bottom);
    // The same with the heading of the entry boxes.
    void layOutFrame(QLayout *entry, QLayout *bottom);
    // The four day buttons (cmdFirst, cmdPrev, cmdNext, cmdLast), for the
    // screen to place.
    QList<QPushButton *> makeDayButtons();
    void setDayButtonsEnabled(bool enabled);

    // The weekday label shows the date's day.
    void showWeekday();
    // Gives the number box the "Not Required" look when the numbering says
    // so. Throws platform::DbError.
    void applyNumberingLook();
    // Shows what the numbering offers a new entry under its mode: the
    // number, or under "Not Required" the look below.
    void offerNumber(const QString &mode, const std::optional<qint64> &number);
    // The "Not Required" look: still typed into by a click, but out of the
    // way of Tab and Enter for the rest of the screen's life.
    virtual void showNumberNotRequired();

    // The party of the last lookup; 0 for none.
    qint64 partyId() const { return m_partyId; }
    // The party chosen: his labels, with his balance on the shown date.
    void showParty(qint64 accountId);
    // A stored entry's party, whose labels the screen fills itself.
    void holdParty(qint64 accountId) { m_partyId = accountId; }
    // The balance label alone, of the party held on the shown date.
    void showPartyBalance();
    void clearParty();
    // The party whose code the code box holds, looked up on Enter: shown. A
    // code of nobody forgets the party chosen before, so that the code saved
    // and the account posted never differ, tells notFound and keeps the
    // focus in the box. True when found. Throws platform::DbError.
    bool takeParty(const QString &notFound, platform::MsgIcon icon);
    // Save pressed on a party's entry: refused without a party, else
    // runSave of save in the screen's trap.
    void savePartyEntry(const std::function<void()> &save, QWidget *holdFocus = nullptr);
    // Saves the entry in hand by save, given the id it writes under: the
    // stored entry's, or 0 for a new entry, which needs the Add right (no
    // save without it). What the save came to (its result's Status: Saved,
    // InvalidParty, VoucherMissing) is shown: the party refused, the entry
    // deleted meanwhile, or stored under the number shown or another one,
    // which is told. The stored entry's id; none when nothing was stored.
    template <class Save> std::optional<qint64> saveInHand(Save save)
    {
        const std::optional<qint64> target = saveTarget();
        if (!target)
            return std::nullopt;
        const auto result = save(*target);
        if (!saveSucceeded(result, m_number->text()))
            return std::nullopt;
        return result.voucherId;
    }

    // Runs a save with the Save button off: a press while one runs (a box of
    // its after-save steps is open) does nothing. holdFocus, when given,
    // takes the focus first, so that the focus is there for the next entry
    // instead of falling on the list.
    void runSave(const std::function<void()> &save, QWidget *holdFocus = nullptr);
    bool saving() const { return m_saving; }
    // A save without a party, or whose code names none: the message, and
    // the focus back in the code box.
    void refuseParty(QWidget *codeBox);
    // The entry in hand was deleted meanwhile: the message, and Save stores
    // a new entry from here on.
    void refuseDeletedMeanwhile();
    // The entry was stored under another number than its box showed.
    void tellRenumbered(const QString &shown, qint64 stored);

    // Opens an entry of the day list and puts the focus into it.
    void openListed(qint64 voucherId);
    // An entry of the list was deleted: the same entry in hand gives way.
    void listedEntryDeleted(qint64 voucherId);

    // What the screen gives.
    // Empties the entry's boxes; the date stays.
    virtual void clearEntry() = 0;
    // Lists the shown day again.
    virtual void refreshDayList() = 0;
    // Offers a new entry its number: by default what the type's numbering
    // proposes on the shown date and dayShift().
    virtual void proposeNumber();
    // Does a stored entry of the type already carry the typed number (under
    // "Manual")? Throws platform::DbError.
    virtual bool numberTaken(const QString &vchNo);
    // The shift the day's entries are numbered by; none by default.
    virtual QString dayShift() const { return {}; }
    // Back to a new entry after the one in hand gave way.
    virtual void startNewEntry();
    // The date box took the focus: the number box takes the numbering's
    // look, in case the numbering changed while the screen was open.
    virtual void dateEntered();

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool allows(const char *right) const override;
    std::optional<Question> deleteQuestion() override;
    bool deleteStored(qint64 voucherId) override;
    void entryDeleted() override;
    void modeChanged(Mode mode) override;

private:
    // The id a save writes under; none without the Add right.
    std::optional<qint64> saveTarget() const;
    // What a save came to, shown; true when the entry is stored.
    template <class Result> bool saveSucceeded(const Result &result, const QString &shownNumber)
    {
        using Status = typename Result::Status;
        switch (result.status) {
        case Status::InvalidParty:
            refuseParty(m_code);
            return false;
        case Status::VoucherMissing:
            refuseDeletedMeanwhile();
            return false;
        case Status::Saved:
            break;
        }
        if (result.renumberedTo)
            tellRenumbered(shownNumber, *result.renumberedTo);
        return true;
    }

    void setDayList(QAbstractItemView *list, DayRowsModel *rows,
                    std::function<bool(qint64)> remove);
    void dateLeft();
    void numberLeft();
    void openCurrentRow();
    void deleteCurrentRow();
    void moveDay(Move move);

    data::Session &m_session;
    const DayEntryProfile m_profile;
    EntryBoxes m_boxes;
    QDateEdit *m_date = nullptr;
    QLabel *m_weekday = nullptr;
    QLineEdit *m_number = nullptr;
    QAbstractButton *m_save = nullptr;
    QLineEdit *m_code = nullptr;
    FarmerLabels m_partyLabels;
    qint64 m_partyId = 0;
    QAbstractItemView *m_list = nullptr;
    DayRowsModel *m_rows = nullptr;
    std::function<bool(qint64)> m_remove;
    QList<QPushButton *> m_dayButtons;
    qint64 m_deleting = 0; // the listed entry being deleted
    bool m_saving = false;
};

} // namespace ui
