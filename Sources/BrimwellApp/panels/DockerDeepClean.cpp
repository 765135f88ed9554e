/*
 * Picks the reclaimable amount for a prune target out of the scan entries' labels and sums item
 * sizes for an inventory header.
 */
#include "panels/DockerDeepClean.h"

#include "strings/AppText.h"
#include "text/Formatting.h"
#include "text/SaturatingMath.h"

namespace DockerDeepClean {

std::optional<QString> reclaimHint(DockerPruneTarget target, const QList<ScanEntry>& entries)
{
    const DockerUsageKind kind = usageKind(target);
    for (const ScanEntry& entry : entries) {
        if (!entry.label)
            continue;
        // Null when the label holds another alternative, so such rows are passed over. A row of
        // the right kind without a reclaimable text does not end the search either.
        const auto* usage = std::get_if<EntryLabel::DockerUsage>(&entry.label->value);
        if (usage && usage->kind == kind && usage->reclaimable)
            return appText(QStringLiteral("可回收 %@"), {*usage->reclaimable});
    }
    return std::nullopt;
}

qint64 inventoryTotal(const QList<DockerItem>& items)
{
    qint64 total = 0;
    for (const DockerItem& item : items)
        total = saturatingAdd(total, item.size);
    return total;
}

QString inventoryHeaderText(const QList<DockerItem>& items)
{
    return appText(QStringLiteral("%lld 个 · %@"),
                   {QString::number(items.size()), Formatting::bytes(inventoryTotal(items))});
}

} // namespace DockerDeepClean
