/*
 * Encrypts and decrypts setting values with libsodium's secretbox under a key kept in a per-user
 * file. protect reads the key, creating it on first use, and prepends a fresh random nonce to the
 * sealed text. unprotect passes plain values through; for the rest it reads the existing key,
 * never creating one, and opens the box, giving nullopt on any failure.
 */
#include "settings/secret_store.h"

#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mendora {

namespace {

constexpr auto protectedPrefix = QLatin1StringView("secretbox:");

bool initialiseSodium()
{
    // sodium_init runs once per process; the result is cached in a function-local static.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Creates the key file with owner-only permissions; false when another process was first.
bool createKeyFile(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // O_EXCL makes creation fail when the file already exists, so two processes starting at once
    // never both write a key.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    const bool written =
        ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ::close(fd);
    // A key that was not fully written and synced is removed rather than left as a short file.
    if (!written)
        ::unlink(nativePath.constData());
    return written;
}

} // namespace

SecretStore::SecretStore(QString keyFilePath) : m_keyFilePath(std::move(keyFilePath)) {}

QString SecretStore::defaultKeyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mendora/settings.key");
}

bool SecretStore::isProtected(const QString& stored)
{
    return stored.startsWith(protectedPrefix);
}

std::optional<QByteArray> SecretStore::readKey() const
{
    const QByteArray nativePath = QFile::encodeName(m_keyFilePath);
    struct stat status
    {
    };
    // Only a regular file owned by the effective user is accepted as a key.
    if (::stat(nativePath.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid())
        return std::nullopt;
    // A key that others could read is tightened rather than thrown away, which would lose
    // every secret protected with it.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::chmod(nativePath.constData(), S_IRUSR | S_IWUSR);
    QFile file(m_keyFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte more than a key detects a file that is too long as well as one too short;
    // only exactly crypto_secretbox_KEYBYTES bytes pass.
    QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> SecretStore::readOrCreateKey() const
{
    if (QFileInfo::exists(m_keyFilePath))
        return readKey();
    const QString folder = QFileInfo(m_keyFilePath).absolutePath();
    const bool folderExisted = QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        return std::nullopt;
    if (!folderExisted)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Whichever process created the file, the key is then read back from disk, so both use the
    // same one.
    createKeyFile(m_keyFilePath);
    return readKey();
}

std::optional<QString> SecretStore::protect(const QString& plain) const
{
    if (!initialiseSodium())
        return std::nullopt;
    const std::optional<QByteArray> key = readOrCreateKey();
    if (!key)
        return std::nullopt;
    const QByteArray message = plain.toUtf8();
    // The layout is the nonce, then the MAC and ciphertext; a 5-byte UTF-8 text gives 24 + 16 + 5
    // = 45 bytes before base64.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A new random nonce on each call makes two protections of the same text differ.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    return QString(protectedPrefix) + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> SecretStore::unprotect(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;
    if (!initialiseSodium())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(protectedPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Strict base64 and a minimum of nonce plus MAC bytes keep boxSize minus MACBYTES from going
    // negative below.
    if (!decoded ||
        decoded.decoded.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const std::optional<QByteArray> key = readKey();
    if (!key)
        return std::nullopt;
    const QByteArray& sealed = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const qsizetype boxSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(boxSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // open_easy checks the MAC, so a wrong key or altered bytes give nullopt rather than garbled
    // text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(boxSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace mendora
