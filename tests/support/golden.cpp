/*
 * Checks a text dump against a stored file, or rewrites that file when the environment variable is
 * set.
 */
#include "golden.h"

#include <QFile>
#include <QStringList>
#include <QTest>

namespace testsupport {

void compareWithGolden(const QString &folder, const QString &name, const QString &dump)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (qEnvironmentVariableIsSet("ORVANTA_UPDATE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dump.toUtf8());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + QStringLiteral(" is missing")));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = dump.split(u'\n');
    // The loop runs to the longer of the two lists, and value() gives an empty string past an end,
    // so an extra line with text fails as well.
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i)
        QCOMPARE(actual.value(i), expected.value(i));
}

} // namespace testsupport
