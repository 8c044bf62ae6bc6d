/*
 * Drives the base entry screen's modes, moves, delete and cancel question through StoreScreen, a
 * small subclass that keeps its ids in a list. The base calls the overridden hooks; these answer
 * from stored, throw when a fail switch is set, and count or log what was asked, so a test can
 * compare that record with the screen's mode, id and caption. Answers and expected boxes are
 * scripted on the desktop before the call that raises them. init() builds a new desktop and screen
 * for each run.
 */
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/entryscreen.h"

#include <QPushButton>
#include <QTest>

#include <memory>

using Mode = ui::EntryScreen::Mode;
using Move = ui::EntryScreen::Move;

namespace {

// An entry screen over a list of stored ids; it records what the base asks
// of it.
class StoreScreen : public ui::EntryScreen
{
public:
    StoreScreen() : ui::EntryScreen("tstEntry", QStringLiteral("Entry"), ui::ErrorBox::Information)
    {
        modeButton = new QPushButton(this);
        setModeButton(modeButton, QStringLiteral("&New"));
    }

    using ui::EntryScreen::askCancel;
    using ui::EntryScreen::deleteEntry;
    using ui::EntryScreen::moveTo;
    using ui::EntryScreen::setIdle;
    using ui::EntryScreen::setNew;

    // Must stay ascending and not empty: neighbour() takes first() and last() as the ends and
    // stops at the first id past the given one.
    QList<qint64> stored{10, 20, 30};
    QPushButton *modeButton = nullptr;
    // Last id that loadStored() found, kept apart from voucherId() so that moves can tell a real
    // load from a mere change of id.
    qint64 shown = 0;
    bool failLoad = false;
    bool failDelete = false;
    bool mayDelete = true;
    int deletedSignals = 0;
    int nothingSignals = 0;
    QList<Mode> modes;

protected:
    bool loadStored(qint64 id) override
    {
        // Thrown before the lookup, so even stored id 10 fails. A missing id is the milder case:
        // it returns false and leaves shown alone.
        if (failLoad)
            throw platform::DbError(3021, QStringLiteral("No current record."));
        if (!stored.contains(id))
            return false;
        shown = id;
        return true;
    }
    std::optional<qint64> neighbour(Move move, qint64 from) override
    {
        switch (move) {
        case Move::First:
            return stored.first();
        case Move::Last:
            return stored.last();
        case Move::Next:
            // The list ascends, so the first larger id is the nearest: from 20 gives 30, while
            // from 30 the loop runs out and nullopt marks the end of the records.
            for (qint64 id : std::as_const(stored))
                if (id > from)
                    return id;
            return std::nullopt;
        case Move::Previous:
            // Walks backwards, so the first smaller id is the nearest: from 20 it passes 30 and 20
            // and returns 10; from 10 nothing is left.
            for (auto it = stored.crbegin(); it != stored.crend(); ++it)
                if (*it < from && from > 0)
                    return *it;
            return std::nullopt;
        }
        return std::nullopt;
    }
    bool allows(const char *right) const override
    {
        // Rights other than Delete are granted whatever mayDelete says.
        return QLatin1String(right) != QLatin1String("Delete") || mayDelete;
    }
    std::optional<Question> deleteQuestion() override
    {
        return Question{QStringLiteral("Delete %1?").arg(voucherId()), QStringLiteral("Delete")};
    }
    bool deleteStored(qint64 id) override
    {
        // Throws before the id is removed, so a failed delete leaves stored complete.
        if (failDelete)
            throw platform::DbError(3260, QStringLiteral("Locked."));
        stored.removeAll(id);
        return true;
    }
    void entryDeleted() override
    {
        ++deletedSignals;
        // Takes the deleted id out of hand; deletes expects voucherId() to be 0 afterwards.
        setIdle();
    }
    void nothingToDelete() override { ++nothingSignals; }
    void modeChanged(Mode mode) override { modes << mode; }
};

} // namespace

// The modes, moves, delete and cancel question every entry screen shares.
class TestEntryScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
    std::unique_ptr<StoreScreen> screen;

