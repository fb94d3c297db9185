#pragma once

#include <QString>
#include <QStringView>

namespace mendora {

class Dataset;

// The `hashpassword` of a user who never had a password set; such a user cannot log in.
inline constexpr QStringView NoPasswordHash = u"0";

// True when `hashpassword` holds a password's hash (an empty password counts).
bool PasswordIsSet(const QString& hashPassword);

// Stores the hash of `password` for the current row of `workers` and posts it at once.
// An empty password is allowed and lets the user log in with an empty password.
void SetUserPassword(Dataset& workers, const QString& password);

} // namespace mendora
