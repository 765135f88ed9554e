#pragma once

#include "docker/DockerPruneTarget.h"

#include <QString>

#include <optional>

// Runs one prune action of the Docker deep clean.
namespace DockerPruner {

// The freed amount as docker prints it ("1.2GB"), or absent when the prune failed.
std::optional<QString> prune(DockerPruneTarget target);

// The amount on the last line of `output` that contains "reclaimed space:"; "0B" without such a line.
QString reclaimedSpace(const QString& output);

} // namespace DockerPruner
