#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// Where one file system ends and another begins, as removal sees it.
namespace FileSystemBoundary {

// True when the open folder `fd` (examined as `status`) is not part of the file system of `device`: it
// lies on another device, or something is mounted on it (also a folder of the same device mounted a
// second time, which keeps the device number).
bool isOtherFileSystem(int fd, const struct stat& status, dev_t device);

} // namespace FileSystemBoundary
