#include "Cleaner.h"
#include "SaturatingMath.h"

#include <climits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <dirent.h>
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

// The path as the system sees it, without trailing slashes: "link/" would name the link's target.
QByteArray systemPath(const QString& path)
{
    QByteArray encoded = QFile::encodeName(path);
    while (encoded.size() > 1 && encoded.endsWith('/'))
        encoded.chop(1);
    return encoded;
}

// Removes `name` below the open folder `parentFd` (or the working folder for AT_FDCWD) without
// following links; folders are emptied first through descriptors, so a link swapped in meanwhile is
// never entered. Returns 0 or the first error; items that vanish on their own below the entry are
// already gone and count as removed.
int removeBelow(int parentFd, const char* name, bool isEntry)
{
    struct stat status;
    if (::fstatat(parentFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return (errno == ENOENT && !isEntry) ? 0 : errno;
    if (!S_ISDIR(status.st_mode)) {
        if (::unlinkat(parentFd, name, 0) != 0)
            return (errno == ENOENT && !isEntry) ? 0 : errno;
        return 0;
    }

    int firstError = 0;
    const int folderFd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return (errno == ENOENT && !isEntry) ? 0 : errno;
    DIR* folder = ::fdopendir(folderFd);
    if (!folder) {
        const int code = errno;
        ::close(folderFd);
        return code;
    }
    while (const dirent* child = ::readdir(folder)) {
        const char* childName = child->d_name;
        if (childName[0] == '.' && (childName[1] == '\0' || (childName[1] == '.' && childName[2] == '\0')))
            continue;
        const int code = removeBelow(folderFd, childName, false);
        if (code != 0 && firstError == 0)
            firstError = code;
    }
    ::closedir(folder);
    if (firstError != 0)
        return firstError;
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0)
        return (errno == ENOENT && !isEntry) ? 0 : errno;
    return 0;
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
    const QByteArray encoded = systemPath(path);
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
    const QByteArray encoded = systemPath(path);
    if (encoded.isEmpty()) {
        setError(errorMessage, ENOENT);
        return false;
    }
    const int code = removeBelow(AT_FDCWD, encoded.constData(), true);
    if (code != 0) {
        setError(errorMessage, code);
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
