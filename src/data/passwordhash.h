#pragma once

#include <QString>

// Stored user passwords: PBKDF2-HMAC-SHA256 with a random salt, kept in a
// self-describing form "pbkdf2-sha256$<iterations>$<salt>$<key>" (salt and
// key in base64). Values written before hashing was introduced are plain
// text; they still match once, and the caller then stores the hash.
namespace passwordhash {

QString hash(const QString &password);
bool isHashed(const QString &stored);
// True when the typed password matches the stored value, hashed or plain.
bool verify(const QString &stored, const QString &typed);

} // namespace passwordhash
