#pragma once

#include "system/MaintenanceCommand.h"

#include <QString>

#include <optional>

// The fixed table of maintenance commands, keyed by rule id. The table (with its details in the
// language in effect at that moment) is built once, on first use, and never changes afterwards.
namespace MaintenanceCommands {

// The login shell the commands run in.
inline constexpr auto defaultShell = "/bin/zsh";
// Seconds a maintenance command may run.
inline constexpr double timeout = 600;

// The command of a rule id, or nothing for a rule without one.
std::optional<MaintenanceCommand> command(const QString& ruleId);

// Runs the command line through `shell` "-l" "-c" with the 600 s limit; true when the shell exited
// with status 0 and valid UTF-8 output (the output itself is discarded). Blocks the calling thread.
bool run(const MaintenanceCommand& command, const QString& shell = QString::fromLatin1(defaultShell));

} // namespace MaintenanceCommands
