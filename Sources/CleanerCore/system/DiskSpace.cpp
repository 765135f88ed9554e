/*
 * Reads a volume through QStorageInfo and hands the raw figures to make(), which rejects unusable
 * ones, so a record it returns has a total of at least 1.
 */
#include "system/DiskSpace.h"

#include "text/CoreText.h"

#include <QStorageInfo>
#include <algorithm>

qint64 DiskSpace::used() const
{
    return std::max<qint64>(0, total - available);
}

QString DiskSpace::displayName() const
{
    return volumeName.isEmpty() ? coreText(QStringLiteral("启动磁盘")) : volumeName;
}

std::optional<DiskSpace> DiskSpace::make(const std::optional<QString>& name, std::optional<qint64> total,
                                         std::optional<qint64> importantAvailable)
{
    if (!total || *total < 1 || !importantAvailable)
        return std::nullopt;
    DiskSpace space;
    space.volumeName = name.value_or(QString());
    space.total = *total;
    // A free figure above the capacity, say 120 of 100, is stored as 100.
    space.available = std::min(*total, *importantAvailable);
    return space;
}

std::optional<DiskSpace> DiskSpace::current(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        return std::nullopt;
    const qint64 total = volume.bytesTotal();
    const qint64 available = volume.bytesAvailable();
    // A negative reading becomes a missing value, so make() returns nothing; its clamp bounds the
    // figure only from above.
    return make(volume.name(), total, available < 0 ? std::nullopt : std::optional<qint64>(available));
}
