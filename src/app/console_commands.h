#pragma once

#include "data/connection_params.h"

#include <optional>
#include <QTextStream>

namespace mendora {

struct CommandLine;

// The work the command line asks for without a window (--migrate, --backup, --restore,
// --import-imei-prefixes, --send-sms): run with progress on standard output and the reason of a
// failure on standard error. Returns the exit code, or nothing when the command line asks for the
// windows. Needs a QCoreApplication.
std::optional<int> RunConsoleCommand(const CommandLine& options);

// Whether the command line asks for work without a window.
bool IsConsoleCommand(const CommandLine& options);

// The server of the commands on the stored database: the stored connection settings with the
// command line's values over them and the password from MENDORA_DB_PASSWORD when it is set.
// Nothing, with the reason on `err`, when the stored settings do not name a server.
std::optional<ConnectionParams> StoredDatabaseTarget(const CommandLine& options, QTextStream& err);

} // namespace mendora
