/*
 * Splits a path into parent folder and item name, and opens that parent as a descriptor, checked
 * against a recorded identity if one is given. Both parts are cut from the same encoded bytes.
 */
#include "entries/EntryPath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace EntryPath {

QByteArray systemPath(const QString& path)
{
    QByteArray encoded = QFile::encodeName(path);
    while (encoded.size() > 1 && encoded.endsWith('/'))
        encoded.chop(1);
    return encoded;
}

std::pair<QByteArray, QByteArray> split(const QString& path)
{
    const QByteArray encoded = systemPath(path);
    const qsizetype slash = encoded.lastIndexOf('/');
    // Without a slash lastIndexOf() gives -1, so the name below starts at 0 and is the whole text.
    QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : encoded.left(slash);
    QByteArray name = encoded.mid(slash + 1);
    if (name == "." || name == "..")
        name.clear();
    return {parent, name};
}

int openParent(const QString& path, const std::optional<FolderIdentity>& expected, QByteArray& name,
               QString* errorMessage)
{
#ifdef O_PATH
    // O_PATH needs no read permission on the folder itself, and the descriptor still serves
    // fstat() and the *at calls.
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    const auto [parent, itemName] = split(path);
    if (itemName.isEmpty()) {
        if (errorMessage)
            *errorMessage = qt_error_string(path.isEmpty() ? ENOENT : EINVAL);
        return -1;
    }
    const int fd = ::open(parent.constData(), flags);
    if (fd < 0) {
        if (errorMessage)
            *errorMessage = qt_error_string(errno);
        return -1;
    }
    // Compared on the open descriptor, so replacing the path afterwards cannot change which folder
    // the caller gets. An identity that cannot be read also differs from the expected one and is
    // refused.
    if (expected && FolderIdentity::ofOpenFolder(fd) != expected) {
        ::close(fd);
        if (errorMessage)
            *errorMessage = QFile::decodeName(parent) + QStringLiteral(": ") + qt_error_string(ESTALE);
        return -1;
    }
    name = itemName;
    return fd;
}

} // namespace EntryPath