private slots:
    void init()
    {
        // The desktop comes first so that it is in place before the screen can raise a box.
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
        screen = std::make_unique<StoreScreen>();
    }
    void cleanup()
    {
        screen.reset();
        desktop.reset();
    }

    // The caption follows the mode; only a stored entry carries an id.
    void modesAndCaptions()
    {
        QCOMPARE(screen->modeButton->text(), QStringLiteral("&New"));
        QCOMPARE(screen->mode(), Mode::Idle);
        screen->setNew();
        QCOMPARE(screen->modeButton->text(), QStringLiteral("&Save"));
        QCOMPARE(screen->voucherId(), qint64(0));
        screen->showStoredEntry(20);
        QCOMPARE(screen->modeButton->text(), QStringLiteral("&Update"));
        QCOMPARE(screen->mode(), Mode::Stored);
        QCOMPARE(screen->voucherId(), qint64(20));
        // An id that holds no entry leaves the one in hand.
        screen->showStoredEntry(99);
        QCOMPARE(screen->voucherId(), qint64(20));
        QCOMPARE(screen->modeButton->text(), QStringLiteral("&Update"));
        screen->setNew();
        QCOMPARE(screen->voucherId(), qint64(0));
        // The leading Idle needs no call in this test. The failed showStoredEntry(99) adds
        // nothing, since the mode does not change.
        QCOMPARE(screen->modes, (QList<Mode>{Mode::Idle, Mode::New, Mode::Stored, Mode::New}));
        QVERIFY(desktop->boxes().isEmpty());
    }

    // A load that fails ends in the screen's box and puts nothing in hand.
    void failedLoadShowsTheScreensBox()
    {
        // Starts from New so that a screen put back to Idle by the failure would be noticed below.
        screen->setNew();
        screen->failLoad = true;
        desktop->expectBox();
        screen->showStoredEntry(10);
        QCOMPARE(desktop->boxes().size(), 1);
        QVERIFY(desktop->boxes().first().text.contains(QStringLiteral("No current record.")));
        // This wording goes with the ErrorBox::Information passed on by the constructor of
        // StoreScreen.
        QVERIFY(desktop->boxes().first().text.contains(QStringLiteral("Information Message No")));
        QCOMPARE(screen->mode(), Mode::New);
        QCOMPARE(screen->voucherId(), qint64(0));
    }

    void moves_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<qint64>("expected"); // 0: none, "No More Records"

        QTest::newRow("first from nothing") << qint64(0) << int(Move::First) << qint64(10);
        QTest::newRow("last from nothing") << qint64(0) << int(Move::Last) << qint64(30);
        QTest::newRow("next from the middle") << qint64(20) << int(Move::Next) << qint64(30);
        QTest::newRow("previous from the middle")
            << qint64(20) << int(Move::Previous) << qint64(10);
        QTest::newRow("next past the last") << qint64(30) << int(Move::Next) << qint64(0);
        QTest::newRow("previous before the first")
            << qint64(10) << int(Move::Previous) << qint64(0);
    }
    // A move shows the entry it reaches from the one in hand; at the end the
    // entry in hand stays and the clerk is told so.
    void moves()
    {
        QFETCH(qint64, from);
        QFETCH(int, move);
        QFETCH(qint64, expected);
        // 0 means nothing in hand, so no entry is loaded and the move starts from the idle screen.
        if (from)
            screen->showStoredEntry(from);
        if (!expected)
            desktop->expectBox();
        screen->moveTo(Move(move));
        if (expected) {
            QVERIFY(desktop->boxes().isEmpty());
            QCOMPARE(screen->voucherId(), expected);
            QCOMPARE(screen->shown, expected);
            QCOMPARE(screen->modeButton->text(), QStringLiteral("&Update"));
        } else {
            QCOMPARE(desktop->boxTexts(), QStringList{QStringLiteral("No More Records")});
            QCOMPARE(desktop->boxes().first().title, QStringLiteral("That's All"));
            QCOMPARE(desktop->boxes().first().icon, platform::MsgIcon::Information);
            // A move past the end must not clear or change the entry: after Next from 30, 30 is
            // still in hand.
            QCOMPARE(screen->voucherId(), from);
        }
    }

    void deletes_data()
    {
        QTest::addColumn<bool>("inHand");
        QTest::addColumn<bool>("mayDelete");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("deleted");

        QTest::newRow("nothing in hand") << false << true << -1 << false << false;
        // Without the right the delete stops before the question, and silently.
        QTest::newRow("without the right") << true << false << -1 << false << false;
        QTest::newRow("answered no")
            << true << true << int(platform::MsgAnswer::No) << false << false;
        QTest::newRow("answered yes")
            << true << true << int(platform::MsgAnswer::Yes) << false << true;
        QTest::newRow("the delete fails")
            << true << true << int(platform::MsgAnswer::Yes) << true << false;
    }
    // Only a stored entry, with the right and a yes, is deleted; a failing
    // delete ends in the screen's box and keeps the entry in hand.
    void deletes()
    {
        QFETCH(bool, inHand);
        QFETCH(bool, mayDelete);
        QFETCH(int, answer);
        QFETCH(bool, fails);
        QFETCH(bool, deleted);
        if (inHand)
            screen->showStoredEntry(20);
        screen->mayDelete = mayDelete;
        screen->failDelete = fails;
        // Only rows that expect a question script an answer; allAnswersUsed() below then shows
        // that the question was really asked.
        if (answer >= 0)
            desktop->answer(platform::MsgAnswer(answer));
        if (fails)
            desktop->expectBox();
        screen->deleteEntry();

        // Counts only the case with no entry; a missing right does not lead to nothingToDelete().
        QCOMPARE(screen->nothingSignals, inHand ? 0 : 1);
        QCOMPARE(screen->deletedSignals, deleted ? 1 : 0);
        QCOMPARE(screen->stored.contains(20), !deleted);
        QVERIFY(desktop->unexpected().isEmpty());
        QVERIFY(desktop->allAnswersUsed());
        if (answer >= 0) {
            // In the failing row the error box comes after the question, so first() is the
            // question there too.
            QCOMPARE(desktop->boxes().first().text, QStringLiteral("Delete 20?"));
            QCOMPARE(desktop->boxes().first().title, QStringLiteral("Delete"));
            QCOMPARE(desktop->boxes().first().icon, platform::MsgIcon::Question);
        } else {
            QVERIFY(desktop->boxes().isEmpty());
        }
        // The condition groups as (deleted || !inHand): a refused, declined or failed delete keeps
        // 20, while a finished one or an empty hand gives 0.
        QCOMPARE(screen->voucherId(), deleted || !inHand ? qint64(0) : qint64(20));
    }

    void cancelQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("yes") << int(platform::MsgAnswer::Yes) << true;
        QTest::newRow("no") << int(platform::MsgAnswer::No) << false;
    }
    void cancelQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, cancelled);
        desktop->answer(platform::MsgAnswer(answer));
        // Asked on an idle screen with no entry: the question does not depend on one, and Yes
        // returns true.
        QCOMPARE(screen->askCancel(), cancelled);
        QCOMPARE(desktop->boxTexts(),
                 QStringList{QStringLiteral("Do you want to Cancel Transaction?")});
        QCOMPARE(desktop->boxes().first().title, QString());
    }
};

ORVANTA_TEST(TestEntryScreen)
#include "tst_entryscreen.moc"
