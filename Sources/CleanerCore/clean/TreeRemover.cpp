#include "clean/TreeRemover.h"

#include "clean/FileSystemBoundary.h"
#include "entries/FolderIdentity.h"

#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// One folder of the walk: its name in the folder above, what identifies it, and its open listing
// (null while it is closed to keep the number of open descriptors bounded).
struct Folder
{
    QByteArray name;
    FolderIdentity identity;
    DIR* listing = nullptr;
    // Children that stay; after the folder has been opened again they are not tried a second time.
    QSet<QByteArray> staying;
    // Something below stays, so the folder itself cannot go.
    bool incomplete = false;
};

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class Walk
{
public:
    explicit Walk(QByteArray* failedBelow) : m_failedBelow(failedBelow) {}
    ~Walk()
    {
        for (Folder& folder : m_stack) {
            if (folder.listing)
                ::closedir(folder.listing);
        }
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    int run(int parentFd, const QByteArray& name)
    {
        struct stat status;
        if (::fstatat(parentFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (!S_ISDIR(status.st_mode))
            return ::unlinkat(parentFd, name.constData(), 0) == 0 ? 0 : errno;
        const int fd = openFolder(parentFd, name.constData(), status);
        if (fd < 0)
            return errno;
        // A folder that another file system is mounted on is never emptied, not even as the item itself.
        struct stat parentStatus;
        if (::fstat(parentFd, &parentStatus) != 0 ||
            FileSystemBoundary::isOtherFileSystem(fd, status, parentStatus.st_dev)) {
            ::close(fd);
            return EXDEV;
        }
        m_device = status.st_dev;
        if (!push(name, fd, status))
            return errno;
        walk();
        if (m_aborted)
            return m_firstError;
        Folder& entry = m_stack.back();
        ::closedir(entry.listing);
        entry.listing = nullptr;
        if (!entry.incomplete && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) != 0)
            note(errno, {});
        return m_firstError;
    }

private:
    // Opens the folder `name` below `parentFd` without following a link; -1 (errno set) on failure.
    static int openFolder(int parentFd, const char* name, struct stat& status)
    {
        const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (::fstat(fd, &status) != 0) {
            const int code = errno;
            ::close(fd);
            errno = code;
            return -1;
        }
        return fd;
    }

    // Takes the open folder `fd` (examined as `status`) as the deepest one; closes `fd` on failure.
    bool push(const QByteArray& name, int fd, const struct stat& status)
    {
        DIR* listing = ::fdopendir(fd);
        if (!listing) {
            const int code = errno;
            ::close(fd);
            errno = code;
            return false;
        }
        Folder& folder = m_stack.emplace_back();
        folder.name = name;
        folder.identity = FolderIdentity{quint64(status.st_dev), quint64(status.st_ino)};
        folder.listing = listing;
        // Only the deepest folders stay open: the walk needs the shallower ones again only on its way up.
        if (qsizetype(m_stack.size()) - m_firstOpen > TreeRemover::maxOpenFolders) {
            ::closedir(m_stack[m_firstOpen].listing);
            m_stack[m_firstOpen].listing = nullptr;
            ++m_firstOpen;
        }
        return true;
    }

    // The path of `child` (or of the deepest folder) relative to the removed item.
    QByteArray relativePath(const char* child) const
    {
        QByteArray path;
        for (size_t index = 1; index < m_stack.size(); ++index)
            path += m_stack[index].name + '/';
        if (child)
            path += child;
        else if (!path.isEmpty())
            path.chop(1);
        return path;
    }

    // Keeps the first error, except that a mount met later is named instead of an ordinary failure.
    void note(int code, const QByteArray& where)
    {
        if (m_firstError != 0 && (m_firstError == EXDEV || code != EXDEV))
            return;
        m_firstError = code;
        if (m_failedBelow)
            *m_failedBelow = where;
    }

    // A child of the deepest folder stays.
    void childStays(const char* child, int code)
    {
        note(code, relativePath(child));
        Folder& folder = m_stack.back();
        folder.staying.insert(QByteArray(child));
        folder.incomplete = true;
    }

    // Opens the folder above the deepest one again, through the deepest one's "..", and keeps it only
    // when it is still the folder the walk came from.
    bool reopenParent()
    {
        Folder& child = m_stack.back();
        Folder& parent = m_stack[m_stack.size() - 2];
        const int fd =
            ::openat(::dirfd(child.listing), "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            note(errno, relativePath(nullptr));
            return false;
        }
        if (FolderIdentity::ofOpenFolder(fd) != parent.identity) {
            ::close(fd);
            // The tree was moved while it was being removed: nothing more is touched.
            note(ESTALE, relativePath(nullptr));
            return false;
        }
        parent.listing = ::fdopendir(fd);
        if (!parent.listing) {
            note(errno, relativePath(nullptr));
            ::close(fd);
            return false;
        }
        m_firstOpen = qsizetype(m_stack.size()) - 2;
        return true;
    }

    // The deepest folder has been emptied as far as it goes: close it and remove it from its parent.
    bool leaveFolder()
    {
        if (m_stack[m_stack.size() - 2].listing == nullptr && !reopenParent())
            return false;
        Folder& child = m_stack.back();
        Folder& parent = m_stack[m_stack.size() - 2];
        ::closedir(child.listing);
        child.listing = nullptr;
        const QByteArray name = child.name;
        const bool incomplete = child.incomplete;
        m_stack.pop_back();
        if (incomplete) {
            parent.staying.insert(name);
            parent.incomplete = true;
        } else if (::unlinkat(::dirfd(parent.listing), name.constData(), AT_REMOVEDIR) != 0 &&
                   errno != ENOENT) {
            childStays(name.constData(), errno);
        }
        return true;
    }

    void walk()
    {
        while (!m_stack.empty()) {
            Folder& folder = m_stack.back();
            errno = 0;
            const dirent* child = ::readdir(folder.listing);
            if (!child) {
                if (errno != 0) {
                    note(errno, relativePath(nullptr));
                    folder.incomplete = true;
                }
                if (m_stack.size() == 1)
                    return;
                if (!leaveFolder()) {
                    m_aborted = true;
                    return;
                }
                continue;
            }
            const char* name = child->d_name;
            if (isDotOrDotDot(name) ||
                (!folder.staying.isEmpty() && folder.staying.contains(QByteArray(name))))
                continue;
            const int folderFd = ::dirfd(folder.listing);
            struct stat status;
            if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    childStays(name, errno);
                continue;
            }
            if (!S_ISDIR(status.st_mode)) {
                if (::unlinkat(folderFd, name, 0) != 0 && errno != ENOENT)
                    childStays(name, errno);
                continue;
            }
            const int fd = openFolder(folderFd, name, status);
            if (fd < 0) {
                if (errno != ENOENT)
                    childStays(name, errno);
                continue;
            }
            // Another file system mounted inside: it and everything below it stay untouched.
            if (FileSystemBoundary::isOtherFileSystem(fd, status, m_device)) {
                ::close(fd);
                childStays(name, EXDEV);
                continue;
            }
            const QByteArray childName(name);
            if (!push(childName, fd, status))
                childStays(childName.constData(), errno);
        }
    }

    QByteArray* m_failedBelow;
    // The device of the removed item: the walk never enters a folder of another one.
    dev_t m_device = 0;
    std::vector<Folder> m_stack;
    // The shallowest folder of the stack whose listing is open; all deeper ones are open too.
    qsizetype m_firstOpen = 0;
    int m_firstError = 0;
    bool m_aborted = false;
};

} // namespace

namespace TreeRemover {

int remove(int folderFd, const QByteArray& name, QByteArray* failedBelow)
{
    if (failedBelow)
        failedBelow->clear();
    if (name.isEmpty())
        return ENOENT;
    Walk walk(failedBelow);
    return walk.run(folderFd, name);
}

} // namespace TreeRemover
