// The freedesktop.org Trash (every platform but macOS).
#include "clean/Trash.h"

#if !defined(Q_OS_DARWIN)

#include "system/Descriptor.h"

#include "clean/FileSystemBoundary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char infoSuffix[] = ".trashinfo";
constexpr qsizetype infoSuffixLength = sizeof infoSuffix - 1;
// Room in a name for ".trashinfo" and a numbered suffix; longer names cannot have an info file.
constexpr qsizetype infoSuffixRoom = infoSuffixLength + 8;
// Numbered names tried in the Trash first: "name", "name.2", … "name.100".
constexpr int maxNumberedNames = 100;
// Then names made unique by the time and a random part ("name.1718000000-3f9a2c1b"), a few at most.
constexpr int maxUniqueNames = 8;
// The length of that unique part: a dot, up to 11 digits of seconds, a dash and 8 hex digits.
constexpr qsizetype uniqueSuffixRoom = 1 + 11 + 1 + 8;
constexpr mode_t trashFolderMode = 0700;
constexpr mode_t infoFileMode = 0600;
// Folders are opened only to work below them, which needs no read permission where the system allows.
#ifdef O_PATH
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The "files" and "info" folders of one Trash, and how an item's path is written in its info files.
struct TrashFolder
{
    QByteArray path;
    Descriptor files;
    Descriptor info;
    dev_t device = 0;
    // Empty for the home Trash (absolute paths); the top folder of the file system otherwise (paths
    // relative to it).
    QByteArray top;
};

void setReason(QString* errorMessage, const QByteArray& where, int code)
{
    if (!errorMessage)
        return;
    *errorMessage = where.isEmpty() ? qt_error_string(code)
                                    : QFile::decodeName(where) + QStringLiteral(": ") + qt_error_string(code);
}

// Opens the folder `name` below `parentFd`, making it first when it is missing.
Descriptor openOrMakeFolder(int parentFd, const char* name, bool followLink)
{
    if (::mkdirat(parentFd, name, trashFolderMode) != 0 && errno != EEXIST)
        return Descriptor();
    return Descriptor(::openat(parentFd, name, folderFlags | (followLink ? 0 : O_NOFOLLOW)));
}

// Makes every missing folder of the absolute `path`; the open folder, or an invalid one (errno set).
Descriptor makeFolders(const QByteArray& path)
{
    Descriptor folder(::open("/", folderFlags));
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || !folder.isValid())
            continue;
        folder = openOrMakeFolder(folder.get(), part.constData(), true);
    }
    return folder;
}

// Opens "files" and "info" below the open Trash folder `trashFd` (at `path`); on failure the reason is
// given and nothing is returned.
std::optional<TrashFolder> openParts(int trashFd, const QByteArray& path, const QByteArray& top,
                                     QString* errorMessage)
{
    TrashFolder trash;
    trash.path = path;
    trash.top = top;
    trash.files = openOrMakeFolder(trashFd, "files", false);
    if (!trash.files.isValid()) {
        setReason(errorMessage, path + "/files", errno);
        return std::nullopt;
    }
    trash.info = openOrMakeFolder(trashFd, "info", false);
    if (!trash.info.isValid()) {
        setReason(errorMessage, path + "/info", errno);
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(trash.files.get(), &status) != 0) {
        setReason(errorMessage, path + "/files", errno);
        return std::nullopt;
    }
    trash.device = status.st_dev;
    return trash;
}

// The home Trash, made first when it is missing: "Trash" in the data home, which is $XDG_DATA_HOME when
// that is an absolute path, else ~/.local/share of an existing home folder (both read afresh).
std::optional<TrashFolder> homeTrash(QString* errorMessage)
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.startsWith('/')) {
        const QByteArray home = QFile::encodeName(QDir::homePath());
        struct stat status;
        const int code = !home.startsWith('/')                    ? EINVAL
                         : ::stat(home.constData(), &status) != 0 ? errno
                         : !S_ISDIR(status.st_mode)               ? ENOTDIR
                                                                  : 0;
        if (code != 0) {
            setReason(errorMessage, home, code);
            return std::nullopt;
        }
        data = (home == "/" ? QByteArray() : home) + "/.local/share";
    }
    const Descriptor dataFolder = makeFolders(data);
    if (!dataFolder.isValid()) {
        setReason(errorMessage, data, errno);
        return std::nullopt;
    }
    const QByteArray path = data + "/Trash";
    const Descriptor trash = openOrMakeFolder(dataFolder.get(), "Trash", true);
    if (!trash.isValid()) {
        setReason(errorMessage, path, errno);
        return std::nullopt;
    }
    return openParts(trash.get(), path, {}, errorMessage);
}

// A per-user folder of a file system's Trash: a real folder (not a link) of this user on `device`.
bool isOwnFolder(int fd, dev_t device)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           status.st_dev == device;
}

