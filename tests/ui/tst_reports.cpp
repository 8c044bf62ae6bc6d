/*
 * Checks the lookup of report files and what ShowReport() hands to the viewer. init() opens a
 * fresh company and the company list database, then registers an opener that stands in for the
 * viewer and copies each report into shown. The tests write lines into the Printing table of one
 * or both databases, call ShowReport() and compare the copies, whose lines tell which database was
 * read and when.
 */
#include "data/dbmodule.h"
#include "data/reports.h"
#include "support/freshcompany.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

using namespace modVoucherModify;

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
        QVERIFY(dbModule::OpenCompanyListDb());
        shown.clear();
        // Only requests for a new window are recorded, so a report sent to a window already open
        // would be missing from shown. The snapshot is copied because the request is only borrowed
        // here; the null result means that no widget is made.
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    if (request.window == screens::Window::New)
                                        if (const auto *report = request.as<data::ReportSnapshot>())
                                            shown.append(*report);
                                    return static_cast<QWidget *>(nullptr);
                                });
    }
    void cleanup()
    {
        // The opener holds this, so it is removed before the next test registers its own and
        // before the folder goes.
        screens::clearForTests();
        folder.reset();
    }

    // The lookup covers the program folder itself, ignores letter case and wants the .rpt
    // extension. A name with a path in it is refused even when that file exists.
    void reportFileExists_data()
    {
        QTest::addColumn<QString>("fileOnDisk");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("exists");
        QTest::newRow("same spelling")
            << QStringLiteral("Ledger.rpt") << QStringLiteral("Ledger") << true;
        QTest::newRow("other letter case")
            << QStringLiteral("LEDGER.RPT") << QStringLiteral("Ledger") << true;
        QTest::newRow("in a subfolder only")
            << QStringLiteral("Reports/Ledger.rpt") << QStringLiteral("Ledger") << false;
        QTest::newRow("path in the name")
            << QStringLiteral("Reports/Ledger.rpt") << QStringLiteral("Reports/Ledger") << false;
        QTest::newRow("another extension")
            << QStringLiteral("Ledger.txt") << QStringLiteral("Ledger") << false;
        QTest::newRow("no file") << QString() << QStringLiteral("Payment") << false;
    }
    void reportFileExists()
    {
        QFETCH(QString, fileOnDisk);
        QFETCH(QString, asked);
        QFETCH(bool, exists);
        if (!fileOnDisk.isEmpty()) {
            // Makes the subfolder for names such as Reports/Ledger.rpt; for a plain name the
            // folder is already there and nothing changes.
            QDir(folder->path()).mkpath(QFileInfo(folder->filePath(fileOnDisk)).path());
            QFile file(folder->filePath(fileOnDisk));
            // The file stays empty: its presence under the name is enough for the lookup.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(ReportFileExists(asked), exists);
    }

    void withoutViewerNothingOpens()
    {
        // Takes away the opener from init(), so ShowReport() finds no viewer and must return null.
        screens::clearForTests();
        QCOMPARE(ShowReport(folder->session().company(), {10}), nullptr);
    }

    void twoPrintsGiveTwoViewersEachWithItsOwnReport()
    {
        fill(folder->session().company(), {QStringLiteral("first a"), QStringLiteral("first b")});
        ShowReport(folder->session().company(), {10});
        // Replaces the lines of the first report in the table; shown[0] must still hold them, so
        // the rows have to be read during each ShowReport() call and not later.
        fill(folder->session().company(), {QStringLiteral("second")});
        ShowReport(folder->session().company(), {614}, QString(), QString());

        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].reportNo, 10);
        QCOMPARE(texts(shown[0]),
                 QStringList({QStringLiteral("first a"), QStringLiteral("first b")}));
        QCOMPARE(shown[1].reportNo, 614);
        QCOMPARE(texts(shown[1]), QStringList({QStringLiteral("second")}));
    }

    void milkSlipAndExternalDesignsReadTheCompanyList()
    {
        // The same table gets a different line in each database. ShowReport() is given the
        // company's, yet both reports must come back with "list".
        fill(folder->session().company(), {QStringLiteral("company")});
        fill(dbModule::CompanyListDatabase(), {QStringLiteral("list")});
        ShowReport(folder->session().company(), {615});
        ShowReport(folder->session().company(),
                   data::ExternalReport(QStringLiteral("MilkSlip.rpt")));

        QCOMPARE(shown.size(), 2);
        QCOMPARE(texts(shown[0]), QStringList({QStringLiteral("list")}));
        QCOMPARE(shown[1].reportNo, data::ExternalReportNo);
        QCOMPARE(shown[1].fileName, QStringLiteral("MilkSlip.rpt"));
        QCOMPARE(shown[1].tableName, QStringLiteral("Printing"));
        QCOMPARE(texts(shown[1]), QStringList({QStringLiteral("list")}));
    }

    void externalDesignOnlyFromReportTables()
    {
        const data::ReportRequest request{data::ExternalReportNo, QStringLiteral("x.rpt"),
                                          QStringLiteral("Company; DROP TABLE Path")};
        // The request must fail before the opener is called, hence the empty shown. Path is looked
        // up in the company list, the database that external designs read, to prove that the text
        // in the table name was not run.
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 ShowReport(folder->session().company(), request));
        QVERIFY(shown.isEmpty());
        QVERIFY(dbModule::CompanyListDatabase().tableExists(QStringLiteral("Path")));
    }

private:
    static void fill(const platform::Database &db, const QStringList &lines)
    {
        // Emptied first, so the table holds exactly these lines; an empty list just clears it.
        db.execute(QStringLiteral("DELETE FROM Printing"));
        for (const QString &line : lines)
            db.execute(QStringLiteral("INSERT INTO Printing (t1) VALUES (?)"), {line});
    }
    static QStringList texts(const data::ReportSnapshot &snapshot)
    {
        // Without a t1 field the index is -1 and value() gives an empty text for each row, so the
        // comparison fails instead of reading out of range.
        const int column = static_cast<int>(snapshot.fields.indexOf(QStringLiteral("t1")));
        QStringList result;
        for (const QVariantList &row : snapshot.rows)
            result << row.value(column).toString();
        return result;
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    // In the order the viewers were asked for; init() empties it for each test.
    QList<data::ReportSnapshot> shown;
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
ORVANTA_TEST(TestReports)
#include "tst_reports.moc"
