/*
 * Swaps disk image rows for docker's usage rows. Both lists are summed, and if docker accounts for
 * less than the disk, a remainder row makes up the difference.
 */
#include "docker/OrbStackRefresher.h"
#include "text/PathText.h"
#include "text/SaturatingMath.h"

#include "docker/DockerUsageLister.h"
#include "entries/EntryLabel.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace {

qint64 totalSize(const QList<ScanEntry>& entries)
{
    qint64 total = 0;
    for (const ScanEntry& entry : entries)
        total = saturatingAdd(total, entry.size);
    return total;
}

} // namespace

namespace OrbStackRefresher {

std::optional<QList<ScanEntry>> refinedEntries(const QList<ScanEntry>& diskEntries)
{
    if (diskEntries.isEmpty())
        return std::nullopt;
    const QString diskFolder = PathText::deletingLastComponent(diskEntries.first().url);
    const qint64 diskTotal = totalSize(diskEntries);

    QList<ScanEntry> rows =
        DockerUsageLister::entries(PathText::appendingComponent(diskFolder, QStringLiteral("docker")));
    // Tested before the remainder is added; otherwise a failed docker run would show the whole
    // disk as "docker/other".
    if (rows.isEmpty())
        return std::nullopt;
    const qint64 dockerTotal = totalSize(rows);
    // With 50 GB on disk and 30 GB from docker the extra row holds 20 GB; when docker's total is
    // equal or larger, no row is added.
    if (dockerTotal < diskTotal) {
        rows.append(ScanEntry{PathText::appendingComponent(diskFolder, QStringLiteral("docker/other")),
                              saturatingSubtract(diskTotal, dockerTotal), EntryLabel::dockerOther()});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.size > b.size; });
    return rows;
}

} // namespace OrbStackRefresher
