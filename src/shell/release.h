#pragma once

#include <QString>

#include <optional>

namespace shell {

// What the release service says about a newer release.
struct ReleaseInfo
{
    QString title;
    QString whatsNew;
    QString releaseDate;
    QString version;
    QString httpLink;
    QString downloadLink;
    QString showTo;
    double setupSize = 0;
    QString jpgFileName;
};

// Reads the service's answer: a JSON array of release objects (or one
// object), taken in order, the last one counting. A key that is missing
// reads as empty text; a JSON null keeps the value of the object before; a
// setup size that is not a number reads as 0. An answer of at most ten
// characters, or one that holds no release object (an error page, garbage),
// is no release.
std::optional<ReleaseInfo> ParseReleaseAnswer(const QString &answer);

// Does the release's show-to value show the panel to this installation?
// "C" or empty: everyone. "A" and "B" name the two groups of installations;
// an installation in no group sees "A" releases and not "B" ones. Anything
// else: nobody. Letter case does not matter.
bool ShowsPanel(const QString &showTo, const QString &installationGroup);

// The request address: the service's address and the fixed path and query.
QString ReleaseRequestUrl(const QString &serviceAddress, const QString &softwareId,
                          const QString &releaseId);

} // namespace shell
