#pragma once

#include <QByteArray>
#include <QString>

// The user's Trash, reached the platform's way: on macOS the system's own trash; elsewhere the
// freedesktop.org Trash (the home Trash below the data home, or the Trash at the top folder of the
// item's file system, where that file system is mounted, when the item lies on another one than the
// home folder).
//
// Every call ends after a bounded number of system calls: a Trash that cannot take the item gives a
// failure that says why, and the item stays where it was (but for the one case told below, where it
// stays in the Trash rather than be lost).
namespace Trash {

// Moves the item `name` of the open folder `folderFd` to the Trash. `path` is the item's absolute path,
// recorded so that the item can be put back. Links are moved as links. An item that is a mount point or
// holds one anywhere below it (as the system's mount table tells for where the folder `folderFd` really
// is) is refused as EXDEV. The table is read again once the item is in the Trash: an item that holds a
// mount then (made while it moved) goes back through `folderFd` to its name, its info file is removed,
// and the move fails as that refusal. On failure, `errorMessage` (when given) receives the system's
// reason; after the path at fault when that is not the item itself: a part of the Trash, or the
// shallowest mount point (written below `path`; `path` itself when the item is the mount point).
// When the way back is taken (a name stands there again) the item stays in the Trash with its info
// file, and the message names the mount point where it now is in the Trash, then "; ", `path` and the
// reason it could not go back.
bool moveItem(int folderFd, const QByteArray& name, const QByteArray& path, QString* errorMessage = nullptr);

} // namespace Trash
