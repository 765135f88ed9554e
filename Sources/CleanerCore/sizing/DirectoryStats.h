#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <optional>

// Allocated size and newest modification of a measured tree.
struct DirectoryStats
{
    // Allocated bytes (blocks × 512) of the counted regular files.
    qint64 bytes = 0;
    // The newest modification time of the tree's regular files, in whole seconds (UTC); absent when
    // there is none after the epoch.
    std::optional<QDateTime> newestModification;

    bool operator==(const DirectoryStats&) const = default;
};
