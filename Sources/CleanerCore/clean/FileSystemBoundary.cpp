#include "clean/FileSystemBoundary.h"

#include "system/SafeFileRead.h"

#include <QString>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#if !defined(__linux__)
#include <sys/mount.h>
#include <sys/param.h>
#endif

namespace {

#if defined(__linux__)
// A mount table of many thousand mounts (containers, snaps) stays far below this.
constexpr qint64 mountTableLimit = 16 * 1024 * 1024;
#endif

// True when `path` is `ancestor` itself or lies below it (both absolute, without trailing slashes
// except for "/").
bool isAtOrBelow(const QByteArray& path, const QByteArray& ancestor)
{
    if (ancestor == "/")
        return path.startsWith('/');
    return path.startsWith(ancestor) && (path.size() == ancestor.size() || path.at(ancestor.size()) == '/');
}

bool isOctalDigit(char digit)
{
    return digit >= '0' && digit <= '7';
}

// Decodes the table's escapes: a backslash and three octal digits stand for one byte.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray decoded;
    decoded.reserve(field.size());
    for (qsizetype index = 0; index < field.size(); ++index) {
        const char byte = field.at(index);
        if (byte == '\\' && index + 3 < field.size() && isOctalDigit(field.at(index + 1)) &&
            isOctalDigit(field.at(index + 2)) && isOctalDigit(field.at(index + 3))) {
            decoded += char(((field.at(index + 1) - '0') << 6) | ((field.at(index + 2) - '0') << 3) |
                            (field.at(index + 3) - '0'));
            index += 3;
        } else {
            decoded += byte;
        }
    }
    return decoded;
}

} // namespace

namespace FileSystemBoundary {

bool isOtherFileSystem(int fd, const struct stat& status, dev_t device)
{
    if (status.st_dev != device)
        return true;
#if defined(__linux__) && defined(STATX_ATTR_MOUNT_ROOT)
    // A mount of a folder of the same device shows only as the root of a mount.
    struct statx extended;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
        (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0)
        return true;
#else
    (void)fd;
#endif
    return false;
}

std::optional<QByteArray> realPathOf(int fd)
{
#if defined(__linux__)
    // The kernel keeps the path the descriptor was opened at, with every link on the way resolved.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length < 0)
        return std::nullopt;
    if (length >= ssize_t(sizeof buffer)) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    const QByteArray path(buffer, qsizetype(length));
#elif defined(F_GETPATH)
    char buffer[MAXPATHLEN];
    if (::fcntl(fd, F_GETPATH, buffer) != 0)
        return std::nullopt;
    const QByteArray path(buffer);
#else
    (void)fd;
    errno = ENOSYS;
    const QByteArray path;
#endif
    // Anything but an absolute path cannot be compared.
    if (!path.startsWith('/')) {
        errno = ENOENT;
        return std::nullopt;
    }
    // The descriptor tells whether the text names the folder, not the text: a folder removed meanwhile
    // has no link left (Linux then adds " (deleted)" to its path, which a real name may end in too), and
    // the folder the path leads to now must be this one (not a folder swapped in or mounted over it).
    struct stat opened;
    if (::fstat(fd, &opened) != 0)
        return std::nullopt;
    if (opened.st_nlink == 0) {
        errno = ENOENT;
        return std::nullopt;
    }
    struct stat named;
    if (::stat(path.constData(), &named) != 0)
        return std::nullopt;
    if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        errno = ESTALE;
        return std::nullopt;
    }
    return path;
}

std::optional<QList<QByteArray>> mountPoints(int* errorCode)
{
#if defined(__linux__)
    // A proc file: regular, of length 0 until it is read, and made as it is read.
    errno = 0;
    const std::optional<QByteArray> table =
        SafeFileRead::whole(QStringLiteral("/proc/self/mountinfo"), mountTableLimit);
    if (!table) {
        if (errorCode)
            *errorCode = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    return parseMountInfo(*table);
#else
    struct statfs* mounts = nullptr;
    errno = 0;
    const int count = ::getmntinfo(&mounts, MNT_NOWAIT);
    if (count <= 0 || !mounts) {
        if (errorCode)
            *errorCode = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    QList<QByteArray> points;
    points.reserve(count);
    for (int index = 0; index < count; ++index)
        points.append(QByteArray(mounts[index].f_mntonname));
    return points;
#endif
}

QList<QByteArray> parseMountInfo(const QByteArray& table)
{
    QList<QByteArray> points;
    for (const QByteArray& line : table.split('\n')) {
        // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QByteArray point = unescaped(fields.at(4));
        if (point.startsWith('/'))
            points.append(point);
    }
    return points;
}

std::optional<QByteArray> mountAtOrBelow(const QList<QByteArray>& points, const QByteArray& path)
{
    std::optional<QByteArray> shallowest;
    for (const QByteArray& point : points) {
        if (isAtOrBelow(point, path) && (!shallowest || point.size() < shallowest->size()))
            shallowest = point;
    }
    return shallowest;
}

QByteArray mountHolding(const QList<QByteArray>& points, const QByteArray& path)
{
    QByteArray deepest("/");
    for (const QByteArray& point : points) {
        if (isAtOrBelow(path, point) && point.size() > deepest.size())
            deepest = point;
    }
    return deepest;
}

} // namespace FileSystemBoundary
