/*
 * Runs the email and WhatsApp sharing of a report against a local HTTP server and a temporary
 * program folder, then compares the exact request targets, uploaded file names, result text and
 * links. init builds a fresh folder, company row, server replies and settings, which a test then
 * bends through applyStop or writeDealer before it makes its one sharing call. The PDF writer is a
 * fake that records each path in written, so the path asked for can be checked against the path
 * uploaded. cleanup fails a test that caused an unexpected desktop action and drops the server and
 * folder, so no state passes to the next data row.
 */
#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/services.h"
#include "startup/submain.h"
#include "support/httptestserver.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "viewer/reportsharing.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

using testsupport::HttpTestServer;
using namespace modReportSharing;

namespace {

// Encodes everything except letters, digits and - . _ ~, so "r/42" becomes "r%2F42" and "+91"
// becomes "%2B91". Expected queries built with it therefore hold a value that can't add a
// parameter of its own.
QByteArray enc(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// The file name a multipart body names, as sent.
QString sentFileName(const QByteArray &body)
{
    // The body must contain this marker: the name is cut from just behind it up to the next double
    // quote. Backslashes are returned as they stand, which lets callers compare with a native
    // Windows path.
    const QByteArray marker = "filename=\"";
    const qsizetype start = body.indexOf(marker) + marker.size();
    return QString::fromLatin1(body.mid(start, body.indexOf('"', start) - start));
}

} // namespace

class TestReportSharing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so rows can delete the company or replace a reply
    // without affecting one another. The folder has to come first, because the session and the
    // settings file both live in it.
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(folder->openCompany());
        // The 7 in ON4 comes back as companyid=7 and as the first part of the WhatsApp PDF name.
        // The ampersand in the company name shows how each route treats it: email encodes it,
        // WhatsApp drops it.
        folder->session().execute(
            QStringLiteral("INSERT INTO Company (CompanyName, City, ON4) VALUES (?, ?, 7)"),
            {QStringLiteral("Shree & Sons"), QStringLiteral("Rampur")});
        server = std::make_unique<HttpTestServer>();
        QVERIFY(server->isListening());
        // The line feed inside this reply is deliberate: the email test expects it as a carriage
        // return plus line feed in the text shown.
        server->setReply(QStringLiteral("/mail/invoice/index.php"),
                         HttpTestServer::Reply{200, "Mail queued\nThank you"});
        // The upload answers with the name it stored, ending in a line break. The slash in "r/42"
        // shows whether that name is encoded when it is put into an address.
        server->setReply(QStringLiteral("/c/cloud/cloudpdfupload.php"),
                         HttpTestServer::Reply{200, "r/42\n"});
        server->setReply(QStringLiteral("/s/create.php"),
                         HttpTestServer::Reply{200, "https://sho.rt/x"});
        // The services are pointed at the local server, so requests can be counted and read. The
        // shortener's setting ends in a slash and the other two don't, yet the expected targets
        // have a single slash in both cases.
        setSetting(modServices::InvoiceMailKey, server->urlText(QStringLiteral("/mail")));
        setSetting(modServices::CloudServiceKey, server->urlText(QStringLiteral("/c")));
        setSetting(modServices::UrlShortenerKey, server->urlText(QStringLiteral("/s/")));
        setSetting(modServices::WhatsAppWebSendKey, QStringLiteral("https://wa.example/"));
        setSetting("Network/TimeoutSeconds", QStringLiteral("2"));
        // SoftwareId gives access to state shared by the whole process, so it is set again for
        // each row. The WhatsApp upload sends it as software=tarvo.
        SubMain::SoftwareId() = QStringLiteral("tarvo");
        written.clear();
    }
    void cleanup()
    {
        // Checked before the clear, which would otherwise discard the actions to be reported.
        QVERIFY2(desktop.unexpected().isEmpty(), qPrintable(desktop.unexpected().join(u'\n')));
        desktop.clear();
        server.reset();
        folder.reset();
    }

    void reportNameFromFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Balances.rpt") << QStringLiteral("Balances");
        QTest::newRow("in Reports folder")
            << QStringLiteral("Reports\\MilkSlip.rpt") << QStringLiteral("MilkSlip");
        // Three characters can't hold a name plus a four-character ".rpt", so the result is empty.
        QTest::newRow("shorter than an extension") << QStringLiteral("rpt") << QString();
    }
    void reportNameFromFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(ReportNameFromFile(file), name);
    }

    void emailSendsEncodedQuery_data()
    {
        QTest::addColumn<bool>("dealer");
        QTest::addColumn<QByteArray>("website");
        QTest::newRow("without Package.mdb") << false << QByteArray();
        QTest::newRow("dealer's website") << true << QByteArray("milk%26co.in");
    }
    void emailSendsEncodedQuery()
    {
        QFETCH(bool, dealer);
        QFETCH(QByteArray, website);
        // The dealer file must exist before the send, since its Website value ends the query.
        // Without the file the website parameter is still sent, with an empty value.
        if (dealer)
            writeDealer(QStringLiteral("milk&co.in"), QStringLiteral("98"));
        // A typed address that tries to add a recipient stays one value.
        const QString to = QStringLiteral("a@b.c&to=x@y.z");

        const EmailResult result = SendReportEmail(to, report(QStringLiteral("Balances")));

        QVERIFY(result.sent);
        QCOMPARE(result.show, ShowAs::Message);
        QCOMPARE(result.text, QStringLiteral("Mail queued\r\nThank you"));
        // A failed QCOMPARE returns from the test, so this count also guards the first() that
        // follows.
        QCOMPARE(server->requests().size(), 1);
        const auto &request = server->requests().first();
        const QByteArray toValue = "a%40b.c%26to%3Dx%40y.z";
        // The whole target is compared, so the order of parameters, the doubled && and the empty
        // billno and billdate are all fixed. The typed address fills to, toname and tocity. The
        // date is today's with six zeros behind it, so 9 March 2024 would give 20240309000000.
        QCOMPARE(request.target,
                 "/mail/invoice/index.php?slots=1&&to=" + toValue +
                     "&from=Shree%20%26%20Sons%2C%20Rampur"
                     "&sub=Shree%20%26%20Sons%2C%20Rampur%20has%20sent%20you%20PDF%20Copy%20of%"
                     "20Balances&fromname=Shree%20%26%20Sons&fromcity=Rampur&toname=" +
                     toValue + "&tocity=" + toValue + "&billno=&billdate=&date=" +
                     QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1() +
                     "000000&website=" + website);
        // The PDF the viewer wrote is what was sent, under its full path.
        QCOMPARE(written.size(), 1);
        // With no voucher id the name starts at the underscore, followed by twelve digits.
        QVERIFY(QRegularExpression(QStringLiteral("[\\\\/]PDFs[\\\\/]_\\d{12}\\.pdf$"))
                    .match(written.first())
                    .hasMatch());
        QCOMPARE(sentFileName(request.body), QDir::toNativeSeparators(written.first()));
        // The blank line ends the headers of the multipart section, so this match shows that the
        // fake PDF's bytes arrive unaltered right after them.
        QVERIFY(request.body.contains("\r\n\r\n%PDF-fake\r\n"));
    }

    void pdfStaysInsidePdfsFolder()
    {
        ReportForSharing r = report(QStringLiteral("Ledger"));
        // The voucher id becomes part of the file name. Its slashes are dropped and its dots stay,
        // so "../x/y" gives "..xy_", which names a file in PDFs and not a folder above it.
        r.voucherIdText = QStringLiteral("../x/y");
        QVERIFY(SendReportEmail(QStringLiteral("a@b.c"), r).sent);
        QCOMPARE(written.size(), 1);
        const QFileInfo pdf(written.first());
        QCOMPARE(pdf.absolutePath(), QDir(folder->filePath(QStringLiteral("PDFs"))).absolutePath());
        QVERIFY2(pdf.fileName().startsWith(QStringLiteral("..xy_")), qPrintable(pdf.fileName()));
    }

    // Nothing is asked of the service, and the viewer shows what it is told.
    void emailStops_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("stop"); // 0 none, 1 no company row, 2 export fails, 3 upload fails
        QTest::addColumn<int>("show");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("requests");
        QTest::newRow("empty address does nothing")
            << QString() << 0 << int(ShowAs::Nothing) << false << 0;
        QTest::newRow("no company row ends silently")
            << QStringLiteral("a@b.c") << 1 << int(ShowAs::Nothing) << false << 0;
        QTest::newRow("failed export is an error box, nothing sent")
            << QStringLiteral("a@b.c") << 2 << int(ShowAs::InfoError) << false << 0;
        QTest::newRow("failed upload shows its reason")
            << QStringLiteral("a@b.c") << 3 << int(ShowAs::Message) << true << 1;
    }
    void emailStops()
    {
        QFETCH(QString, to);
        QFETCH(int, stop);
        QFETCH(int, show);
        QFETCH(bool, pdf);
        QFETCH(int, requests);
        ReportForSharing r = report(QStringLiteral("Ledger"));
        // Must follow report(), because stop 2 replaces the writer that report() installed.
        applyStop(stop, r, QStringLiteral("/mail/invoice/index.php"));

        const EmailResult result = SendReportEmail(to, r);

        QVERIFY(!result.sent);
        QCOMPARE(int(result.show), show);
        // Text is present exactly when something is to be shown; a silent stop leaves it empty.
        QCOMPARE(result.text.isEmpty(), show == int(ShowAs::Nothing));
        if (stop == 2)
            QCOMPARE(result.errorNumber, PdfExportError);
        // The service's 500 reply reads "Fatal error". The user is given a reason, but not that
        // raw body.
        if (stop == 3)
            QVERIFY2(!result.text.contains(QStringLiteral("Fatal")), qPrintable(result.text));
        // When the writer never ran or was replaced, written is empty, value(0) gives an empty
        // path and exists() is false. After a failed upload the PDF is still on disk.
        QCOMPARE(QFileInfo::exists(written.value(0)), pdf);
        QCOMPARE(server->requests().size(), requests);
    }

    void whatsappUploadAndLink_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("voucherId");
        QTest::addColumn<bool>("shortener");
        QTest::addColumn<bool>("dealer");
        QTest::addColumn<QString>("number");    // in the upload
        QTest::addColumn<QString>("phone");     // in the link
        QTest::addColumn<QString>("entryDate"); // in the upload
        // A ten-digit number is uploaded with +91 in front, while the link's phone has the same
        // digits without the plus. Numbers of other lengths get no prefix.
        QTest::newRow("10 digits get +91, short link")
            << QStringLiteral("9876543210") << QString() << true << false
            << QStringLiteral("+919876543210") << QStringLiteral("919876543210") << QString();
        QTest::newRow("11 characters as typed, failed shortening gives the direct address")
            << QStringLiteral("+4412345678") << QString() << false << false
            << QStringLiteral("+4412345678") << QStringLiteral("4412345678") << QString();
        QTest::newRow("stored voucher sends its date, dealer in the footer")
            << QStringLiteral("919876543210") << QStringLiteral("5") << true << true
            << QStringLiteral("919876543210") << QStringLiteral("919876543210")
            << QStringLiteral("20240309");
        // Cleaning "91&98#765" leaves the seven digits 9198765, too few for the ten-digit rule, so
        // no country code is added.
        QTest::newRow("number cleaned of & and #")
            << QStringLiteral("91&98#765") << QString() << true << false
            << QStringLiteral("9198765") << QStringLiteral("9198765") << QString();
    }
    void whatsappUploadAndLink()
    {
        QFETCH(QString, typed);
        QFETCH(QString, voucherId);
        QFETCH(bool, shortener);
        QFETCH(bool, dealer);
        QFETCH(QString, number);
        QFETCH(QString, phone);
        QFETCH(QString, entryDate);
        if (!shortener)
            server->setReply(QStringLiteral("/s/create.php"), HttpTestServer::Reply{500, "Error"});
        if (dealer)
            writeDealer(QStringLiteral("www.dealer.in"), QStringLiteral("98765"));
        // The voucher is stored for every row, but its date is sent only where the report carries
        // voucher id 5. The other rows expect an empty entrydate.
        folder->session().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, Date) VALUES (5, '2024-03-09')"));
        ReportForSharing r = report(QStringLiteral("Ledger"));
        r.voucherIdText = voucherId;

        const WhatsappResult result = ShareReportOnWhatsapp(typed, r);

        QCOMPARE(result.show, ShowAs::Nothing);
        // Two requests are expected even in the row where shortening fails: the upload comes
        // first, then the attempt to shorten.
        QCOMPARE(server->requests().size(), 2);
        const auto &upload = server->requests().at(0);
        const QByteArray n = enc(number);
        // The cleaned number serves as customername, mobile and phone. The company name loses its
        // ampersand here, leaving two spaces, hence Shree%20%20Sons.
        QCOMPARE(upload.target,
                 "/c/cloud/cloudpdfupload.php?slots=1&companyid=7&customername=" + n +
                     "&city=&state=&mobile=" + n + "&email=&phone=" + n +
                     "&software=tarvo&entrydate=" + entryDate.toLatin1() +
                     "&invoiceno=&fromname=Shree%20%20Sons&fromcity=Rampur"
                     "&website=" +
                     QByteArray(dealer ? "www.dealer.in" : "") + "&uploadpdf=uploadpdf");
        // The company number leads the name: voucher 5 gives "7_5_" and an empty voucher id gives
        // "7__", each followed by twelve digits.
        QVERIFY(QRegularExpression(
                    QStringLiteral("[\\\\/]PDFs[\\\\/]7_%1_\\d{12}\\.pdf$").arg(voucherId))
                    .match(sentFileName(upload.body))
                    .hasMatch());

        // The stored name's line break is not part of the link.
        const QString cloud = server->urlText(QStringLiteral("/c"));
        const QString longAddress = cloud + QStringLiteral("/cloud/bill.php?accesstoken=r%2F42");
        // The address is encoded a second time as the value of url, so the %2F already in it
        // travels as %252F.
        QCOMPARE(server->requests().at(1).target,
                 "/s/create.php?format=simple&url=" + enc(longAddress));
        // The fallback is not the address offered to the shortener: it points straight at the PDF
        // under /cloud/pdfs/, with ".pdf" added to the encoded name.
        const QString link = shortener ? QStringLiteral("https://sho.rt/x")
                                       : cloud + QStringLiteral("/cloud/pdfs/r%2F42.pdf");
        // The message names the running executable, which here is the test program itself, so the
        // name is read at run time.
        const QString program =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        const QString footer = dealer ? QStringLiteral(" |  By www.dealer.in  Call for More "
                                                       "details: 98765")
                                      : QStringLiteral(" |  ");
        const QString text = QStringLiteral("     Download PDF Copy From : ") + link +
                             QStringLiteral("     \r\r\r\r.....\r Whatsapp message sent from ") +
                             program + footer;
        // Compared in encoded form, because a decoded link would hide whether the spaces, carriage
        // returns and percent signs of the text were escaped.
        QCOMPARE(result.link.toEncoded(),
                 "https://wa.example/send?phone=" + enc(phone) + "&text=" + enc(text));
    }

    // A share that cannot finish opens no link.
    void whatsappOpensNoLink_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stop"); // as emailStops; 4 the store names nothing
        QTest::addColumn<int>("show");
        QTest::addColumn<int>("requests");
        QTest::newRow("empty number does nothing") << QString() << 0 << int(ShowAs::Nothing) << 0;
        QTest::newRow("no company row") << QStringLiteral("98") << 1 << int(ShowAs::Nothing) << 0;
        QTest::newRow("failed export") << QStringLiteral("98") << 2 << int(ShowAs::InfoError) << 0;
        QTest::newRow("failed upload") << QStringLiteral("98") << 3 << int(ShowAs::Message) << 1;
        // The upload succeeds with a reply that is only a line break, which leaves no name to link
        // to. The user gets a message and the shortener is not asked, hence one request.
        QTest::newRow("store names nothing")
            << QStringLiteral("98") << 4 << int(ShowAs::Message) << 1;
        // "#&" is not empty as typed, so the upload and the shortening both run. The cleaned
        // number is empty, and the share ends silently without a link.
        QTest::newRow("number that cleans to nothing is uploaded, not sent")
            << QStringLiteral("#&") << 0 << int(ShowAs::Nothing) << 2;
    }
    void whatsappOpensNoLink()
    {
        QFETCH(QString, typed);
        QFETCH(int, stop);
        QFETCH(int, show);
        QFETCH(int, requests);
        ReportForSharing r = report(QStringLiteral("Ledger"));
        applyStop(stop, r, QStringLiteral("/c/cloud/cloudpdfupload.php"));

        const WhatsappResult result = ShareReportOnWhatsapp(typed, r);

        QVERIFY(result.link.isEmpty());
        QCOMPARE(int(result.show), show);
        QCOMPARE(result.text.isEmpty(), show == int(ShowAs::Nothing));
        QCOMPARE(server->requests().size(), requests);
    }

