/*
 * Runs the common part of a screen on which vouchers are typed for one day and listed below the
 * boxes. A derived screen first makes or hands over its boxes and its list, after which focus
 * changes, keys and buttons drive the rest. Entering the number box proposes a number, leaving the
 * date box reloads the list, and a row opened from the list turns the screen to that stored entry.
 * The party found by code is kept as an id, without which savePartyEntry refuses to save. Saving
 * runs under one flag, which also keeps focus handling from changing the number meanwhile.
 */
#include "dayentryscreen.h"

#include "boxes.h"
#include "buttons.h"
#include "combos.h"
#include "data/screennames.h"
#include "datepickers.h"
#include "daylist.h"
#include "keyboard.h"
#include "layouting.h"
#include "regionalcaptions.h"
#include "screens.h"

#include "data/lookups.h"
#include "data/numbering.h"
#include "data/partyentry.h"
#include "data/session.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace ui {

DayEntryScreen::DayEntryScreen(const char *name, const QString &title, ErrorBox errorBox,
                               data::Session &session, DayEntryProfile profile, QWidget *parent)
    : EntryScreen(name, title, errorBox, parent), m_session(session), m_profile(std::move(profile))
{
}

bool DayEntryScreen::may(data::Action action) const
{
    return m_session.may(m_profile.rights, action);
}

// Must run before any focus or date handling, since those methods use the boxes kept here. The
// date and number boxes are required; the code box may be null, and then F2 and F3 are not
// claimed.
void DayEntryScreen::setParts(const Parts &parts)
{
    m_date = parts.date;
    m_weekday = parts.weekday;
    m_number = parts.number;
    m_code = parts.code;
    m_partyLabels = parts.party;
    // The filter on these two boxes is what brings their focus changes to eventFilter.
    m_date->installEventFilter(this);
    m_number->installEventFilter(this);
    setFirstBox(m_date);
    if (m_code) {
        setActsOnEnter(m_code);
        claimKeys({Qt::Key_F2, Qt::Key_F3});
    }
    m_save = parts.save;
    setModeButton(m_save);
}

// Only creates the boxes and keeps them in m_boxes. Nothing reacts to the date, number or code box
// until setEntryBoxes passes them to setParts.
const DayEntryScreen::EntryBoxes &DayEntryScreen::makeEntryBoxes(const QString &heading,
                                                                 const char *regionalLabel)
{
    EntryBoxes &b = m_boxes;
    b.heading = Heading(this, heading, 1.5, "lblHeader");
    b.regional = make<QLabel>(this, regionalLabel);
    b.date = DatePicker(this, "dtpDate", QStringLiteral("Click to Choose Date"));
    b.weekday = make<QLabel>(this, "lblDay");
    b.number = make<QLineEdit>(this, "txtVchNo");
    b.code = make<QLineEdit>(this, "txtPartyCode");
    b.code->setAlignment(Qt::AlignCenter);
    b.notes = make<QComboBox>(this, "cboShortNarration");
    b.notes->setEditable(true);
    b.notes->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo gets a completer of its own from Qt, so it is taken away after
    // setEditable; otherwise two completions would work on the same text.
    b.notes->setCompleter(nullptr);
    modCombo::CompleteWhileTyping(b.notes);
    b.save = NamedButton(this, "cmdSave", SaveCaption);
    b.party = {make<QLabel>(this, "lblFarmerName"), make<QLabel>(this, "lblPrintName"),
               make<QLabel>(this, "lblMobile"), make<QLabel>(this, "lblBalance")};
    return b;
}

void DayEntryScreen::setHeading(const QString &heading)
{
    if (!heading.isEmpty() && m_boxes.heading)
        m_boxes.heading->setText(heading);
}

void DayEntryScreen::setEntryBoxes()
{
    const EntryBoxes &b = m_boxes;
    setParts({b.date, b.weekday, b.number, b.save, b.code, b.party});
}

QLayout *DayEntryScreen::partyLabels() const
{
    const FarmerLabels &party = m_boxes.party;
    return Grid{{party.name, party.printName}, {party.mobile, party.balance}}.layout();
}

// Safe to call while a note is being typed, because the refill leaves the text of the box alone.
void DayEntryScreen::fillNotes()
{
    modCombo::RefillKeepingText(
        m_boxes.notes, vouchers::EarlierNarrations(m_session.company(), m_profile.transactionType));
}

// Returns true when the key has been dealt with here. Keys for another box, and keys not handled
// below, give false so that the caller can pass them on.
bool DayEntryScreen::codeBoxKey(QWidget *target, const QKeyEvent *event, QWidget *f2Target,
                                const std::function<void()> &lookUp)
{
    if (target != m_code)
        return false;
    const int key = event->key();
    if (isPlainEnter(event)) {
        trapped(lookUp);
        return true;
    }
    if (key == Qt::Key_F2) {
        if (f2Target->isVisible())
            f2Target->setFocus(Qt::OtherFocusReason);
        // F2 counts as handled even when its target is hidden; the focus then stays in the code
        // box.
        return true;
    }
    if (key == Qt::Key_F3) {
        screens::open(QLatin1String(screens::frmAccounts));
        return true;
    }
    return false;
}

