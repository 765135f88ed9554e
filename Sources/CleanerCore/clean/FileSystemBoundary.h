#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// Where one file system ends and another begins, as removal sees it.
namespace FileSystemBoundary {

// True when the open folder `fd` (examined as `status`) is not part of the file system of `device`: it
// lies on another device, or something is mounted on it (also a folder of the same device mounted a
// second time, which keeps the device number).
bool isOtherFileSystem(int fd, const struct stat& status, dev_t device);

// The absolute path at which the open folder `fd` lies now, as the system keeps it for the descriptor
// (no link on the way, whatever path text led there). Nothing, with errno set, when the system cannot
// tell, when the folder was removed (ENOENT), or when that path no longer leads to this folder
// (ESTALE); the descriptor decides, so a folder whose name ends in " (deleted)" is a folder.
std::optional<QByteArray> realPathOf(int fd);

// The mount points of the system's mount table (this process's view), in the table's order; nothing
// when the table cannot be read, with the reason in `errorCode`.
std::optional<QList<QByteArray>> mountPoints(int* errorCode);

// The mount points of a Linux mount table ("/proc/self/mountinfo"): the fifth field of every line,
// with the table's octal escapes ("\040" for a space) decoded. Lines that do not fit are skipped.
QList<QByteArray> parseMountInfo(const QByteArray& table);

// The shallowest of `points` that is the absolute `path` itself or lies below it; nothing when none
// does.
std::optional<QByteArray> mountAtOrBelow(const QList<QByteArray>& points, const QByteArray& path);

// The deepest of `points` that is the absolute `path` itself or lies above it: the top folder of the
// file system that holds `path`; "/" when no point does.
QByteArray mountHolding(const QList<QByteArray>& points, const QByteArray& path);

} // namespace FileSystemBoundary
