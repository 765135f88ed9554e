#pragma once

#include "docker/DockerInventory.h"

#include <QString>

#include <optional>

// Reads docker's verbose disk usage report into the list of single images, containers and volumes.
namespace DockerInventoryLister {

// Runs "system df -v --format {{json .}}" and parses it; absent when docker gives no output.
std::optional<DockerInventory> fetch();

// The inventory of a report text; absent unless the text is one JSON object. Wrong or missing
// members fall back to defaults, no element is dropped.
std::optional<DockerInventory> parse(const QString& report);

// An id without any "sha256:" in it, cut to its first 12 characters (code points, not UTF-16 units).
QString shortId(const QString& id);

} // namespace DockerInventoryLister
