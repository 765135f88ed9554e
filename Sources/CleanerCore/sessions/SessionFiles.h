#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// File-system reads shared by the agent session listings. Every call reads afresh.
namespace SessionFiles {

// The paths of a folder's direct children (hidden ones included) in the file system's order; nothing
// when the folder cannot be listed (missing, unreadable or not a folder).
std::optional<QStringList> children(const QString& folder);

// True when the last path component has the extension "jsonl", exactly (case-sensitive). A name that
// is only ".jsonl" has no extension.
bool isSessionFile(const QString& path);

// The logical length of a file; nothing for a folder or an item that cannot be read.
std::optional<qint64> fileSize(const QString& path);

// The content modification time (UTC); nothing when it cannot be read.
std::optional<QDateTime> modificationDate(const QString& path);

// The content modification time in nanoseconds since the epoch, for comparing two files whose
// changes lie less than a millisecond apart; nothing when it cannot be read.
std::optional<qint64> modificationNanoseconds(const QString& path);

} // namespace SessionFiles
