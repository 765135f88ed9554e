// The system's own trash on macOS.
#include "clean/Trash.h"

#if defined(Q_OS_DARWIN)

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Trash {

bool moveItem(int folderFd, const QByteArray& name, const QByteArray& path, QString* errorMessage)
{
    struct stat item;
    if (name.isEmpty() || ::fstatat(folderFd, name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errorMessage)
            *errorMessage = qt_error_string(name.isEmpty() ? ENOENT : errno);
        return false;
    }
    // Qt hands the item to NSFileManager's trashItemAtURL, which picks the Trash of the item's volume.
    QFile file(QFile::decodeName(path));
    if (!file.moveToTrash()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}

} // namespace Trash

#endif