// The Trash at `top`, the top folder of the file system `device`: "$top/.Trash/$uid" when "$top/.Trash"
// is a sticky folder that is not a link, else "$top/.Trash-$uid", made when missing.
std::optional<TrashFolder> volumeTrash(const QByteArray& top, dev_t device, QString* errorMessage)
{
    const Descriptor topFolder(::open(top.constData(), folderFlags));
    if (!topFolder.isValid()) {
        setReason(errorMessage, top, errno);
        return std::nullopt;
    }
    struct stat topStatus;
    if (::fstat(topFolder.get(), &topStatus) != 0) {
        setReason(errorMessage, top, errno);
        return std::nullopt;
    }
    // Something else was mounted there meanwhile: the item's file system has no top folder to use.
    if (topStatus.st_dev != device) {
        setReason(errorMessage, top, EXDEV);
        return std::nullopt;
    }
    const QByteArray prefix = top == "/" ? QByteArray() : top;
    const QByteArray user = QByteArray::number(qulonglong(::geteuid()));

    struct stat shared;
    if (::fstatat(topFolder.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0) {
        const Descriptor sharedFolder(::openat(topFolder.get(), ".Trash", folderFlags | O_NOFOLLOW));
        if (sharedFolder.isValid()) {
            const Descriptor own = openOrMakeFolder(sharedFolder.get(), user.constData(), false);
            if (own.isValid() && isOwnFolder(own.get(), device))
                return openParts(own.get(), prefix + "/.Trash/" + user, top, errorMessage);
        }
    }
    const QByteArray name = ".Trash-" + user;
    const QByteArray trashPath = prefix + '/' + name;
    const Descriptor own = openOrMakeFolder(topFolder.get(), name.constData(), false);
    if (!own.isValid()) {
        setReason(errorMessage, trashPath, errno);
        return std::nullopt;
    }
    if (!isOwnFolder(own.get(), device)) {
        setReason(errorMessage, trashPath, EPERM);
        return std::nullopt;
    }
    return openParts(own.get(), trashPath, top, errorMessage);
}

// Writes all of `data` to `fd`; the error, or 0.
int writeAll(int fd, const QByteArray& data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t count = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            return EIO;
        written += count;
    }
    return 0;
}

// Moves `name` of `fromFd` to `toName` in `toFd` unless something is already there: 0, EEXIST or the error.
int moveWithoutReplacing(int fromFd, const char* name, int toFd, const char* toName)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(fromFd, name, toFd, toName, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
        // The file system does not know the flag (or the move itself is invalid, which the plain move
        // reports again).
#endif
    struct stat status;
    if (::fstatat(toFd, toName, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromFd, name, toFd, toName) == 0 ? 0 : errno;
}

// The name that the item `name` gets in the Trash at the given attempt (counted from 1): the name
// itself, then numbered names, then names made unique by the time and a random part, shortened (at a
// character boundary) where the info file's name would grow too long.
QByteArray nameInTrash(const QByteArray& name, int attempt)
{
    if (attempt == 1)
        return name;
    if (attempt <= maxNumberedNames)
        return name + '.' + QByteArray::number(attempt);
    const QByteArray unique =
        '.' + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '-' +
        QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    qsizetype kept = std::min(name.size(), qsizetype(NAME_MAX) - infoSuffixLength - uniqueSuffixRoom);
    // Never cut a character of several bytes in two.
    while (kept > 1 && kept < name.size() && (uchar(name.at(kept)) & 0xC0) == 0x80)
        --kept;
    return name.left(kept) + unique;
}

// Where an open folder really lies (whatever links the path text went through) and what the mount
// table holds; `code` is the error when either cannot be told.
struct MountView
{
    QByteArray folder;
    QList<QByteArray> mounts;
    int code = 0;
};

MountView viewFrom(int folderFd)
{
    MountView view;
    const std::optional<QByteArray> folder = FileSystemBoundary::realPathOf(folderFd);
    if (!folder) {
        view.code = errno;
        return view;
    }
    view.folder = *folder;
    const std::optional<QList<QByteArray>> mounts = FileSystemBoundary::mountPoints(&view.code);
    if (!mounts)
        return view;
    view.mounts = *mounts;
    view.code = 0;
    return view;
}

// The real path of the item `name` of the folder that `view` looked at.
QByteArray itemPath(const MountView& view, const QByteArray& name)
{
    return (view.folder == "/" ? QByteArray() : view.folder) + '/' + name;
}

// The path, below the item `name`, of the shallowest mount point at or below it ("" when the item is
// one); nothing when it holds none.
std::optional<QByteArray> mountInside(const MountView& view, const QByteArray& name)
{
    const QByteArray real = itemPath(view, name);
    const std::optional<QByteArray> mount = FileSystemBoundary::mountAtOrBelow(view.mounts, real);
    if (!mount)
        return std::nullopt;
    return mount->mid(real.size());
}

// Looks again once the item is in the Trash (as `trashName`, with the info file `infoName`): a mount
// made inside it between the check before the move and the move came along, and emptying the Trash
// would remove what it shows. An item that holds a mount, or whose place or mount table cannot be
// told, goes back to where it was (through the same folder, never over a name standing there) and its
// info file is removed: it fails as the refusal before the move would have. When the way back is
// taken, it stays in the Trash with its info file, so that nothing is lost, and the failure names
// where it is and why it could not go back.
bool confirmMove(const TrashFolder& trash, const QByteArray& trashName, const QByteArray& infoName,
                 int folderFd, const QByteArray& name, const QByteArray& absolute, QString* errorMessage)
{
    const MountView after = viewFrom(trash.files.get());
    std::optional<QByteArray> below;
    int refusal = after.code;
    if (refusal == 0) {
        below = mountInside(after, trashName);
        if (!below)
            return true;
        refusal = EXDEV;
    }
    const int back =
        moveWithoutReplacing(trash.files.get(), trashName.constData(), folderFd, name.constData());
    if (back == 0) {
        ::unlinkat(trash.info.get(), infoName.constData(), 0);
        setReason(errorMessage, below ? absolute + *below : QByteArray(), refusal);
        return false;
    }
    if (errorMessage) {
        QString inTrash, wayBack;
        setReason(&inTrash, trash.path + "/files/" + trashName + below.value_or(QByteArray()), refusal);
        setReason(&wayBack, absolute, back);
        *errorMessage = inTrash + QStringLiteral("; ") + wayBack;
    }
    return false;
}

// The item's path relative to the top folder `top` of its file system.
QByteArray relativeTo(const QByteArray& path, const QByteArray& top)
{
    return path.mid(top == "/" ? 1 : top.size() + 1);
}

} // namespace

