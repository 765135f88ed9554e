#pragma once

#include <QString>
#include <optional>

// Name, capacity and free space of the volume that holds a file.
struct DiskSpace
{
    // The volume's own name as read; empty when the volume has none.
    QString volumeName;
    qint64 total = 0;
    qint64 available = 0;

    // total - available, never below 0.
    qint64 used() const;
    // The name to show: the volume's own name, or for a volume without one "启动磁盘" looked up in
    // the effective language now (so the shown name follows a change of language without a new
    // reading).
    QString displayName() const;

    bool operator==(const DiskSpace&) const = default;

    // The volume holding `path`, or nothing when it cannot be read.
    static std::optional<DiskSpace> current(const QString& path);

    // Builds the record from the volume's raw values: absent when the total is missing or below
    // 1 byte or the important-usage capacity is missing; a missing name is kept as an empty one
    // (`displayName` names it); `available` is clamped to `total`.
    static std::optional<DiskSpace> make(const std::optional<QString>& name, std::optional<qint64> total,
                                         std::optional<qint64> importantAvailable);
};
