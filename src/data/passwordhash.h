#pragma once

#include <QString>

// Stored user passwords: PBKDF2-HMAC-SHA256 with a random salt, kept in a
// self-describing form "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and
// key in base64). Values written before hashing was introduced are plain
// text; they still match once, and the caller then stores the hash.
namespace passwordhash {

// The iteration count hash() writes, and the band verify() accepts: a
// little below it, and a few times above it for a later program that raises
// it. A count outside the band is no row this program wrote; working it out
// could hold the login for minutes, so it is refused as damaged instead.
inline constexpr int Iterations = 120000;
inline constexpr int MinIterations = 100000;
inline constexpr int MaxIterations = 3 * Iterations;

// The refusal of a damaged stored value, as the login shows it.
inline constexpr auto DamagedText =
    "The user's password record is damaged; ask the administrator to set the password again.";

QString hash(const QString &password);
// A well-formed hash with its count in the band.
bool isHashed(const QString &stored);
// True when the typed password matches the stored value, hashed or plain.
// A value in the hashed form that does not read as one (an iteration count
// outside the band or not a number, a salt or key that is missing or not
// base64, a key of the wrong length) throws platform::DbError
// (dberr::Corrupt, DamagedText) without working anything out.
bool verify(const QString &stored, const QString &typed);

} // namespace passwordhash
