/*
 * Runs handlers that throw inside ui::Trapped and checks that each failure ends in one box with
 * its own number and text, after which control returns to the caller. Each data row pairs a
 * throwing callable with the full box text; the test traps the callable and compares what the
 * scripted desktop collected.
 */
#include "platform/core/numbers.h"
#include "platform/core/runtimeerror.h"
#include "platform/db/dberror.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/trap.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using Failure = std::function<void()>;
// QtTest passes column values through QVariant, so the alias must be a registered meta-type for
// addColumn and QFETCH to accept it.
Q_DECLARE_METATYPE(Failure)

// One trap shows every failure of a handler with its own number: the data
// layer's errors and the number routines' run-time errors alike.
class TestTrap : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFailuresOwnNumber_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("box");
        QTest::newRow("engine error") << Failure([] {
            throw platform::DbError(platform::dberr::DuplicateKey, QStringLiteral("saving: taken"));
        }) << QStringLiteral("Information Message No. : 3022\nsaving: taken");
        // 1e400 lies beyond the largest double, about 1.8e308.
        QTest::newRow("number too large")
            << Failure([] { numbers::valOf(u"1e400"); })
            << QStringLiteral("Information Message No. : 6\nOverflow");
        QTest::newRow("division by zero")
            << Failure([] { numbers::checkedDivide(1, 0); })
            << QStringLiteral("Information Message No. : 11\nDivision by zero");
        // A std::runtime_error carries no number, so the box is expected to show 3000 with its
        // what() text.
        QTest::newRow("other failure")
            << Failure([] { throw std::runtime_error("out of memory"); })
            << QStringLiteral("Information Message No. : 3000\nout of memory");
    }

    void showsTheFailuresOwnNumber()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, box);
        testsupport::ScriptedDesktop desktop;
        desktop.expectBox();
        bool after = false;
        ui::Trapped(ui::ErrorBox::Information, [&] {
            failure();
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(desktop.boxTexts(), QStringList{box});
    }
};

ORVANTA_TEST(TestTrap)
#include "tst_trap.moc"
