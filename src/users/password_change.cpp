#include "users/password_change.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/string_hash.h"

#include <sodium.h>

namespace mendora {

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool PasswordIsSet(const QString& hashPassword)
{
    return !hashPassword.isEmpty() && hashPassword != NoPasswordHash;
}

QString StrongPasswordHash(const QString& password)
{
    if (!sodiumReady())
        return {};
    const QByteArray text = password.toUpper().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool StrongPasswordMatches(const QString& strongHash, const QString& password)
{
    if (strongHash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray hash = strongHash.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray text = password.toUpper().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

TPasswordMatch MatchPassword(const QString& hashPassword, const QString& strongHash,
                             const QString& password)
{
    if (!strongHash.isEmpty())
        return StrongPasswordMatches(strongHash, password) ? TPasswordMatch::Strong
                                                           : TPasswordMatch::None;
    if (!PasswordIsSet(hashPassword) || hashPassword == StrongHashOnly)
        return TPasswordMatch::None;
    return hashPassword == PasswordHash(password) ? TPasswordMatch::Old : TPasswordMatch::None;
}

bool UpgradePasswordHash(Connection& connection, qint64 userId, const QString& oldHash,
                         const QString& password)
{
    const QString strong = StrongPasswordHash(password);
    if (strong.isEmpty())
        return false;
    return connection.execute(
               "UPDATE workers SET strongpasswordhash = :strong, hashpassword = :marker"
               " WHERE id = :id AND hashpassword = :old"
               " AND (strongpasswordhash IS NULL OR strongpasswordhash = '')",
               {{"strong", strong},
                {"marker", StrongHashOnly.toString()},
                {"id", userId},
                {"old", oldHash}}) > 0;
}

void WritePassword(Dataset& workers, const QString& password)
{
    const QString strongColumn = StrongHashColumn.toString();
    if (!workers.hasField(strongColumn)) {
        workers.setValue(QStringLiteral("hashpassword"), PasswordHash(password));
        return;
    }
    workers.setValue(strongColumn, StrongPasswordHash(password));
    workers.setValue(QStringLiteral("hashpassword"), StrongHashOnly.toString());
}

void SetUserPassword(Dataset& workers, const QString& password)
{
    // With no user in the list there is nobody to set a password for (editing would add one).
    if (!workers.isEditing() && workers.isEmpty())
        return;
    workers.edit();
    WritePassword(workers, password);
    workers.post();
}

} // namespace mendora
