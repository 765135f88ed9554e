#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Reads files that the program takes in for its own use (property lists, logs, manifests, pointer
// files), so that no such file can stall or swamp it: an item is opened only when it is a regular
// file, without blocking (a named pipe or a device never holds the call), with the descriptor closed
// in every child, and read only up to a limit that the caller sets for the file's kind.
namespace SafeFileRead {

// Whether a symbolic link at the path itself is followed.
enum class Links { follow, refuse };

// The whole file, when it is a regular file of at most `limit` bytes; nothing when it is missing,
// something else than a regular file (a folder, a named pipe, a device, a socket; with `refuse` also a
// link), larger than `limit` (also when it grows past it while being read), or cannot be read. A file
// past the limit is not read at all.
std::optional<QByteArray> whole(const QString& path, qint64 limit, Links links = Links::follow);

// At most the first `bytes` bytes of a regular file, whatever its length (empty for an empty file);
// nothing as for `whole`.
std::optional<QByteArray> head(const QString& path, qint64 bytes, Links links = Links::follow);

// True when `path` names a regular file, following links; for files that another program opens.
bool isRegularFile(const QString& path);

} // namespace SafeFileRead
