#include "passwordhash.h"

#include "platform/db/dberror.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <optional>

namespace passwordhash {

namespace {
constexpr auto Scheme = "pbkdf2-sha256";
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Anything that starts with the scheme's name is meant as a hash: a plain
// password of that shape is not worth a damaged hash being taken for one.
bool hashedForm(const QString &stored)
{
    return stored.startsWith(QLatin1String(Scheme) + QLatin1Char('$'));
}

QByteArray strictBase64(const QString &text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// The parts of a hashed value, or nothing when it is damaged.
std::optional<Parsed> parse(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String(Scheme))
        return std::nullopt;
    Parsed p;
    bool number = false;
    p.iterations = parts.at(1).toInt(&number);
    if (!number || p.iterations < MinIterations || p.iterations > MaxIterations)
        return std::nullopt;
    p.salt = strictBase64(parts.at(2));
    p.key = strictBase64(parts.at(3));
    if (p.salt.isEmpty() || p.key.size() != KeyBytes)
        return std::nullopt;
    return p;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, KeyBytes);
}

// Constant-time comparison, so a wrong password takes as long as a near miss.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
} // namespace

QString hash(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(password, salt, Iterations);
    return QLatin1String(Scheme) + QLatin1Char('$') + QString::number(Iterations) +
           QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(key.toBase64());
}

bool isHashed(const QString &stored)
{
    return parse(stored).has_value();
}

bool verify(const QString &stored, const QString &typed)
{
    if (!hashedForm(stored))
        return stored == typed;
    const std::optional<Parsed> p = parse(stored);
    if (!p)
        throw platform::DbError(platform::dberr::Corrupt, QLatin1String(DamagedText));
    return sameBytes(derive(typed, p->salt, p->iterations), p->key);
}

} // namespace passwordhash
