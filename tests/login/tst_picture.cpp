/*
 * Checks that a picture field is put on a label and reported as loaded only when its bytes decode
 * to an image. A null field, unreadable bytes or an unknown field name give false. Each test
 * builds its own label and one-row record set, so no state is shared.
 */
#include "login/modpicture.h"
#include "support/testmain.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

class TestPicture : public QObject
{
    Q_OBJECT

private:
    // Builds a real 8 by 6 JPEG in memory, so no picture file is needed.
    static QByteArray jpeg(const QColor &colour)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    }
    static platform::RecordSet row(const QVariant &value)
    {
        return platform::RecordSet({QStringLiteral("SplashPicture")}, {{value}});
    }

private slots:
    void fieldsThatHoldAPictureOrNot_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("jpeg bytes") << QVariant(jpeg(Qt::red)) << true;
        // A null that still has the byte array type, unlike a plain empty QVariant.
        QTest::newRow("null field") << QVariant(QMetaType(QMetaType::QByteArray)) << false;
        QTest::newRow("bytes that are no picture")
            << QVariant(QByteArray("not a picture")) << false;
    }
    void fieldsThatHoldAPictureOrNot()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, loaded);
        QLabel target;
        // The old picture is 3 by 3 and the new one 8 by 6, so the size alone tells which is on
        // the label afterwards. A failed load must keep the old one.
        QPixmap before(3, 3);
        before.fill(Qt::blue);
        target.setPixmap(before);
        QCOMPARE(
            modPicture::LoadPictureFromField(&target, row(value), QStringLiteral("SplashPicture")),
            loaded);
        QCOMPARE(target.pixmap().size(), loaded ? QSize(8, 6) : QSize(3, 3));
    }

    void unknownFieldGivesFalse()
    {
        // The bytes are a good picture, so only the field name can be the reason for false.
        QLabel target;
        QVERIFY(!modPicture::LoadPictureFromField(&target, row(jpeg(Qt::red)),
                                                  QStringLiteral("Other")));
    }
};

ORVANTA_TEST(TestPicture)
#include "tst_picture.moc"
