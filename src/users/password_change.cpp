/*
 * Makes and checks password hashes for the workers table. New passwords get libsodium's argon2id
 * string form through a replaceable hasher kept in a function-local static. MatchPassword checks a
 * typed password against the strong hash when the row has one, and otherwise against the old
 * decimal hash. UpgradePasswordHash then moves a user from the old hash to the strong one with a
 * guarded UPDATE. WritePassword and SetUserPassword make the hash before touching the row, so a
 * hashing failure throws before any field changes.
 */
#include "users/password_change.h"

#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/string_hash.h"

#include <sodium.h>

namespace mendora {

namespace {

bool sodiumReady()
{
    // sodium_init returns 0 on a first success and 1 when it has already run, so both count as
    // ready; the static makes the call only once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

PasswordHasher& currentHasher()
{
    // Returned by reference so SetPasswordHasher can swap the function that every later write
    // calls.
    static PasswordHasher hasher = &StrongPasswordHash;
    return hasher;
}

} // namespace

QString PasswordHashToStore(const QString& password)
{
    const QString hash = currentHasher()(password);
    if (hash.isEmpty())
        throw DatabaseError(DataText(datamessages::PasswordHashFailed));
    return hash;
}

PasswordHasher SetPasswordHasher(PasswordHasher hasher)
{
    PasswordHasher previous = currentHasher();
    currentHasher() = hasher;
    return previous;
}

bool PasswordIsSet(const QString& hashPassword)
{
    return !hashPassword.isEmpty() && hashPassword != NoPasswordHash;
}

QString StrongPasswordHash(const QString& password)
{
    if (!sodiumReady())
        return {};
    // Upper-casing before hashing makes "abc" and "ABC" verify alike, as the old hash does.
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
    // A string of crypto_pwhash_STRBYTES bytes or more cannot be one libsodium wrote, since its
    // buffer also holds the terminating zero.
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
    // Without a strong hash, an empty value, "0" and "*" are markers rather than hashes, so they
    // match no password.
    if (!PasswordIsSet(hashPassword) || hashPassword == StrongHashOnly)
        return TPasswordMatch::None;
    return hashPassword == PasswordHash(password) ? TPasswordMatch::Old : TPasswordMatch::None;
}

bool UpgradePasswordHash(Connection& connection, qint64 userId, const QString& oldHash,
                         const QString& password)
{
    const QString strong = currentHasher()(password);
    if (strong.isEmpty())
        return false;
    // The WHERE clause makes the update change nothing when another desk changed hashpassword or
    // already stored a strong hash; the result is then false, as it is when the hasher yields
    // nothing.
    return connection.execute(
               "UPDATE workers SET strongpasswordhash = :strong, hashpassword = :marker"
               " WHERE id = :id AND hashpassword = :old"
               " AND (strongpasswordhash IS NULL OR strongpasswordhash = '')",
               {{"strong", strong},
                {"marker", StrongHashOnly.toString()},
                {"id", userId},
                {"old", oldHash}}) > 0;
}

namespace {

// Puts a password's hashes into the current row: the strong hash made beforehand, or, for a
// database without its column, the old hash alone.
void putHashes(Dataset& workers, const QString& password, const QString& strong)
{
    // Empty only when the dataset lacks the strong column, since strongHashFor throws otherwise.
    if (strong.isEmpty()) {
        workers.setValue(QStringLiteral("hashpassword"), PasswordHash(password));
        return;
    }
    workers.setValue(StrongHashColumn.toString(), strong);
    workers.setValue(QStringLiteral("hashpassword"), StrongHashOnly.toString());
}

QString strongHashFor(const Dataset& workers, const QString& password)
{
    return workers.hasField(StrongHashColumn.toString()) ? PasswordHashToStore(password)
                                                         : QString();
}

} // namespace

void WritePassword(Dataset& workers, const QString& password)
{
    putHashes(workers, password, strongHashFor(workers, password));
}

void SetUserPassword(Dataset& workers, const QString& password)
{
    // With no user in the list there is nobody to set a password for (editing would add one).
    if (!workers.isEditing() && workers.isEmpty())
        return;
    // The hash first: when it cannot be made, the row is not even put in edit.
    const QString strong = strongHashFor(workers, password);
    workers.edit();
    putHashes(workers, password, strong);
    workers.post();
}

} // namespace mendora
