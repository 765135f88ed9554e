/*
 * Reads folders and session logs straight through POSIX calls, with no state kept between calls.
 * Listing a folder opens it once and takes both its identity and its children from that
 * descriptor. Link and size checks look at the item itself, while modification times come from a
 * link's target.
 */
#include "sessions/SessionFiles.h"

#include "text/FileNameText.h"

#include <QFile>

#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// The modification time of the item at `path`, following links.
std::optional<timespec> modificationTime(const QString& path)
{
    struct stat info;
    if (!statOf(path, info))
        return std::nullopt;
#if defined(__APPLE__)
    return info.st_mtimespec;
#else
    return info.st_mtim;
#endif
}

} // namespace

namespace SessionFiles {

std::optional<FolderListing> list(const QString& folder, Links links)
{
    // O_DIRECTORY makes the open fail for anything but a folder; O_NOFOLLOW refuses a link only in
    // the last path component.
    const int flags =
        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (links == Links::refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(folder).constData(), flags);
    if (fd < 0)
        return std::nullopt;
    struct stat status;
    // Examining the descriptor that is then read ties the identity to the listed folder, even when
    // the path is replaced meanwhile. Once fdopendir succeeds, closedir also closes `fd`; before
    // that it must be closed by hand.
    DIR* directory = ::fstat(fd, &status) == 0 ? ::fdopendir(fd) : nullptr;
    if (!directory) {
        ::close(fd);
        return std::nullopt;
    }
    FolderListing listing;
    listing.identity = FolderIdentity{quint64(status.st_dev), quint64(status.st_ino)};
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    while (const dirent* entry = ::readdir(directory)) {
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        if (const std::optional<QString> name = FileNameText::decoded(entry->d_name))
            listing.paths.append(prefix + *name);
    }
    ::closedir(directory);
    return listing;
}

std::optional<QStringList> children(const QString& folder)
{
    std::optional<FolderListing> listing = list(folder);
    if (!listing)
        return std::nullopt;
    return std::move(listing->paths);
}

bool isSessionFile(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.b.jsonl" passes, "a.jsonl.bak" does not, and ".jsonl" fails
    // because its dot is at 0.
    return dot > 0 && QStringView(name).mid(dot + 1) == QLatin1String("jsonl");
}

QStringList sessionFiles(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        if (!isSessionFile(path))
            continue;
        struct stat info;
        // Only a confirmed link is dropped; an item that lstat cannot examine stays in the result.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode))
            continue;
        files.append(path);
    }
    return files;
}

std::optional<qint64> fileSize(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return qint64(info.st_size);
}

std::optional<QDateTime> modificationDate(const QString& path)
{
    const std::optional<timespec> time = modificationTime(path);
    if (!time)
        return std::nullopt;
    // Cut to whole milliseconds: 5 s and 1,999,999 ns give 5001.
    return QDateTime::fromMSecsSinceEpoch(qint64(time->tv_sec) * 1000 + time->tv_nsec / 1'000'000, Qt::UTC);
}

std::optional<qint64> modificationNanoseconds(const QString& path)
{
    const std::optional<timespec> time = modificationTime(path);
    if (!time)
        return std::nullopt;
    // Times beyond the year 2262 do not fit; they are held at the ends of the range.
    constexpr qint64 secondsLimit = std::numeric_limits<qint64>::max() / 1'000'000'000 - 1;
    // The limit is 9,223,372,035 s, one below the quotient, so that adding up to 999,999,999 ns
    // below cannot overflow.
    if (qint64(time->tv_sec) > secondsLimit)
        return std::numeric_limits<qint64>::max();
    if (qint64(time->tv_sec) < -secondsLimit)
        return std::numeric_limits<qint64>::min() + 1;
    return qint64(time->tv_sec) * 1'000'000'000 + qint64(time->tv_nsec);
}

} // namespace SessionFiles
