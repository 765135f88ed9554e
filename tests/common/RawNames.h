#pragma once

// Fixture items whose names are given as bytes, so that a name that is not UTF-8 can be made and
// examined without passing through a text.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RawNames {

// A byte that is not UTF-8, and the UTF-8 of U+FFFD: the text a decoding of that byte gives.
inline const QByteArray invalid("\xff");
inline const QByteArray replacement("\xef\xbf\xbd");

// The bytes of a path text.
inline QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

// Makes the folder `path` and the folders above it.
inline bool makeFolders(const QByteArray& path)
{
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? path : path.left(slash);
        if (::mkdir(prefix.constData(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            return true;
    }
}

// Writes `contents` to the file `path`, making its folders.
inline bool writeFile(const QByteArray& path, const QByteArray& contents)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !makeFolders(path.left(slash)))
        return false;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    return ::close(fd) == 0 && written;
}

// The contents of the file `path`, a link not followed; empty when it is not a readable regular file.
inline QByteArray read(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray contents;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, count);
    ::close(fd);
    return contents;
}

// True when something is at `path`, a link not followed.
inline bool exists(const QByteArray& path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace RawNames
