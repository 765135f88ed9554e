#pragma once

#include "docker/DockerItem.h"

#include <QList>

// The single images, containers and volumes docker knows, each list largest first
// (equal sizes in docker's order).
struct DockerInventory
{
    QList<DockerItem> images;
    QList<DockerItem> containers;
    QList<DockerItem> volumes;

    // A copy without every item whose id equals the given item's id; the rest keep their order.
    DockerInventory removing(const DockerItem& item) const;

    bool operator==(const DockerInventory&) const = default;
};
