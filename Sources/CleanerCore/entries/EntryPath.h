#pragma once

#include "entries/FolderIdentity.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// How a removal reaches an item: through the folder holding it and the item's name in that folder.
namespace EntryPath {

// The path as the system sees it, without trailing slashes ("link/" would name the link's target).
QByteArray systemPath(const QString& path);

// The folder holding the item at `path` and the item's name in it: "/a/b" gives "/a" and "b", "/b"
// gives "/" and "b", "b" gives "." and "b". The name is empty for "/", "." and ".." and for an empty
// path: such an item is never removed.
std::pair<QByteArray, QByteArray> split(const QString& path);

// Opens the folder holding the item at `path` for use with the *at calls (links on the way followed, as
// the path names it) and gives the item's name in it. When `expected` is given (the folder recorded
// when the item was listed), the folder opened must still be that one: another folder in its place (a
// link, or a folder moved in) is refused as ESTALE, after the folder's path. Returns the descriptor,
// which the caller closes, or -1 with the reason in `errorMessage` (when given).
int openParent(const QString& path, const std::optional<FolderIdentity>& expected, QByteArray& name,
               QString* errorMessage = nullptr);

} // namespace EntryPath
