#include "users/password_change.h"

#include "data/dataset.h"
#include "data/string_hash.h"

namespace mendora {

bool PasswordIsSet(const QString& hashPassword)
{
    return !hashPassword.isEmpty() && hashPassword != NoPasswordHash;
}

void SetUserPassword(Dataset& workers, const QString& password)
{
    // With no user in the list there is nobody to set a password for (editing would add one).
    if (!workers.isEditing() && workers.isEmpty())
        return;
    workers.edit();
    workers.setValue(QStringLiteral("hashpassword"), PasswordHash(password));
    workers.post();
}

} // namespace mendora
