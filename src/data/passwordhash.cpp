#include "passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace passwordhash {

namespace {
constexpr auto Scheme = "pbkdf2-sha256";
constexpr int Iterations = 120000;
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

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
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts.at(0) == QLatin1String(Scheme) && parts.at(1).toInt() > 0;
}

bool verify(const QString &stored, const QString &typed)
{
    if (!isHashed(stored))
        return stored == typed;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int iterations = parts.at(1).toInt();
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || key.isEmpty())
        return false;
    return sameBytes(derive(typed, salt, iterations), key);
}

} // namespace passwordhash
