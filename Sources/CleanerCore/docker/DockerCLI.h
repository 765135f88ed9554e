#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The core's single way of running the docker command-line tool.
namespace DockerCLI {

// Where the tool is looked for, in this order ("~" is the home folder).
QStringList candidatePaths();

// Runs docker with `arguments` (no shell) and a limit of `timeout` seconds. Nothing runs while
// OrbStack's Docker socket file is missing; absent then, when no tool is found, and whenever the
// run itself fails (start failure, non-zero status, time limit).
std::optional<QString> run(const QStringList& arguments, double timeout);

} // namespace DockerCLI