void DayEntryScreen::applyRegionalCaptions(const char *titleLabel, const char *titleKey)
{
    ApplyRegionalCaptions(this, {{titleLabel, titleKey, 3}, {"lblPrintName", nullptr, 5}});
}

// Builds the list and its model from the same columns, so column i of the view is columns[i]. The
// result is also registered through setDayList, so layOutFrame can be called afterwards.
QTreeView *DayEntryScreen::makeDayList(const char *name, const QList<ListColumn> &columns,
                                       std::function<bool(qint64)> remove)
{
    auto *rows = new DayRowsModel(columns, this);
    auto *list = make<QTreeView>(this, name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(rows);
    for (int i = 0; i < columns.size(); ++i) {
        list->header()->resizeSection(i, columns.at(i).width);
        // A width of 0 marks a column that is kept in the list but not shown.
        list->setColumnHidden(i, columns.at(i).width == 0);
    }
    setDayList(list, rows, std::move(remove));
    return list;
}

// The day list must have been set before this, as m_list is placed here and takes the space left
// over.
void DayEntryScreen::layOutFrame(QLabel *heading, QLabel *regional, QLayout *entry, QLayout *bottom)
{
    Column{Row{heading, regional, Stretch{}}, entry, Grow{m_list}, bottom}.attachTo(this);
}

void DayEntryScreen::layOutFrame(QLayout *entry, QLayout *bottom)
{
    layOutFrame(m_boxes.heading, m_boxes.regional, entry, bottom);
}

// The remove function is kept for deleteStored and returns false when the entry was no longer
// there to delete.
void DayEntryScreen::setDayList(QAbstractItemView *list, DayRowsModel *rows,
                                std::function<bool(qint64)> remove)
{
    m_list = list;
    m_rows = rows;
    m_remove = std::move(remove);
    list->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    connect(list, &QAbstractItemView::doubleClicked, this, &DayEntryScreen::openCurrentRow);
    // The list opens its row on Enter instead of moving on.
    setActsOnEnter(list);
}

QList<QPushButton *> DayEntryScreen::makeDayButtons()
{
    const std::tuple<const char *, const char *, Move> days[] = {{"cmdFirst", "|<<", Move::First},
                                                                 {"cmdPrev", "<<", Move::Previous},
                                                                 {"cmdNext", ">>", Move::Next},
                                                                 {"cmdLast", ">>|", Move::Last}};
    for (const auto &[name, caption, move] : days) {
        QPushButton *button = NamedButton(this, name, QLatin1String(caption));
        // The move is copied into the lambda, because the loop's element is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, m = move] { moveDay(m); });
        m_dayButtons << button;
    }
    return m_dayButtons;
}

void DayEntryScreen::setDayButtonsEnabled(bool enabled)
{
    for (QPushButton *button : std::as_const(m_dayButtons))
        button->setEnabled(enabled);
}

// Turns the name of a right into an action by its position in actionNames, so that list must keep
// the order of data::Action. A name not found there gives -1 and is allowed without asking may.
bool DayEntryScreen::allows(const char *right) const
{
    const qsizetype action = data::actionNames().indexOf(QLatin1String(right));
    return action < 0 || may(data::Action(action));
}

void DayEntryScreen::openStored(qint64 voucherId)
{
    // Starts as false so that a rights check that fails inside trapped leaves the entry unopened.
    bool viewable = false;
    trapped([&] { viewable = may(data::Action::View); });
    if (viewable)
        showStoredEntry(voucherId);
}

// ---- the date and the number

void DayEntryScreen::showWeekday()
{
    // For 5 November 2026 this shows "(Thu)" in an English locale.
    m_weekday->setText(QLatin1Char('(') + QLocale().toString(m_date->date(), u"ddd") +
                       QLatin1Char(')'));
}

// The list follows the date when the focus moves on to another box, not at each key typed into the
// date.
void DayEntryScreen::dateLeft()
{
    trapped([this] {
        showWeekday();
        refreshDayList();
    });
}

void DayEntryScreen::applyNumberingLook()
{
    if (numbering::ReadMode(m_session.company(), m_profile.numberingColumn) ==
        QLatin1String(numbering::NotRequired))
        showNumberNotRequired();
}

void DayEntryScreen::dateEntered()
{
    trapped([this] { applyNumberingLook(); });
}

// Without a number the text in the box stays as it is, so a mode that proposes none does not wipe
// what was typed.
void DayEntryScreen::offerNumber(const QString &mode, const std::optional<qint64> &number)
{
    if (mode == QLatin1String(numbering::NotRequired))
        showNumberNotRequired();
    else if (number)
        m_number->setText(QString::number(*number));
}

// The proposal depends on the date and the shift shown at this moment, which is why it is asked
// for again each time the number box is entered.
void DayEntryScreen::proposeNumber()
{
    const partyentry::NumberProposal proposal =
        partyentry::ProposeNumber(m_session.company(), m_profile.numberingColumn,
                                  m_profile.transactionType, m_date->date(), dayShift());
    offerNumber(proposal.mode, proposal.number);
}

bool DayEntryScreen::numberTaken(const QString &vchNo)
{
    return numbering::EntryNumberTaken(m_session.company(), m_profile.transactionType, vchNo,
                                       m_profile.numberingColumn);
}

void DayEntryScreen::showNumberNotRequired()
{
    // Tab now passes over the box, while a click can still put the caret in it.
    m_number->setFocusPolicy(Qt::ClickFocus);
    m_number->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
}

void DayEntryScreen::numberLeft()
{
    // A stored entry keeps its number.
    if (isStored() || m_number->text().isEmpty())
        return;
    trapped([this] {
        if (!numberTaken(m_number->text()))
            return;
        desktop::message(m_profile.numberTakenText, QString(), MsgIcon::None);
        // Coming back into the box runs the FocusIn branch of eventFilter, so a new number is
        // proposed, if there is one, and the text is selected.
        m_number->setFocus(Qt::OtherFocusReason);
    });
}

bool DayEntryScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        // Stored entries keep their number, and during a save the focus may be put here by runSave
        // without a new proposal replacing the number being saved.
        if (watched == m_number && m_number && !isStored() && !m_saving)
            trapped([this] {
                proposeNumber();
                m_number->selectAll();
            });
        else if (watched == m_date && m_date)
            dateEntered();
    } else if (type == QEvent::FocusOut && leftForAnotherBox(event)) {
        if (watched == m_number && m_number)
            numberLeft();
        else if (watched == m_date && m_date)
            dateLeft();
    }
    // The focus events are only observed; the boxes still get them through the base class.
    return EntryScreen::eventFilter(watched, event);
}

