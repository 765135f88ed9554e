/*
 * Turns a pattern into paths in two stages. resolve replaces the leading placeholder and tilde;
 * expand then walks the result one component at a time from "/", keeping a list of candidate paths
 * that plain names lengthen and wildcards multiply by reading directories. Existence is tested
 * once, on the finished candidates. ownedBy is a separate filter for a caller to apply to such a
 * list.
 */
#include "rules/PathExpander.h"
#include "text/FileNameText.h"
#include "text/PathText.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

constexpr QLatin1StringView temporaryPlaceholder("$TMPDIR");
constexpr QLatin1StringView cachePlaceholder("$DARWIN_CACHE");

// The per-user temporary folder, ending in "/".
QString temporaryFolder()
{
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isWildcard(const QString& component)
{
    // A component with none of these characters is taken literally, and expand then does not read
    // its parent directory.
    return component.contains(QLatin1Char('*')) || component.contains(QLatin1Char('?')) ||
           component.contains(QLatin1Char('['));
}

// The children of `directory` whose names match `component`, in the order the directory lists them.
// Hidden entries are listed too; with FNM_PERIOD a wildcard never matches a leading ".". A name that
// does not survive the round trip through text is left out: its path text would name another item.
void appendMatchingChildren(const QString& directory, const QByteArray& component, QList<QString>& into)
{
    // A directory that is missing, unreadable or no directory at all simply contributes no
    // children.
    DIR* stream = ::opendir(QFile::encodeName(directory).constData());
    if (!stream)
        return;
    while (const dirent* entry = ::readdir(stream)) {
        const char* name = entry->d_name;
        // A pattern such as ".*" would match both of these, and ".." would lead the walk back up
        // the tree.
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        if (::fnmatch(component.constData(), name, FNM_PERIOD) != 0)
            continue;
        if (const std::optional<QString> text = FileNameText::decoded(name))
            into.append(PathText::appendingComponent(directory, *text));
    }
    ::closedir(stream);
}

bool existsFollowingLinks(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

namespace PathExpander {

QString resolve(const QString& pattern)
{
    QString path = pattern;
    if (pattern.startsWith(temporaryPlaceholder)) {
        // With the folder "/a/T/", "$TMPDIR/x" becomes "/a/T//x" at this point; the doubled slash
        // does no harm in expand, which skips empty parts.
        path = temporaryFolder() + pattern.mid(temporaryPlaceholder.size());
    } else if (pattern.startsWith(cachePlaceholder)) {
        path = PathText::deletingLastComponent(temporaryFolder()) + QStringLiteral("/C") +
               pattern.mid(cachePlaceholder.size());
    }
    return PathText::expandingTilde(path);
}

QList<QString> expand(const QString& pattern)
{
    const QStringList components = resolve(pattern).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QList<QString> candidates{QStringLiteral("/")};
    for (const QString& component : components) {
        QList<QString> next;
        if (isWildcard(component)) {
            // fnmatch compares bytes with the raw directory names, so the component is encoded the
            // way file names are, once for the whole level.
            const QByteArray encoded = QFile::encodeName(component);
            for (const QString& candidate : std::as_const(candidates))
                appendMatchingChildren(candidate, encoded, next);
        } else {
            next.reserve(candidates.size());
            for (const QString& candidate : std::as_const(candidates))
                next.append(PathText::appendingComponent(candidate, component));
        }
        // Only a wildcard level can come up empty, as a plain name yields one path per candidate.
        if (next.isEmpty())
            return {};
        candidates = std::move(next);
    }
    QList<QString> existing;
    for (const QString& candidate : std::as_const(candidates)) {
        if (existsFollowingLinks(candidate))
            existing.append(candidate);
    }
    return existing;
}

QList<QString> ownedBy(const QList<QString>& paths, uid_t owner)
{
    QList<QString> owned;
    for (const QString& path : paths) {
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid == owner)
            owned.append(path);
    }
    return owned;
}

} // namespace PathExpander
