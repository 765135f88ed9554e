#include "sessions/SessionFiles.h"

#include <QFile>

#include <limits>

#include <dirent.h>
#include <sys/stat.h>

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

std::optional<QStringList> children(const QString& folder)
{
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return std::nullopt;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList paths;
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        paths.append(prefix + name);
    }
    ::closedir(directory);
    return paths;
}

bool isSessionFile(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && QStringView(name).mid(dot + 1) == QLatin1String("jsonl");
}

std::optional<qint64> fileSize(const QString& path)
{
    struct stat info;
    if (!statOf(path, info) || S_ISDIR(info.st_mode))
        return std::nullopt;
    return qint64(info.st_size);
}

std::optional<QDateTime> modificationDate(const QString& path)
{
    const std::optional<timespec> time = modificationTime(path);
    if (!time)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(time->tv_sec) * 1000 + time->tv_nsec / 1'000'000, Qt::UTC);
}

std::optional<qint64> modificationNanoseconds(const QString& path)
{
    const std::optional<timespec> time = modificationTime(path);
    if (!time)
        return std::nullopt;
    // Times beyond the year 2262 do not fit; they are held at the ends of the range.
    constexpr qint64 secondsLimit = std::numeric_limits<qint64>::max() / 1'000'000'000 - 1;
    if (qint64(time->tv_sec) > secondsLimit)
        return std::numeric_limits<qint64>::max();
    if (qint64(time->tv_sec) < -secondsLimit)
        return std::numeric_limits<qint64>::min() + 1;
    return qint64(time->tv_sec) * 1'000'000'000 + qint64(time->tv_nsec);
}

} // namespace SessionFiles
