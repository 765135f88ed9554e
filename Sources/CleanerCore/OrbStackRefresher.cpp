/*
 * Breaks the size of a disk entry down into Docker usage rows. The rows come from
 * DockerUsageLister, and whatever part of the disk total they do not explain becomes one extra
 * row. Without disk entries or Docker rows there is no result, which the caller must tell apart
 * from a list.
 */
#include "OrbStackRefresher.h"

#include "DockerUsageLister.h"
#include "EntryLabel.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace {

// The folder that holds `path`: the path without its last component.
QString containingFolder(QString path)
{
    // Trailing slashes go first, so "/a/b/" gives "/a" and not "/a/b"; a lone "/" is kept.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString appendingComponent(const QString& folder, const QString& component)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + component;
    return folder + QLatin1Char('/') + component;
}

// Sums that would leave the signed 64-bit range stop at its ends.
qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // An addition overflows only when both numbers have the same sign, so the sign of b tells
    // which end was passed.
    if (qAddOverflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 saturatedSubtract(qint64 a, qint64 b)
{
    qint64 difference = 0;
    // A subtraction overflows only when the signs differ: taking away a negative b passes the
    // upper end.
    if (qSubOverflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}

qint64 totalSize(const QList<ScanEntry>& entries)
{
    qint64 total = 0;
    for (const ScanEntry& entry : entries)
        total = saturatedAdd(total, entry.size);
    return total;
}

} // namespace

namespace OrbStackRefresher {

std::optional<QList<ScanEntry>> refinedEntries(const QList<ScanEntry>& diskEntries)
{
    if (diskEntries.isEmpty())
        return std::nullopt;
    // Only the first entry decides the folder under which the rows' paths are built.
    const QString diskFolder = containingFolder(diskEntries.first().url);
    const qint64 diskTotal = totalSize(diskEntries);

    QList<ScanEntry> rows =
        DockerUsageLister::entries(appendingComponent(diskFolder, QStringLiteral("docker")));
    if (rows.isEmpty())
        return std::nullopt;
    const qint64 dockerTotal = totalSize(rows);
    // With 100 bytes on disk and 60 in the rows, the extra row gets 40. When the rows reach or
    // exceed the disk total no row is added, so its size is above zero.
    if (dockerTotal < diskTotal) {
        rows.append(ScanEntry{appendingComponent(diskFolder, QStringLiteral("docker/other")),
                              saturatedSubtract(diskTotal, dockerTotal), EntryLabel::dockerOther()});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.size > b.size; });
    return rows;
}

} // namespace OrbStackRefresher
