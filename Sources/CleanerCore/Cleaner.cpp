#include "Cleaner.h"
#include "EntryPath.h"
#include "SaturatingMath.h"
#include "TreeRemover.h"

#include <climits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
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

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// The home trash must exist before Qt moves anything into it: without it Qt 6.4 reports success
// after moving the item into "files" below the working folder.
void prepareHomeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return;
    const QString trash = dataHome + QStringLiteral("/Trash");
    QDir().mkpath(trash + QStringLiteral("/files"));
    QDir().mkpath(trash + QStringLiteral("/info"));
    QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
#endif

} // namespace

bool moveToTrash(const QString& path, QString* errorMessage)
{
    const QByteArray encoded = EntryPath::systemPath(path);
    struct stat status;
    if (encoded.isEmpty()) {
        setError(errorMessage, ENOENT);
        return false;
    }
    if (::lstat(encoded.constData(), &status) != 0) {
        setError(errorMessage, errno);
        return false;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The Trash records each item in "<name>.trashinfo", with room for a numbered suffix; Qt keeps
    // retrying forever when that name cannot exist, so a name that long is refused up front.
    constexpr qsizetype infoSuffixRoom = 10 + 8;
    const QByteArray name = encoded.mid(encoded.lastIndexOf('/') + 1);
    if (name.size() + infoSuffixRoom > NAME_MAX) {
        setError(errorMessage, ENAMETOOLONG);
        return false;
    }
    prepareHomeTrash();
#endif
    QFile item(QFile::decodeName(encoded));
    if (!item.moveToTrash()) {
        if (errorMessage)
            *errorMessage = item.errorString();
        return false;
    }
    // QFile takes the item's place in the Trash as its new name.
    const QString landed = item.fileName();
    if (landed.isEmpty() || QFileInfo(landed).isRelative()) {
        // Not in a trash: put the item back where it was, so nothing goes missing.
        if (!landed.isEmpty())
            ::rename(QFile::encodeName(landed).constData(), encoded.constData());
        setError(errorMessage, EIO);
        return false;
    }
    return true;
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
