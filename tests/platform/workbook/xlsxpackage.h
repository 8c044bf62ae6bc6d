#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// Hand-made `.xlsx` packages for the reader's tests: a zip written with
// libzip from XML texts, so each test shows exactly the markup it is about.
namespace workbooktest {

using Parts = QList<QPair<QString, QByteArray>>;

// Writes a zip holding the parts (deflated); false when it cannot.
bool writeZip(const QString &path, const Parts &parts);

// The parts of a workbook whose sheets hold the given <sheetData> contents
// (rows and cells), with the given shared strings (<si> items; no part when
// empty) and workbook attributes: activeTab and date1904.
struct Package
{
    QList<QByteArray> sheetData{QByteArray()};
    QByteArray sharedStrings;
    int activeTab = 0;
    bool date1904 = false;
};
Parts packageParts(const Package &package);

// A part replaced or added, or removed when `data` is null.
Parts withPart(Parts parts, const QString &name, const QByteArray &data);

} // namespace workbooktest

Q_DECLARE_METATYPE(workbooktest::Parts)
