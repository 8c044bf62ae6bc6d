/*
 * Checks which picture ShowFarmerPhoto() puts into a label and which file it reports. Each data
 * row names a kind of stored path, which the test turns into a real one inside a temporary program
 * folder before it compares the returned file and the size of the label's picture.
 */
#include "ui/photo.h"

#include "support/programfolder.h"
#include "support/testmain.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

class TestPhoto : public QObject
{
    Q_OBJECT

private slots:
    // The farmer's own picture when its file is there, else the program's
    // default; a file that is no picture, or no picture at all, leaves what
    // the label showed.
    void shownPicture_data()
    {
        QTest::addColumn<QString>("stored"); // <picture>, <text>, <folder>: made by the test
        QTest::addColumn<bool>("defaultThere");
        QTest::addColumn<QString>("shown"); // own, default, none
        QTest::newRow("own picture") << "<picture>" << true << "own";
        // The file exists, so the default does not step in; it cannot be loaded, so the label
        // keeps its picture.
        QTest::newRow("own file that is no picture") << "<text>" << true << "none";
        QTest::newRow("deleted file") << "gone.jpg" << true << "default";
        QTest::newRow("empty") << "" << true << "default";
        QTest::newRow("Null") << QString() << true << "default";
        QTest::newRow("a folder") << "<folder>" << true << "default";
        QTest::newRow("deleted file, no default") << "gone.jpg" << false << "none";
    }
    void shownPicture()
    {
        QFETCH(QString, stored);
        QFETCH(bool, defaultThere);
        QFETCH(QString, shown);
        // The default's path is never passed on: the code under test finds HAPPY.jpg through this
        // folder, which must therefore live until the last check.
        testsupport::ProgramFolder folder(false);
        const QString happy = folder.filePath(QStringLiteral("HAPPY.jpg"));
        QImage wide(40, 20, QImage::Format_RGB32);
        wide.fill(Qt::green);
        // PNG data under a .jpg name: the default shows only if loading does not go by the
        // extension.
        if (defaultThere)
            QVERIFY(wide.save(happy, "PNG"));
        QString path = stored;
        if (stored == QLatin1String("<picture>")) {
            path = folder.filePath(QStringLiteral("ram.png"));
            QVERIFY(wide.save(path, "PNG"));
        } else if (stored == QLatin1String("<text>")) {
            path = folder.filePath(QStringLiteral("ram.jpg"));
            // Closed at the end of this branch, so the text is on disk before the photo is read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        } else if (stored == QLatin1String("<folder>")) {
            path = folder.path();
        } else if (stored == QLatin1String("gone.jpg")) {
            path = folder.filePath(stored);
        }
        const QString expected = shown == QLatin1String("own")       ? path
                                 : shown == QLatin1String("default") ? happy
                                                                     : QString();

        QLabel label;
        // The 1 x 1 size marks an untouched label. A shown 40 x 20 picture fitted into 20 x 20
        // becomes 20 x 10; own and default pictures are alike, so only the returned path tells
        // them apart.
        QPixmap before(1, 1);
        before.fill(Qt::red);
        label.setPixmap(before);
        const std::optional<QString> file = ui::ShowFarmerPhoto(&label, path, QSize(20, 20));
        QCOMPARE(file.value_or(QString()), expected);
        // Scaled to fit with its shape kept, or left as it was.
        QCOMPARE(label.pixmap().size(), expected.isEmpty() ? QSize(1, 1) : QSize(20, 10));
        // For "none" the expected path is empty, which says nothing about the file chosen: the
        // text file is there but does not load.
        if (shown != QLatin1String("none"))
            QCOMPARE(ui::FarmerPhotoFile(path), expected);
    }
};

ORVANTA_TEST(TestPhoto)
#include "tst_photo.moc"
