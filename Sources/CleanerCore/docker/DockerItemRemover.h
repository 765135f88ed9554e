#pragma once

#include "docker/DockerItem.h"

#include <QStringList>

// Removes one image, container or volume through docker, never forcing it.
namespace DockerItemRemover {

// "rmi <ref>", "rm <ref>" or "volume rm <ref>".
QStringList removalArguments(const DockerItem& item);

// True when docker removed the item. Docker refuses what is still in use, which gives false.
bool remove(const DockerItem& item);

} // namespace DockerItemRemover
