#pragma once

#include "docker/DockerItem.h"
#include "docker/DockerPruneTarget.h"
#include "entries/ScanEntry.h"

#include <QList>
#include <QString>

#include <optional>

// Texts and sums of the Docker part of the rule page: the deep-clean rows and the inventory sections.
namespace DockerDeepClean {

// "可回收 %@" with the reclaimable amount of the first breakdown row (in list order) whose Docker usage
// label has the target's usage kind and a reclaimable text; absent when no row has one.
std::optional<QString> reclaimHint(DockerPruneTarget target, const QList<ScanEntry>& entries);

// The sum of the items' sizes, held at the ends of the signed 64-bit range.
qint64 inventoryTotal(const QList<DockerItem>& items);

// "%lld 个 · %@": the number of items and their formatted total.
QString inventoryHeaderText(const QList<DockerItem>& items);

} // namespace DockerDeepClean
