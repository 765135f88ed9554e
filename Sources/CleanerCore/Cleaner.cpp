/*
 * Removes files and folders by opening the folder that holds each item and acting on the item's
 * name relative to that descriptor. moveToTrash passes the name to Trash::moveItem and removeItem
 * passes it to TreeRemover::remove. clean runs one of the two for each entry in list order and
 * records the outcome, so a failure does not end the run.
 */
#include "Cleaner.h"
#include "EntryPath.h"
#include "SaturatingMath.h"
#include "Trash.h"
#include "TreeRemover.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Cleaner {

namespace {

void setError(QString* errorMessage, int code)
{
    if (errorMessage)
        *errorMessage = qt_error_string(code);
}

// Opens the folder at `path` for use with the *at calls (following links on the way).
int openFolder(const QByteArray& path)
{
#ifdef O_PATH
    // O_PATH needs no read permission on the folder itself, and O_DIRECTORY makes the open fail
    // when the path leads to anything but a folder.
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return ::open(path.constData(), flags);
}

// The system's reason, after the path of the item below the entry that stayed (none for the entry).
QString failureText(const QByteArray& entry, const QByteArray& below, int code)
{
    // A failure at "a/b" below "/x" reads "/x/a/b: " and then the system's text.
    if (below.isEmpty())
        return qt_error_string(code);
    return QFile::decodeName(entry + '/' + below) + QStringLiteral(": ") + qt_error_string(code);
}

} // namespace

bool moveToTrash(const QString& path, QString* errorMessage)
{
    const auto [parent, name] = EntryPath::split(path);
    if (name.isEmpty()) {
        // An empty path reports ENOENT, a non-empty one that yields no name EINVAL; nothing has
        // been opened yet.
        setError(errorMessage, path.isEmpty() ? ENOENT : EINVAL);
        return false;
    }
    const int parentFd = openFolder(parent);
    if (parentFd < 0) {
        setError(errorMessage, errno);
        return false;
    }
    const bool moved = Trash::moveItem(parentFd, name, EntryPath::systemPath(path), errorMessage);
    ::close(parentFd);
    return moved;
}

bool removeItem(const QString& path, QString* errorMessage)
{
    const auto [parent, name] = EntryPath::split(path);
    if (name.isEmpty()) {
        setError(errorMessage, path.isEmpty() ? ENOENT : EINVAL);
        return false;
    }
    const int parentFd = openFolder(parent);
    if (parentFd < 0) {
        setError(errorMessage, errno);
        return false;
    }
    QByteArray below;
    const int code = TreeRemover::remove(parentFd, name, &below);
    ::close(parentFd);
    if (code != 0) {
        if (errorMessage)
            *errorMessage = failureText(EntryPath::systemPath(path), below, code);
        return false;
    }
    return true;
}

CleanResult clean(const QList<ScanEntry>& entries, CleanMethod method, bool dryRun)
{
    CleanResult result;
    for (const ScanEntry& entry : entries) {
        // Stays true in a dry run, so each entry is listed as removed and its size counted without
        // a disk call.
        bool removed = true;
        QString message;
        if (!dryRun) {
            removed = method == CleanMethod::trash ? moveToTrash(entry.url, &message)
                                                   : removeItem(entry.url, &message);
        }
        if (removed) {
            result.removed.append(entry.url);
            result.freedBytes = saturatingAdd(result.freedBytes, entry.size);
        } else {
            result.failures.append(CleanResult::Failure{entry.url, message});
        }
    }
    return result;
}

} // namespace Cleaner
