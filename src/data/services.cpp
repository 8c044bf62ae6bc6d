/*
 * Reads the service addresses from the settings file and the dealer's details from the package
 * database, and builds from them the texts and links that go with a shared PDF. Nothing is kept
 * between calls: each address is read again when asked for. ReadDealer hands out a Dealer that the
 * text functions then use without touching the database.
 */
#include "services.h"

#include "dbmodule.h"
#include "sms.h"

#include <QSettings>
#include <QUrl>

namespace modServices {

namespace {

QString setting(const char *key, const char *fallback = "")
{
    const QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                             QSettings::IniFormat);
    // The fallback serves only a key that is absent. A key present but left empty gives an empty
    // address, which turns the shortener off in CloudDownloadLink.
    return settings.value(QLatin1String(key), QLatin1String(fallback)).toString().trimmed();
}

std::optional<QString> textOf(const QVariant &value)
{
    // Null and empty text are kept apart here, because GetWebsite and GetCall leave out their
    // wording only for Null.
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString InvoiceMailAddress()
{
    return setting(InvoiceMailKey);
}

QString CloudServiceAddress()
{
    return setting(CloudServiceKey);
}

QString UrlShortenerAddress()
{
    return setting(UrlShortenerKey, DefaultUrlShortener);
}

QString WhatsAppWebSendAddress()
{
    return setting(WhatsAppWebSendKey, DefaultWhatsAppWebSend);
}

Dealer ReadDealer()
{
    // false without the file (nothing to read) or when the open failed,
    // which the opener has reported.
    if (!dbModule::OpenPackageDb())
        return {};
    // Closes the package file on every way out, a throw included. It is declared before the record
    // set, so the record set is destroyed first.
    struct Closer
    {
        ~Closer() { dbModule::ClosePackageDb(); }
    } closer;
    const platform::RecordSet develop =
        dbModule::OpenPackageRecordset(QStringLiteral("SELECT * FROM Develop"));
    if (develop.isEmpty())
        return {};
    return {textOf(develop.value(QStringLiteral("Website"))),
            textOf(develop.value(QStringLiteral("Mobile")))};
}

QString GetWebsite(const Dealer &dealer)
{
    return dealer.website ? QStringLiteral(" By ") + *dealer.website : QString();
}

QString WebsiteValue(const Dealer &dealer)
{
    return dealer.website.value_or(QString());
}

QString GetCall(const Dealer &dealer)
{
    return dealer.mobile ? QStringLiteral(" Call for More details: ") + *dealer.mobile : QString();
}

QString CloudDownloadLink(const QString &stored)
{
    const auto encoded = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    const QString cloud = CloudServiceAddress();
    const QString longAddress =
        cloud + QStringLiteral("/cloud/bill.php?accesstoken=") + encoded(stored);
    // create.php is joined on directly, so this address must end in a slash, whereas the cloud
    // address must not.
    const QString shortener = UrlShortenerAddress();
    // The long address is encoded whole as one parameter, so a space in the stored name, already
    // %20, travels as %2520 and is decoded back to %20.
    const QString answer = shortener.isEmpty()
                               ? QString()
                               : modVoucherModify::HttpPost(
                                     shortener + QStringLiteral("create.php?format=simple&url=") +
                                     encoded(longAddress))
                                     .trimmed();
    if (answer.isEmpty())
        return cloud + QStringLiteral("/cloud/pdfs/") + encoded(stored) + QStringLiteral(".pdf");
    return answer;
}

} // namespace modServices
