#pragma once

#include <QString>
#include <QStringView>

namespace mendora {

class Connection;
class Dataset;

// The `hashpassword` of a user who never had a password set; such a user cannot log in.
inline constexpr QStringView NoPasswordHash = u"0";
// The `hashpassword` of a user whose password is kept only as the strong hash of
// `strongpasswordhash`: no password's old hash (a decimal number) is equal to it.
inline constexpr QStringView StrongHashOnly = u"*";
// The column of the strong (argon2id) password hash.
inline constexpr QStringView StrongHashColumn = u"strongpasswordhash";

// True when `hashpassword` holds a password's hash (an empty password counts).
bool PasswordIsSet(const QString& hashPassword);

// The argon2id hash (libsodium's string form, with its own salt and limits) of the upper-cased
// password: passwords compare without regard to case, as they always have.
QString StrongPasswordHash(const QString& password);
// The hash function the writes below use (StrongPasswordHash unless a test replaces it to
// make it fail); returns the previous one.
using PasswordHasher = QString (*)(const QString& password);
PasswordHasher SetPasswordHasher(PasswordHasher hasher);
// The strong hash of a password about to be stored; a hash that cannot be made is a
// DatabaseError, never an empty hash that would lock the user out.
QString PasswordHashToStore(const QString& password);
// True when the strong hash stands for the password; an empty or malformed hash matches none.
bool StrongPasswordMatches(const QString& strongHash, const QString& password);

// How a typed password matched a user's stored hashes.
enum class TPasswordMatch
{
    None,
    // The strong hash matched.
    Strong,
    // Only the old hash (of a user who has no strong one yet) matched: the strong hash is due.
    Old,
};

// Compares the password with a user's stored hashes. A user with a strong hash is checked by
// it alone; a user without one by the old hash, where "0" (no password set) and the marker
// of a strong-only user match nothing.
TPasswordMatch MatchPassword(const QString& hashPassword, const QString& strongHash,
                             const QString& password);

// Replaces a user's old hash by the strong hash of the password that has just matched it, and
// clears the old one. Only when the stored old hash is still `oldHash`: another desk may have
// set a new password meanwhile. Returns true when the row was changed. Errors are thrown.
bool UpgradePasswordHash(Connection& connection, qint64 userId, const QString& oldHash,
                         const QString& password);

// Puts the hashes of `password` into the current row of `workers` (which must be in edit or
// insert): the strong hash, and the marker in `hashpassword`. When no hash can be made, a
// DatabaseError says so and nothing is changed (the old password stays). A dataset without the
// strong hash column (a database not brought up to date) gets the old hash alone.
void WritePassword(Dataset& workers, const QString& password);

// Stores the hashes of `password` for the current row of `workers` and posts it at once.
// An empty password is allowed and lets the user log in with an empty password.
void SetUserPassword(Dataset& workers, const QString& password);

} // namespace mendora
