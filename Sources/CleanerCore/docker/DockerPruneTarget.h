#pragma once

#include "entries/DockerUsageKind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The four prune actions of the Docker deep clean, in the order the rule page lists them.
enum class DockerPruneTarget { buildCache, images, containers, volumes };

QString rawValue(DockerPruneTarget target);
std::optional<DockerPruneTarget> dockerPruneTargetFromRawValue(const QString& text);
QList<DockerPruneTarget> allDockerPruneTargets();

// The target's identity: its text value.
QString id(DockerPruneTarget target);
// Looked up in the core's string table in the effective language at every call.
QString title(DockerPruneTarget target);
QString detail(DockerPruneTarget target);
// Only the volume prune loses data that cannot be fetched or rebuilt again.
bool isDestructive(DockerPruneTarget target);
// The usage kind whose reclaimable amount belongs beside the target.
DockerUsageKind usageKind(DockerPruneTarget target);
// The docker arguments that run the prune.
QStringList dockerArguments(DockerPruneTarget target);
