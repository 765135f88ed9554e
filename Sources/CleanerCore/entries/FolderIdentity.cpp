/*
 * Reads device and inode by path or from an open descriptor; both ways fill the same pair, so a
 * folder recorded earlier can be compared with one opened later.
 */
#include "entries/FolderIdentity.h"

#include "entries/EntryPath.h"

#include <sys/stat.h>

std::optional<FolderIdentity> FolderIdentity::ofParent(const QString& path)
{
    const auto [parent, name] = EntryPath::split(path);
    struct stat status;
    // The mode test is needed because stat() also succeeds on a plain file.
    if (name.isEmpty() || ::stat(parent.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

std::optional<FolderIdentity> FolderIdentity::ofOpenFolder(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return FolderIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}