private:
    // Builds a report whose session is borrowed from folder and whose writer captures this, so it
    // must be used before cleanup runs.
    ReportForSharing report(const QString &name)
    {
        ReportForSharing r;
        r.reportName = name;
        r.session = &folder->session();
        // The path is recorded before the file is opened, so a failed write still leaves its trace
        // in written. Success needs all 9 bytes of "%PDF-fake" accepted, and the file closes on
        // return, ready to be read for the upload.
        r.writePdf = [this](const QString &path, QString *) {
            written.append(path);
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-fake") == 9;
        };
        return r;
    }

    // Sets up one way for a share to stop. Stops 3 and 4 act on uploadPath, so one helper serves
    // both the mail and the cloud service; 0 changes nothing.
    void applyStop(int stop, ReportForSharing &r, const QString &uploadPath)
    {
        switch (stop) {
        case 1:
            folder->session().execute(QStringLiteral("DELETE FROM Company"));
            break;
        case 2:
            // Doesn't touch written, so a test can tell that no PDF was made.
            r.writePdf = [](const QString &, QString *error) {
                *error = QStringLiteral("design missing");
                return false;
            };
            break;
        case 3:
            server->setReply(uploadPath, HttpTestServer::Reply{500, "Fatal error"});
            break;
        case 4:
            server->setReply(uploadPath, HttpTestServer::Reply{200, "\n"});
            break;
        default:
            break;
        }
    }

    void setSetting(const char *key, const QString &value)
    {
        // The temporary QSettings is destroyed at the end of the statement, which writes the value
        // to the file before the code under test reads it. A slash in the key separates section
        // from name.
        QSettings(folder->filePath(QLatin1String(dbModule::SettingsFileName)), QSettings::IniFormat)
            .setValue(QLatin1String(key), value);
    }

    void writeDealer(const QString &website, const QString &mobile)
    {
        const QString path = dbModule::ProgramPath(QLatin1String(dbModule::PackageFileName));
        // The file has to be created with its schema first, since the insert needs the Develop
        // table.
        schema::createFile(path, schema::DataFile::Package);
        platform::Database db = platform::Database::open(path);
        db.execute(QStringLiteral("INSERT INTO Develop (Website, Mobile) VALUES (?, ?)"),
                   {website, mobile});
    }

    // Lives as long as the test object, unlike folder and server, so cleanup has to empty it
    // between rows.
    testsupport::ScriptedDesktop desktop;
    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<HttpTestServer> server;
    // Paths handed to the fake writer, in call order; its size tells how many PDFs were asked for.
    QStringList written;
};

// The moc include comes after the class because Q_OBJECT is used in a .cpp file, and the generated
// code needs the full class definition above it.
ORVANTA_TEST(TestReportSharing)
#include "tst_reportsharing.moc"
