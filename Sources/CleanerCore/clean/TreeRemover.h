#pragma once

#include <QByteArray>
#include <QtGlobal>

// Permanent removal of a file, or of a folder with everything in it, through descriptors.
//
// Symbolic links are never followed: a link is removed as a link, its target stays. The removal stays on
// the item's own file system: a folder where another one is mounted (of another device, or a second
// mount of a folder of the same device) is never entered and stays with everything below it, reported
// as EXDEV with its path; an item that is itself such a folder is refused as EXDEV. Each walk keeps its
// own stack of folders rather than recursing; a folder closed on the way down is opened again from its
// child on the way back up and used only when it is still the same folder (device and inode), and when
// it is not, the whole removal stops. Items that vanish on their own below the removed item count as
// removed.
//
// A folder's listing is read before anything in it is removed, up to `namesPerRead` names at a time,
// and its items are removed in the order of their inodes, which is the order of the file system's inode
// table; the type the listing gives spares examining an item that is unlinked. Every folder is still
// opened without following a link and examined (device, mount) before anything below it is touched; a
// name listed as a file that has become a folder is removed as a folder, one listed as a folder that has
// become a file or a link is unlinked.
//
// The removal of one item uses up to three threads of its own besides the caller's: a subfolder is handed
// to one that is free (it removes it by the same walk), and the files of a batch of at least 512 are
// unlinked by all of them in runs of 256, while the walk goes on with the batch's folders. Together its
// walks hold at most `maxOpenFolders` descriptors. The call returns when every thread's part is done.
namespace TreeRemover {

// Descriptors of folders held open at once by one removal, over all its threads.
inline constexpr int maxOpenFolders = 64;

// Names of one folder read and held at once (past this, the rest of the listing is read once these are
// gone): a folder of a million names costs about 30 MB while it is removed, 16 bytes a name plus the
// name.
inline constexpr qsizetype namesPerRead = qsizetype(1) << 20;

// Removes the item `name` of the open folder `folderFd`. Returns 0, or the error of the first item that
// stays (the first noted, whichever thread met it; a mount is named before any other failure);
// `failedBelow` (when given) then receives that item's path relative to the removed item, empty when the
// removed item itself failed. Everything that can go still goes. `namesRead` is the number of
// names of one folder read at once (`namesPerRead`; smaller only to exercise the walk).
int remove(int folderFd, const QByteArray& name, QByteArray* failedBelow = nullptr,
           qsizetype namesRead = namesPerRead);

} // namespace TreeRemover
