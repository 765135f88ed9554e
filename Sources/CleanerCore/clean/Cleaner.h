#pragma once

#include "clean/CleanMethod.h"
#include "clean/CleanResult.h"
#include "entries/ScanEntry.h"

#include <QList>
#include <QString>

// Removes scanned entries from disk, one after another on the calling thread.
namespace Cleaner {

// Tries every entry exactly once, in order; a failure never stops the rest. With `dryRun` nothing on
// disk is touched and every entry counts as removed. `freedBytes` sums the scanned sizes. An entry is
// removed through the folder holding it; when the scan recorded that folder (`parentFolder`) and the
// folder now opened there is another one, the entry is refused (ESTALE, after the folder's path).
CleanResult clean(const QList<ScanEntry>& entries, CleanMethod method, bool dryRun = false);

// Removes one listed entry the way `clean` does: through the folder holding it, refused (ESTALE, after
// the folder's path) when the folder recorded in `parentFolder` is no longer the one there. Every row
// that the program offers for removal goes through here or through `clean`. On failure the entry
// stays and `errorMessage` (when given) receives the reason.
bool remove(const ScanEntry& entry, CleanMethod method, QString* errorMessage = nullptr);

// The two calls below take a bare path and check no recorded folder: they are for items that were never
// listed as rows. Rows are removed with `remove` or `clean`.

// Moves a file or folder (a link as a link) to the user's Trash (see Trash.h); the home Trash is made
// first when it is missing. On failure the item stays where it was and `errorMessage` (when given)
// receives the system's reason, after the path of the Trash folder at fault when that is the cause.
bool moveToTrash(const QString& path, QString* errorMessage = nullptr);

// Removes a file, or a folder with everything in it, permanently. Never follows a symbolic link: a
// link given as `path` is itself removed and its target stays; links inside a folder are removed as
// links. The walk keeps its own stack, so any depth is fine on any thread. On failure, `errorMessage`
// (when given) receives the system's reason, after the path of the item that stayed when that item
// lies below `path`.
bool removeItem(const QString& path, QString* errorMessage = nullptr);

} // namespace Cleaner
