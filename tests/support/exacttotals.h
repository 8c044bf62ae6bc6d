#pragma once

#include <QList>
#include <QString>
#include <QTest>

namespace testsupport {

// Stored amounts whose rounded figures add to another total than their
// exact sum rounded once: columns "amounts" (QList<double>) and "total".
inline void exactTotalRows()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QString>("total");
    QTest::newRow("three halves up") << QList<double>{0.335, 0.335, 0.335} << "1.00";
    QTest::newRow("two halves down") << QList<double>{1.125, 1.125} << "2.25";
    QTest::newRow("fractions of a paisa") << QList<double>{0.004, 0.004, 0.004} << "0.01";
}

} // namespace testsupport
