#pragma once

#include "data/connection_params.h"

#include <QString>

namespace mendora {

// The connection a restore runs through. The program's own account on a private server may
// reach its own database only, while a restore creates databases and a loading account: a desk
// whose connection reaches the private server in `instanceFolder` restores through that
// server's administrator (the system user who owns it, over its socket). Any other desk
// restores through its own connection.
ConnectionParams RestoreConnection(const ConnectionParams& desk, const QString& instanceFolder);

} // namespace mendora
