#include "clean/Cleaner.h"
#include "clean/Trash.h"
#include "clean/TreeRemover.h"
#include "entries/EntryPath.h"
#include "entries/FolderIdentity.h"
#include "text/SaturatingMath.h"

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
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return ::open(path.constData(), flags);
}

// The system's reason, after the path of the item below the entry that stayed (none for the entry).
QString failureText(const QByteArray& entry, const QByteArray& below, int code)
{
    if (below.isEmpty())
        return qt_error_string(code);
    return QFile::decodeName(entry + '/' + below) + QStringLiteral(": ") + qt_error_string(code);
}

// Removes the item at `path` through the folder holding it, which must still be `parentFolder` when
// that is given.
bool removeThroughParent(const QString& path, const std::optional<FolderIdentity>& parentFolder,
                         CleanMethod method, QString* errorMessage)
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
    bool removed = false;
    if (parentFolder && FolderIdentity::ofOpenFolder(parentFd) != parentFolder) {
        // Another folder has taken the scanned one's place (a link, or a folder moved in).
        if (errorMessage)
            *errorMessage = QFile::decodeName(parent) + QStringLiteral(": ") + qt_error_string(ESTALE);
    } else if (method == CleanMethod::trash) {
        removed = Trash::moveItem(parentFd, name, EntryPath::systemPath(path), errorMessage);
    } else {
        QByteArray below;
        const int code = TreeRemover::remove(parentFd, name, &below);
        removed = code == 0;
        if (!removed && errorMessage)
            *errorMessage = failureText(EntryPath::systemPath(path), below, code);
    }
    ::close(parentFd);
    return removed;
}

} // namespace

bool moveToTrash(const QString& path, QString* errorMessage)
{
    return removeThroughParent(path, std::nullopt, CleanMethod::trash, errorMessage);
}

bool removeItem(const QString& path, QString* errorMessage)
{
    return removeThroughParent(path, std::nullopt, CleanMethod::delete_, errorMessage);
}

CleanResult clean(const QList<ScanEntry>& entries, CleanMethod method, bool dryRun)
{
    CleanResult result;
    for (const ScanEntry& entry : entries) {
        QString message;
        const bool removed = dryRun || removeThroughParent(entry.url, entry.parentFolder, method, &message);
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
