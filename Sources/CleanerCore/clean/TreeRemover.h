#pragma once

#include <QByteArray>
#include <QtGlobal>

// Permanent removal of a file, or of a folder with everything in it, through descriptors.
//
// Symbolic links are never followed: a link is removed as a link, its target stays. The removal stays on
// the item's own file system: a folder where another one is mounted (of another device, or a second
// mount of a folder of the same device) is never entered and stays with everything below it, reported
// as EXDEV with its path; an item that is itself such a folder is refused as EXDEV. The walk keeps its
// own stack of folders rather than recursing, and holds at most `maxOpenFolders` of them open at once;
// a folder closed on the way down is opened again from its child on the way back up and used only when
// it is still the same folder (device and inode). Items that vanish on their own below the removed item
// count as removed.
//
// A folder's listing is read before anything in it is removed, up to `namesPerRead` names at a time,
// and its items are removed in the order of their inodes, which is the order of the file system's
// inode table; the type the listing gives spares examining each item. Every folder is still opened
// without following a link and examined (device, mount) before anything below it is touched.
namespace TreeRemover {

// Folders held open at once by one walk.
inline constexpr int maxOpenFolders = 64;

// Names of one folder read and held at once: a folder of this many names costs about 16 bytes a name
// plus the names.
inline constexpr qsizetype namesPerRead = qsizetype(1) << 20;

// Removes the item `name` of the open folder `folderFd`. Returns 0, or the error of the first item that
// stays; `failedBelow` (when given) then receives that item's path relative to the removed item, empty
// when the removed item itself failed. Everything that can go still goes. `namesRead` is the number of
// names of one folder read at once (`namesPerRead`; smaller only to exercise the walk).
int remove(int folderFd, const QByteArray& name, QByteArray* failedBelow = nullptr,
           qsizetype namesRead = namesPerRead);

} // namespace TreeRemover