// ---- saving

void DayEntryScreen::modeChanged(Mode mode)
{
    // A stored entry needs the Modify right and a new one the Add right; without it the save
    // button is hidden. Idle leaves the button as it was.
    if (m_save && mode != Mode::Idle)
        m_save->setVisible(may(mode == Mode::Stored ? data::Action::Modify : data::Action::Add));
}

void DayEntryScreen::showParty(qint64 accountId)
{
    // The id is kept so that showPartyBalance can show the balance again, for example for another
    // date, without looking up the code.
    m_partyId = accountId;
    m_partyLabels.show(m_session, accountId, m_date->date());
}

void DayEntryScreen::showPartyBalance()
{
    m_partyLabels.showBalance(m_session, m_partyId, m_date->date());
}

void DayEntryScreen::clearParty()
{
    m_partyId = 0;
    m_partyLabels.clear();
}

// Looks up the typed code as a number; account 0 means not found. The earlier party is then
// cleared too, so that an entry can not be saved for it under a code that no longer matches.
bool DayEntryScreen::takeParty(const QString &notFound, MsgIcon icon)
{
    const qint64 found = data::AccountOfCode(m_session.company(), numbers::valOf(m_code->text()));
    if (found == 0) {
        clearParty();
        desktop::message(notFound, desktop::programTitle(), icon);
        m_code->setFocus(Qt::OtherFocusReason);
        return false;
    }
    showParty(found);
    return true;
}

void DayEntryScreen::savePartyEntry(const std::function<void()> &save, QWidget *holdFocus)
{
    if (m_saving)
        return;
    if (m_partyId <= 0) {
        refuseParty(m_code);
        return;
    }
    // Trapping happens inside runSave, so an error in save is dealt with before runSave goes on to
    // enable the button again.
    runSave([&] { trapped(save); }, holdFocus);
}

// Gives the voucher id to update, 0 for a new entry to add, or no value when the user may not add.
// Callers must tell 0 from no value.
std::optional<qint64> DayEntryScreen::saveTarget() const
{
    if (isStored())
        return voucherId();
    // A stored entry was offered by the Modify right.
    if (!may(data::Action::Add))
        return std::nullopt;
    return 0;
}

