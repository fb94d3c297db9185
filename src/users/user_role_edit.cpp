#include "users/user_role_edit.h"

#include "data/dataset.h"
#include "users/db_user.h"

namespace mendora {

TAccessTicks LoadAccessTicks(const Dataset& workers)
{
    if (!workers.isOpen() || (workers.isEmpty() && !workers.isEditing()))
        return {};
    return TicksFromRole(BitSetFromText(workers.text(QStringLiteral("userrole"))));
}

void StoreAccessTicks(Dataset& workers, const TAccessTicks& ticks)
{
    // With no user in the list there is nobody to grant roles to (editing would add one).
    if (!workers.isEditing() && workers.isEmpty())
        return;
    workers.edit();
    workers.setValue(QStringLiteral("userrole"), QString::number(RoleFromTicks(ticks)));
    workers.post();
}

} // namespace mendora
