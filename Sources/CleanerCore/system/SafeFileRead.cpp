#include "system/SafeFileRead.h"
#include "system/Descriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QByteArray& path, SafeFileRead::Links links, struct stat& info)
{
    const int result = links == SafeFileRead::Links::follow ? ::stat(path.constData(), &info)
                                                            : ::lstat(path.constData(), &info);
    return result == 0;
}

// A descriptor of the regular file at `path`, and its length; -1 for anything else. The item is
// looked at before it is opened, so that no device or pipe is ever opened, and again through the
// descriptor, so that an item swapped in between is refused too.
int openRegularFile(const QString& path, SafeFileRead::Links links, qint64& length)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before;
    if (native.isEmpty() || !statOf(native, links, before) || !S_ISREG(before.st_mode))
        return -1;
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == SafeFileRead::Links::refuse)
        flags |= O_NOFOLLOW;
    int fd = -1;
    do {
        fd = ::open(native.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return -1;
    }
    length = qint64(opened.st_size);
    return fd;
}

// Reads up to `count` bytes; nothing on a read error.
std::optional<QByteArray> readUpTo(int fd, qint64 count)
{
    QByteArray data;
    char buffer[65536];
    while (data.size() < count) {
        const qint64 wanted = std::min<qint64>(qint64(sizeof buffer), count - data.size());
        const ssize_t got = ::read(fd, buffer, size_t(wanted));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buffer, qsizetype(got));
    }
    return data;
}

} // namespace

namespace SafeFileRead {

std::optional<QByteArray> whole(const QString& path, qint64 limit, Links links)
{
    if (limit < 0)
        return std::nullopt;
    qint64 length = 0;
    const Descriptor fd(openRegularFile(path, links, length));
    if (fd.get() < 0 || length > limit)
        return std::nullopt;
    // One byte more than the limit tells a file that grew past it.
    const qint64 probe = limit < std::numeric_limits<qint64>::max() ? limit + 1 : limit;
    std::optional<QByteArray> data = readUpTo(fd.get(), probe);
    if (!data || data->size() > limit)
        return std::nullopt;
    return data;
}

std::optional<QByteArray> head(const QString& path, qint64 bytes, Links links)
{
    qint64 length = 0;
    const Descriptor fd(openRegularFile(path, links, length));
    if (fd.get() < 0)
        return std::nullopt;
    return readUpTo(fd.get(), std::max<qint64>(bytes, 0));
}

bool isRegularFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    return !native.isEmpty() && statOf(native, Links::follow, info) && S_ISREG(info.st_mode);
}

} // namespace SafeFileRead
