#pragma once

#include "app/command_line.h"
#include "data/connection_params.h"
#include "settings/application_settings.h"
#include "settings/program_version.h"

#include <optional>
#include <QString>
#include <QTextStream>

namespace mendora {

// The server that `mendora --migrate` upgrades: the stored connection settings with the
// command line's values over them, and the password from the environment when it is set.
// Returns nullopt, with the reason in `error`, when the stored port is not a port number.
std::optional<ConnectionParams> MigrationTarget(const TLoginSettings& stored,
                                                const TServerOverrides& overrides,
                                                const std::optional<QString>& password,
                                                QString& error);

// Brings the database up to date without a window and prints what it did to `out`;
// failures (the server's error text, or a database recorded by a newer program) go to
// `err`. Returns the process exit code: 0 on success.
int RunMigrateCommand(const ConnectionParams& target, QTextStream& out, QTextStream& err,
                      const TProgramVersion& program = ProgramVersion());

} // namespace mendora
