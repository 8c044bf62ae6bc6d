/*
 * Looks up GST state codes by state name and compares them with the expected two-digit text.
 * Letter case is ignored, but otherwise the name has to match the table's own spelling in full,
 * and a name without a match gives an empty string.
 */
#include "data/gst.h"
#include "support/testmain.h"

#include <QTest>

class TestGstStateCode : public QObject
{
    Q_OBJECT

private slots:
    void code_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // Codes are passed as text because the leading zero counts: "03" is not 3.
        const auto row = [](const char *label, const char *name, const char *code) {
            QTest::newRow(label) << QString::fromUtf8(name) << QString::fromLatin1(code);
        };
        row("proper case", "Punjab", "03");
        row("lower case", "punjab", "03");
        row("capitals", "PUNJAB", "03");
        row("first of the table", "Jammu & Kashmir", "01");
        row("last of the table", "other territory", "99");
        row("ampersand names", "Andaman & Nicobar Islands", "35");
        row("register spelling of Telangana", "Telengana", "36");
        row("usual spelling of Telangana", "Telangana", "");
        row("register spelling of Lakshadweep", "Lakshdweep", "31");
        row("Andhra Pradesh is 37", "Andhra Pradesh", "37");
        row("'and' for the ampersand", "Jammu and Kashmir", "");
        // Blanks around a name are not trimmed, so the caller has to pass it without them.
        row("trailing blank", "Punjab ", "");
        row("leading blank", " Punjab", "");
        row("empty", "", "");
        row("Ladakh is not listed", "Ladakh", "");
    }

    void code()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(modVoucherModify::GstStateCode(name), code);
    }
};

ORVANTA_TEST(TestGstStateCode)
#include "tst_gst.moc"
