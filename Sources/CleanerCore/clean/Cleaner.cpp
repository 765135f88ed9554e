/*
 * Removes scanned entries or bare paths, all through removeThroughParent. That function opens the
 * folder holding the item and then works on the item's name relative to the descriptor, so the
 * folder that was checked is the one acted on. remove and clean pass along the folder recorded by
 * the scan, while moveToTrash and removeItem pass none.
 */
#include "clean/Cleaner.h"
#include "clean/Trash.h"
#include "clean/TreeRemover.h"
#include "entries/EntryPath.h"
#include "entries/FolderIdentity.h"
#include "text/SaturatingMath.h"

#include <QFile>

#include <unistd.h>

namespace Cleaner {

namespace {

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
    QByteArray name;
    // A negative descriptor ends the call before anything is removed; the message is left to
    // openParent, which gets the caller's pointer.
    const int parentFd = EntryPath::openParent(path, parentFolder, name, errorMessage);
    if (parentFd < 0)
        return false;
    bool removed = false;
    if (method == CleanMethod::trash) {
        // The name is what the move works from, next to the open folder; the full path goes along
        // as an extra argument.
        removed = Trash::moveItem(parentFd, name, EntryPath::systemPath(path), errorMessage);
    } else {
        QByteArray below;
        const int code = TreeRemover::remove(parentFd, name, &below);
        removed = code == 0;
        // Only this branch composes a message here, since TreeRemover reports a code and the item
        // below the entry.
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

bool remove(const ScanEntry& entry, CleanMethod method, QString* errorMessage)
{
    return removeThroughParent(entry.url, entry.parentFolder, method, errorMessage);
}

CleanResult clean(const QList<ScanEntry>& entries, CleanMethod method, bool dryRun)
{
    CleanResult result;
    for (const ScanEntry& entry : entries) {
        QString message;
        // The short circuit keeps remove from being called in a dry run.
        const bool removed = dryRun || remove(entry, method, &message);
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
