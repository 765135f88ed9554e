#pragma once

#include "sessions/FolderListing.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// File-system reads shared by the agent session listings. Every call reads afresh.
namespace SessionFiles {

// Whether a folder that is itself a symbolic link is listed.
enum class Links { follow, refuse };

// A folder's direct children (hidden ones included) in the file system's order, with the identity of
// the folder listed; nothing when the folder cannot be listed (missing, unreadable, not a folder, or
// with `refuse` a link). Children whose names do not survive the round trip through text (see
// FileNameText) are left out: their path text would name another item or none.
std::optional<FolderListing> list(const QString& folder, Links links = Links::follow);

// The paths of `list`, following a link at `folder`.
std::optional<QStringList> children(const QString& folder);

// True when the last path component has the extension "jsonl", exactly (case-sensitive). A name that
// is only ".jsonl" has no extension.
bool isSessionFile(const QString& path);

// The session files among `paths`, in order: the items named like a log that are not symbolic links
// (a link is never followed nor listed). Only regular ones have a size (see fileSize).
QStringList sessionFiles(const QStringList& paths);

// The logical length of a regular file, a link not followed; nothing for anything else (a link, a
// folder, a device) and for an item that cannot be examined. This is what a removal would move.
std::optional<qint64> fileSize(const QString& path);

// The content modification time (UTC); nothing when it cannot be read.
std::optional<QDateTime> modificationDate(const QString& path);

// The content modification time in nanoseconds since the epoch, for comparing two files whose
// changes lie less than a millisecond apart; nothing when it cannot be read.
std::optional<qint64> modificationNanoseconds(const QString& path);

} // namespace SessionFiles
