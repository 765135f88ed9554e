#pragma once

#include "entries/EntryLabel.h"
#include "entries/FolderIdentity.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One found item: its absolute path, its size in bytes and an optional row label.
struct ScanEntry
{
    // The absolute path text of the item (for Docker usage rows a made-up path below the disk image's
    // folder).
    QString url;
    qint64 size = 0;
    // Shown instead of the file name; absent for items found by path patterns.
    std::optional<EntryLabel> label;
    // The device name of a simulator folder, read from its property list while scanning, so that
    // showing the entry reads no file; absent elsewhere and when the list gives no name.
    std::optional<QString> deviceName = std::nullopt;
    // The folder that held the item when it was found. A clean removes the item only through that same
    // folder; absent when nothing was recorded (the item is then removed through whatever folder its
    // path names). Not part of the entry's value: equality and hashing leave it out.
    std::optional<FolderIdentity> parentFolder = std::nullopt;

    // The entry's identity and the key of every selection.
    QString id() const { return url; }

    // Compares the path, the size, the label and the device name.
    bool operator==(const ScanEntry& other) const
    {
        return url == other.url && size == other.size && label == other.label &&
               deviceName == other.deviceName;
    }
};

// Feeds the path, the size, then whether a label is present and the label.
size_t qHash(const ScanEntry& entry, size_t seed = 0) noexcept;
