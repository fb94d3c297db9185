#pragma once

#include "data/connection_params.h"

#include <QString>
#include <QTextStream>

namespace mendora {

// `mendora --backup FILE`: writes a backup of the database that `target` selects and prints
// its progress to `out`; the reason of a failure goes to `err`. Returns the exit code.
int RunBackupCommand(const ConnectionParams& target, const QString& file, QTextStream& out,
                     QTextStream& err);

// `mendora --restore FILE --database NAME`: loads the backup into the new database named by
// `target.database` (an existing one only with `replaceExisting`) and brings it up to date.
int RunRestoreCommand(const ConnectionParams& target, const QString& file, bool replaceExisting,
                      QTextStream& out, QTextStream& err);

} // namespace mendora
