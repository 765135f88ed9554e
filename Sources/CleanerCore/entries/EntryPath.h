#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

// How a removal reaches an item: through the folder holding it and the item's name in that folder.
namespace EntryPath {

// The path as the system sees it, without trailing slashes ("link/" would name the link's target).
QByteArray systemPath(const QString& path);

// The folder holding the item at `path` and the item's name in it: "/a/b" gives "/a" and "b", "/b"
// gives "/" and "b", "b" gives "." and "b". The name is empty for "/", "." and ".." and for an empty
// path: such an item is never removed.
std::pair<QByteArray, QByteArray> split(const QString& path);

} // namespace EntryPath
