#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

// Turns a rule's path pattern into the existing items it names.
// Patterns are absolute paths that may start with "~", "$TMPDIR" or "$DARWIN_CACHE" and whose
// components may hold the wildcards "*", "?" and "[...]".
namespace PathExpander {

// Replaces a leading "$TMPDIR" (the per-user temporary folder) or "$DARWIN_CACHE" (its sibling
// folder "C"), then expands a leading "~" to the home folder.
QString resolve(const QString& pattern);

// The absolute paths of existing items the pattern names, in directory listing order nested by
// parent; nothing sorted or de-duplicated. Symbolic links count when their target exists. Names that
// are not valid UTF-8 (their text would name another item or none) are never matched.
QList<QString> expand(const QString& pattern);

// The paths whose item itself (a link is not followed) belongs to the user `owner`, in order; items
// that cannot be looked at are left out. For folders shared by all users, where only one's own
// items are offered.
QList<QString> ownedBy(const QList<QString>& paths, uid_t owner);

} // namespace PathExpander
