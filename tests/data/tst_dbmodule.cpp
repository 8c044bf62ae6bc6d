#include "data/dbmodule.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

class TestDbModule : public QObject
{
    Q_OBJECT

private slots:
    void placeholder() { QVERIFY(true); }
};

ORVANTA_TEST(TestDbModule)
#include "tst_dbmodule.moc"
