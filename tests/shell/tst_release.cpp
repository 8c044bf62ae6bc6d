/*
 * Feeds fixed strings to the functions behind the release check and compares what comes back, with
 * no window or network. ParseReleaseAnswer gives a result that tests false when an answer holds no
 * release, so the tests check it before they read a field. ShowsPanel weighs a release's showTo
 * against a group, and ReleaseRequestUrl puts the query together. The _data slots fill tables, and
 * Qt Test runs the slot of the same name once for each row.
 */
#include "shell/release.h"
#include "support/testmain.h"

#include <QTest>

using shell::ParseReleaseAnswer;

class TestReleaseAnswer : public QObject
{
    Q_OBJECT

private slots:
    void noRelease_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty") << "";
        QTest::newRow("ten characters") << "[{\"a\":\"b\"]";
        QTest::newRow("html error page") << "<html><body>502 Bad Gateway</body></html>";
        QTest::newRow("array without objects") << "[1, 2, \"three\"]";
        QTest::newRow("broken json") << "[{\"title\": \"x\"";
    }

    void noRelease()
    {
        QFETCH(QString, answer);
        QVERIFY(!ParseReleaseAnswer(answer));
    }

    // An object with none of the known keys still counts as a release: its texts come back empty
    // and the parse does not fail.
    void elevenCharactersAreRead()
    {
        const auto release = ParseReleaseAnswer(QStringLiteral("[{\"a\":\"bc\"}]"));
        QVERIFY(release);
        QVERIFY(release->title.isEmpty());
        QVERIFY(release->showTo.isEmpty());
    }

    // Null and missing differ. The last object's null title leaves "First" standing, while its
    // missing showto clears the "A" read before. The size arrives as the text "2048" and is still
    // read as a number.
    void lastObjectCountsAndNullKeepsTheLine()
    {
        const auto release = ParseReleaseAnswer(QStringLiteral(
            "[{\"title\":\"First\",\"version\":\"1.0\",\"setupsize\":100,\"showto\":\"A\"},"
            "{\"title\":null,\"version\":\"2.0\",\"setupsize\":\"2048\",\"httplink\":\"https://"
            "x.example/\"}]"));
        QVERIFY(release);
        QCOMPARE(release->title, QStringLiteral("First"));
        QCOMPARE(release->version, QStringLiteral("2.0"));
        QCOMPARE(release->setupSize, 2048.0);
        QCOMPARE(release->httpLink, QStringLiteral("https://x.example/"));
        QVERIFY(release->showTo.isEmpty()); // missing in the last object
    }

    // The answer here is a bare object without the array around it, which is accepted too.
    void setupSizeThatIsNoNumberIsZero()
    {
        const auto release =
            ParseReleaseAnswer(QStringLiteral("{\"title\":\"T\",\"setupsize\":\"large\"}"));
        QVERIFY(release);
        QCOMPARE(release->setupSize, 0.0);
    }

    void showsPanel_data()
    {
        QTest::addColumn<QString>("showTo");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("shown");
        QTest::newRow("C") << "C"
                           << "" << true;
        QTest::newRow("c in small letters") << "c"
                                            << "" << true;
        QTest::newRow("empty") << ""
                               << "B" << true;
        QTest::newRow("A without groups") << "A"
                                          << "" << true;
        // With no group, A is shown and B is not. Once a group is set the letters have to match,
        // in either case: B fits b, but A does not fit B.
        QTest::newRow("B without groups") << "B"
                                          << "" << false;
        QTest::newRow("B for group b") << "B"
                                       << "b" << true;
        QTest::newRow("A for group B") << "A"
                                       << "B" << false;
        QTest::newRow("x") << "x"
                           << "" << false;
    }

    void showsPanel()
    {
        QFETCH(QString, showTo);
        QFETCH(QString, group);
        QFETCH(bool, shown);
        QCOMPARE(shell::ShowsPanel(showTo, group), shown);
    }

    void requestUrl()
    {
        QCOMPARE(shell::ReleaseRequestUrl(QStringLiteral("https://vendor.example"),
                                          QStringLiteral("tarvo"), QStringLiteral("191128")),
                 QStringLiteral("https://vendor.example/testapi/json.php?fetch=releasedetails&"
                                "software=tarvo&version=191128"));
    }
};

ORVANTA_TEST(TestReleaseAnswer)
#include "tst_release.moc"
