#pragma once

#include <QString>

#include <optional>

// The outside services the program shares PDFs through, and the dealer's
// branding that goes with a shared message. The addresses are settings of
// the program folder's settings file (Orvanta.ini); each is a base address
// to which the callers add their fixed paths.
namespace modServices {

// The vendor's invoice-mail service; the mail goes to + "/invoice/index.php".
inline constexpr auto InvoiceMailKey = "Services/InvoiceMailAddress";
// The vendor's cloud PDF store; uploads go to + "/cloud/cloudpdfupload.php".
inline constexpr auto CloudServiceKey = "Services/CloudServiceAddress";
// The URL-shortening service; asked at + "create.php?format=simple&url=".
inline constexpr auto UrlShortenerKey = "Services/UrlShortenerAddress";
// WhatsApp's web send address; opened at + "send?phone=...&text=...".
inline constexpr auto WhatsAppWebSendKey = "Services/WhatsAppWebSendAddress";

// The vendor's own addresses have no default: without a setting there is
// nothing to send to, and the callers say so.
inline constexpr auto DefaultUrlShortener = "https://is.gd/";
inline constexpr auto DefaultWhatsAppWebSend = "https://web.whatsapp.com/";

QString InvoiceMailAddress();
QString CloudServiceAddress();
QString UrlShortenerAddress();
// The short link of a file stored on the cloud service (the name its upload
// answered), or the file's direct address when the shortener gives none.
QString CloudDownloadLink(const QString &stored);
QString WhatsAppWebSendAddress();

// The dealer's website and mobile from the Develop row of Package.mdb; none
// without the file, without a row or where the column is Null. The package
// file is closed again after the read. Throws platform::DbError when the
// file is there but cannot be read.
struct Dealer
{
    std::optional<QString> website;
    std::optional<QString> mobile;
};
Dealer ReadDealer();

// " By " + the website, or empty without one (a stored empty text still
// gives " By ").
QString GetWebsite(const Dealer &dealer);
// The website alone, as the services are sent it: empty without one.
QString WebsiteValue(const Dealer &dealer);
// " Call for More details: " + the mobile, or empty without one.
QString GetCall(const Dealer &dealer);

} // namespace modServices
