#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What tells one folder from every other while it exists: the device of its file system and its inode.
struct FolderIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FolderIdentity&) const = default;

    // The identity of the folder holding the item at `path`, reached the way a removal reaches it (the
    // parent path, links on the way followed); nothing when it cannot be examined.
    static std::optional<FolderIdentity> ofParent(const QString& path);
    // The identity of the open folder `fd`; nothing when it cannot be examined.
    static std::optional<FolderIdentity> ofOpenFolder(int fd);
};
