#pragma once

#include <optional>

namespace mendora {

struct CommandLine;

// The work the command line asks for without a window (--migrate, --backup, --restore,
// --import-imei-prefixes): run with progress on standard output and the reason of a failure
// on standard error. Returns the exit code, or nothing when the command line asks for the
// windows. Needs a QCoreApplication.
std::optional<int> RunConsoleCommand(const CommandLine& options);

// Whether the command line asks for work without a window.
bool IsConsoleCommand(const CommandLine& options);

} // namespace mendora
