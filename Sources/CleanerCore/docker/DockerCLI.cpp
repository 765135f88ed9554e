/*
 * Runs docker commands behind two checks in a fixed order: the daemon must be available, then a
 * binary must be found. Either failure gives the same absent result as a failed run.
 */
#include "docker/DockerCLI.h"

#include "docker/DockerUsageLister.h"
#include "system/CommandRunner.h"

namespace DockerCLI {

QStringList candidatePaths()
{
    return {QStringLiteral("~/.orbstack/bin/docker"), QStringLiteral("/usr/local/bin/docker"),
            QStringLiteral("/opt/homebrew/bin/docker")};
}

std::optional<QString> run(const QStringList& arguments, double timeout)
{
    if (!DockerUsageLister::daemonAvailable())
        return std::nullopt;
    const std::optional<QString> binary = CommandRunner::findBinary(candidatePaths());
    if (!binary)
        return std::nullopt;
    return CommandRunner::run(*binary, arguments, timeout);
}

} // namespace DockerCLI
