#include "clean/FileSystemBoundary.h"

#include <fcntl.h>

namespace FileSystemBoundary {

bool isOtherFileSystem(int fd, const struct stat& status, dev_t device)
{
    if (status.st_dev != device)
        return true;
#if defined(__linux__) && defined(STATX_ATTR_MOUNT_ROOT)
    // A mount of a folder of the same device shows only as the root of a mount.
    struct statx extended;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
        (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
        return true;
#else
    (void)fd;
#endif
    return false;
}

} // namespace FileSystemBoundary
