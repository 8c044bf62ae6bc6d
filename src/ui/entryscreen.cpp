/*
 * Tracks which entry a screen has in hand, as a mode and an id, and runs the show, move and delete
 * steps around the virtuals of the derived screen. Mode changes all pass through setMode, so the
 * id, the button's caption and modeChanged stay in step. A move looks up its neighbour and then
 * shows it through showStoredEntry, just like a direct opening.
 */
#include "entryscreen.h"

#include "platform/desktop/desktop.h"

#include <QAbstractButton>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace ui {

const QString EntryScreen::SaveCaption = QStringLiteral("&Save");
const QString EntryScreen::UpdateCaption = QStringLiteral("&Update");

EntryScreen::EntryScreen(const char *name, const QString &title, ErrorBox errorBox, QWidget *parent)
    : Screen(name, title, errorBox, parent)
{
}

void EntryScreen::setModeButton(QAbstractButton *button, const QString &idleCaption)
{
    m_modeButton = button;
    m_idleCaption = idleCaption.isEmpty() ? SaveCaption : idleCaption;
    // Setting the current mode again gives a button handed over late its right caption. It also
    // calls modeChanged, so an override must be ready to run by then.
    setMode(m_mode, m_voucherId);
}

void EntryScreen::setIdle()
{
    setMode(Mode::Idle, 0);
}

void EntryScreen::setNew()
{
    setMode(Mode::New, 0);
}

void EntryScreen::setStored(qint64 voucherId)
{
    setMode(Mode::Stored, voucherId);
}

void EntryScreen::setMode(Mode mode, qint64 voucherId)
{
    m_mode = mode;
    m_voucherId = voucherId;
    if (m_modeButton) {
        switch (mode) {
        case Mode::Idle:
            m_modeButton->setText(m_idleCaption);
            break;
        case Mode::New:
            m_modeButton->setText(SaveCaption);
            break;
        case Mode::Stored:
            m_modeButton->setText(UpdateCaption);
            break;
        }
    }
    // Called last, so that an override already sees the new mode and id. It also runs when only
    // the id changes, as from stored entry 7 to 8.
    modeChanged(mode);
}

void EntryScreen::showStoredEntry(qint64 voucherId)
{
    trapped([&] {
        if (loadStored(voucherId))
            setStored(voucherId);
    });
}

void EntryScreen::setMoveButtons(QAbstractButton *first, QAbstractButton *previous,
                                 QAbstractButton *next, QAbstractButton *last)
{
    const std::pair<QAbstractButton *, Move> moves[] = {
        {first, Move::First}, {previous, Move::Previous}, {next, Move::Next}, {last, Move::Last}};
    // The move is captured by value, since the loop's variables are gone by the time a button is
    // clicked.
    for (const auto &[button, move] : moves)
        connect(button, &QAbstractButton::clicked, this, [this, m = move] { moveTo(m); });
}

void EntryScreen::moveTo(Move move)
{
    trapped([&] {
        const std::optional<qint64> target = neighbour(move, m_voucherId);
        if (!target) {
            desktop::message(QStringLiteral("No More Records"), QStringLiteral("That's All"),
                             MsgIcon::Information);
            return;
        }
        showStoredEntry(*target);
    });
}

std::optional<qint64> EntryScreen::neighbour(Move, qint64)
{
    return std::nullopt;
}

bool EntryScreen::allows(const char *) const
{
    return true;
}

void EntryScreen::deleteEntry()
{
    if (!isStored() || m_voucherId <= 0) {
        nothingToDelete();
        return;
    }
    deleteEntryOf(m_voucherId);
}

void EntryScreen::deleteEntryOf(qint64 voucherId)
{
    // Set only from deleteStored's result, so a refused right, a declined question or an error
    // leaves it false and entryDeleted is not called.
    bool deleted = false;
    trapped([&] {
        if (!allows("Delete"))
            return;
        const std::optional<Question> question = deleteQuestion();
        if (!question || !desktop::askYesNo(question->text, question->title, MsgIcon::Question))
            return;
        deleted = deleteStored(voucherId);
    });
    if (deleted)
        entryDeleted();
}

} // namespace ui