namespace Trash {

bool moveItem(int folderFd, const QByteArray& name, const QByteArray& path, QString* errorMessage)
{
    struct stat item;
    if (name.isEmpty()) {
        setReason(errorMessage, {}, ENOENT);
        return false;
    }
    if (::fstatat(folderFd, name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        setReason(errorMessage, {}, errno);
        return false;
    }
    if (name.size() + infoSuffixRoom > NAME_MAX) {
        setReason(errorMessage, {}, ENAMETOOLONG);
        return false;
    }
    const QByteArray absolute =
        path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;

    // Where the item really lies, and what is mounted there. A live mount at or below the item never
    // goes to the Trash: emptying the Trash would then remove what is mounted.
    const MountView before = viewFrom(folderFd);
    if (before.code != 0) {
        setReason(errorMessage, {}, before.code);
        return false;
    }
    const QByteArray real = itemPath(before, name);
    if (const std::optional<QByteArray> below = mountInside(before, name)) {
        setReason(errorMessage, absolute + *below, EXDEV);
        return false;
    }

    // The home Trash is made first. An item on another file system than the home folder goes to the
    // Trash at the top of its own file system, since the move must stay on one file system.
    struct stat home;
    const bool onHomeDevice =
        ::stat(QFile::encodeName(QDir::homePath()).constData(), &home) != 0 || home.st_dev == item.st_dev;
    std::optional<TrashFolder> trash = homeTrash(onHomeDevice ? errorMessage : nullptr);
    if (!onHomeDevice)
        trash = volumeTrash(FileSystemBoundary::mountHolding(before.mounts, before.folder), item.st_dev,
                            errorMessage);
    if (!trash)
        return false;
    if (trash->device != item.st_dev) {
        setReason(errorMessage, trash->path, EXDEV);
        return false;
    }

    const QByteArray recorded = trash->top.isEmpty() ? absolute : relativeTo(real, trash->top);
    const QByteArray infoText =
        "[Trash Info]\nPath=" + recorded.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + '\n';
    const QByteArray infoPath = trash->path + "/info";

    for (int attempt = 1; attempt <= maxNumberedNames + maxUniqueNames; ++attempt) {
        const QByteArray trashName = nameInTrash(name, attempt);
        const QByteArray infoName = trashName + infoSuffix;
        // The info file is made exclusively: it reserves the name.
        const int infoFd = ::openat(trash->info.get(), infoName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, infoFileMode);
        if (infoFd < 0) {
            if (errno == EEXIST)
                continue;
            setReason(errorMessage, infoPath, errno);
            return false;
        }
        // Complete and on disk before the item moves, so that it can always be put back.
        int code = writeAll(infoFd, infoText);
        if (code == 0 && ::fsync(infoFd) != 0)
            code = errno;
        if (::close(infoFd) != 0 && code == 0)
            code = errno;
        if (code != 0) {
            ::unlinkat(trash->info.get(), infoName.constData(), 0);
            setReason(errorMessage, infoPath + '/' + infoName, code);
            return false;
        }
        code = moveWithoutReplacing(folderFd, name.constData(), trash->files.get(), trashName.constData());
        if (code == 0)
            return confirmMove(*trash, trashName, infoName, folderFd, name, absolute, errorMessage);
        ::unlinkat(trash->info.get(), infoName.constData(), 0);
        if (code == EEXIST || code == ENOTEMPTY)
            continue;
        setReason(errorMessage, code == EXDEV ? trash->path + "/files" : QByteArray(), code);
        return false;
    }
    setReason(errorMessage, infoPath, EEXIST);
    return false;
}

} // namespace Trash

#endif
