/*
 * Copies an inventory without one item. All three lists are filtered by id, which begins with the
 * kind, so a volume named like an image's ref stays.
 */
#include "docker/DockerInventory.h"

namespace {

QList<DockerItem> without(const QList<DockerItem>& items, const QString& id)
{
    QList<DockerItem> kept;
    kept.reserve(items.size());
    for (const DockerItem& item : items) {
        if (item.id() != id)
            kept.append(item);
    }
    return kept;
}

} // namespace

DockerInventory DockerInventory::removing(const DockerItem& item) const
{
    const QString id = item.id();
    return DockerInventory{without(images, id), without(containers, id), without(volumes, id)};
}