// Runs one save at a time; a call made while another is under way does nothing. The save function
// must return normally, because the button and the flag are only reset after it.
void DayEntryScreen::runSave(const std::function<void()> &save, QWidget *holdFocus)
{
    if (m_saving)
        return;
    // Set before the focus moves, since the focus may go to the number box and would otherwise
    // bring a new proposal.
    m_saving = true;
    // Done before the button is disabled, because Qt moves the focus on from a widget that is
    // disabled while it has it.
    if (holdFocus)
        holdFocus->setFocus(Qt::OtherFocusReason);
    if (m_save)
        m_save->setEnabled(false);
    save();
    if (m_save)
        m_save->setEnabled(true);
    m_saving = false;
}

void DayEntryScreen::refuseParty(QWidget *codeBox)
{
    desktop::message(QStringLiteral("Please Enter a Valid Party Code"),
                     QStringLiteral("Invalid Party Code"), MsgIcon::Information);
    codeBox->setFocus(Qt::OtherFocusReason);
}

// Unlike startNewEntry this does not call clearEntry; it only tells the user and turns the screen
// to a new entry.
void DayEntryScreen::refuseDeletedMeanwhile()
{
    desktop::message(QStringLiteral("This entry has been deleted meanwhile and can not be updated"),
                     desktop::programTitle(), MsgIcon::Information);
    setNew();
}

void DayEntryScreen::tellRenumbered(const QString &shown, qint64 stored)
{
    desktop::message(numbering::RenumberedText(shown, stored), desktop::programTitle(),
                     MsgIcon::Information);
}

// ---- the day list

void DayEntryScreen::openListed(qint64 voucherId)
{
    // This may show nothing, for example without the View right, so the focus leaves the list only
    // once the wanted entry is really the one shown.
    openStored(voucherId);
    // The entry is typed into from its first box on, not from the list.
    if (isStored() && this->voucherId() == voucherId)
        focusBox(firstBox());
}

void DayEntryScreen::openCurrentRow()
{
    if (const std::optional<DayRow> row = m_rows->row(m_list->currentIndex().row()))
        openListed(row->voucherId);
}

void DayEntryScreen::startNewEntry()
{
    clearEntry();
    setNew();
}

// Only the entry shown in the boxes matters here; deleting another row leaves what is being typed
// untouched.
void DayEntryScreen::listedEntryDeleted(qint64 voucherId)
{
    if (isStored() && this->voucherId() == voucherId)
        startNewEntry();
}

void DayEntryScreen::deleteCurrentRow()
{
    const std::optional<DayRow> row = m_rows->row(m_list->currentIndex().row());
    if (!row)
        return;
    // entryDeleted is not told which entry went, so the id waits here until deleteEntryOf returns.
    m_deleting = row->voucherId;
    deleteEntryOf(row->voucherId);
    m_deleting = 0;
}

std::optional<EntryScreen::Question> DayEntryScreen::deleteQuestion()
{
    const std::optional<DayRow> row = m_rows->row(m_list->currentIndex().row());
    if (!row)
        return std::nullopt;
    const QStringList &texts = row->texts;
    // The texts at 1, 2 and 3 are taken as entry number, code and name, so the columns given to
    // makeDayList must keep that order. A missing text comes out empty.
    return Question{QStringLiteral("Are you sure to delete this entry\rEntry No. : ") +
                        texts.value(1) + QStringLiteral("\rCode : ") + texts.value(2) +
                        QStringLiteral("\rName : ") + texts.value(3),
                    QStringLiteral("Confirm Delete")};
}

bool DayEntryScreen::deleteStored(qint64 voucherId)
{
    if (m_remove(voucherId))
        return true;
    // Deleted meanwhile from another window: the list drops it.
    refreshDayList();
    return false;
}

void DayEntryScreen::entryDeleted()
{
    trapped([this] {
        desktop::message(QStringLiteral("Entry has been deleted successfully"),
                         desktop::programTitle(), MsgIcon::Information);
        listedEntryDeleted(m_deleting);
        refreshDayList();
    });
}

void DayEntryScreen::moveDay(Move move)
{
    trapped([&] {
        const std::optional<QDate> day =
            DayToMoveTo(m_session.company(), m_profile.transactionType, move, m_date->date());
        if (!day)
            return;
        m_date->setDate(*day);
        // Another day: whatever was typed or shown gives way to a new entry.
        startNewEntry();
        // Needed here because the day buttons change the date without the focus leaving the date
        // box, so dateLeft does not run for it.
        refreshDayList();
    });
}

// ---- keys

bool DayEntryScreen::previewKey(QWidget *target, QKeyEvent *event)
{
    // Delete and Enter have their own meaning in the day list only; other boxes, and a screen
    // whose list is not set yet, keep the key handling of EntryScreen.
    if (!m_list || target != m_list)
        return EntryScreen::previewKey(target, event);
    if (event->key() == Qt::Key_Delete) {
        deleteCurrentRow();
        return true;
    }
    if (isPlainEnter(event)) {
        openCurrentRow();
        return true;
    }
    return EntryScreen::previewKey(target, event);
}

} // namespace ui
