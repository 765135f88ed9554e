#include "clean/TreeRemover.h"

#include "clean/FileSystemBoundary.h"
#include "entries/FolderIdentity.h"

#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <vector>

namespace {

// One name of a folder's listing, as the listing gave it.
struct Child
{
    quint64 inode;
    // Where the name starts in the walk's name buffer, counted from the first name of its folder's batch.
    quint32 nameOffset;
    // DT_DIR, DT_REG, DT_LNK, ..., or DT_UNKNOWN where the file system does not tell.
    quint8 type;
};
static_assert(sizeof(Child) == 16, "a listed name costs 16 bytes besides the name");

// The open listing of one folder. On Linux it is the folder's descriptor, read with getdents64 into the
// walk's one buffer; elsewhere a directory stream.
class Listing
{
public:
    // Takes the open folder `fd`; false (`fd` closed, errno set) when it cannot be listed.
    bool open(int fd)
    {
#if defined(__linux__)
        m_fd = fd;
        return true;
#else
        m_stream = ::fdopendir(fd);
        if (m_stream)
            return true;
        const int code = errno;
        ::close(fd);
        errno = code;
        return false;
#endif
    }
    bool isOpen() const
    {
#if defined(__linux__)
        return m_fd >= 0;
#else
        return m_stream != nullptr;
#endif
    }
    int fd() const
    {
#if defined(__linux__)
        return m_fd;
#else
        return ::dirfd(m_stream);
#endif
    }
    void close()
    {
#if defined(__linux__)
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
#else
        if (m_stream)
            ::closedir(m_stream);
        m_stream = nullptr;
#endif
    }

    // Reads the next names of the listing and hands each to `take(name, inode, type)`; returns how many
    // it read, 0 at the end of the listing, -1 (errno set) on failure. Nothing of `buffer` is kept
    // between two calls.
    template <typename Take> qsizetype read(std::vector<char>& buffer, Take&& take)
    {
#if defined(__linux__)
        const ssize_t length = ::getdents64(m_fd, buffer.data(), buffer.size());
        if (length <= 0)
            return length;
        qsizetype count = 0;
        for (size_t at = 0; at < size_t(length); ++count) {
            const char* record = buffer.data() + at;
            quint64 inode;
            unsigned short recordLength;
            std::memcpy(&inode, record + offsetof(struct dirent64, d_ino), sizeof inode);
            std::memcpy(&recordLength, record + offsetof(struct dirent64, d_reclen), sizeof recordLength);
            take(record + offsetof(struct dirent64, d_name), inode,
                 quint8(record[offsetof(struct dirent64, d_type)]));
            at += recordLength;
        }
        return count;
#else
        (void)buffer;
        errno = 0;
        const dirent* entry = ::readdir(m_stream);
        if (!entry)
            return errno == 0 ? 0 : -1;
        take(entry->d_name, quint64(entry->d_ino), quint8(entry->d_type));
        return 1;
#endif
    }

private:
#if defined(__linux__)
    int m_fd = -1;
#else
    DIR* m_stream = nullptr;
#endif
};

// What tells an open folder from every other, and whether it belongs to the file system of `device`.
// On Linux one statx tells both (a folder where something is mounted is the root of a mount); elsewhere
// fstat, and FileSystemBoundary for the mount. False (errno set) when the folder cannot be examined.
bool examineFolder(int fd, dev_t device, FolderIdentity& identity, bool& otherFileSystem)
{
#if defined(__linux__) && defined(STATX_ATTR_MOUNT_ROOT)
    struct statx extended;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &extended) == 0 &&
        (extended.stx_mask & STATX_INO) != 0 && (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        const dev_t folderDevice = makedev(extended.stx_dev_major, extended.stx_dev_minor);
        identity = FolderIdentity{quint64(folderDevice), quint64(extended.stx_ino)};
        otherFileSystem = folderDevice != device || (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        return true;
    }
#endif
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return false;
    identity = FolderIdentity{quint64(status.st_dev), quint64(status.st_ino)};
    otherFileSystem = FileSystemBoundary::isOtherFileSystem(fd, status, device);
    return true;
}

// One folder of the walk: what identifies it, its open listing (closed while the folder is closed to keep
// the number of open descriptors bounded) and the batch of its children read from that listing.
//
// The batches of all folders on the stack lie one after another in the walk's child and name buffers,
// the shallowest first: a folder reads a batch only while it is the deepest one, so the batch of the
// deepest folder is always at the end, and a folder's batch ends where the next folder's begins.
struct Folder
{
    FolderIdentity identity;
    Listing listing;
    // Where the folder's own name lies in the name buffer (in its parent's batch); unused for the item.
    size_t nameAt = 0;
    // Its batch: the children from `firstChild` on, their names from `firstName` on.
    size_t firstChild = 0;
    size_t firstName = 0;
    size_t nextChild = 0;
    // The open listing has been read to its end (or has failed).
    bool listingEnded = false;
    // Something below stays, so the folder itself cannot go.
    bool incomplete = false;
    // Children that stay; when the listing is read again after the folder was opened again, they are
    // not tried a second time.
    QSet<QByteArray> staying;
};

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Opens the folder `name` below `parentFd` without following a link; -1 (errno set) on failure.
int openFolder(int parentFd, const char* name)
{
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The size of one read of a listing: as much as glibc's own directory streams read at once.
constexpr size_t listingReadSize = 32 * 1024;

class Walk
{
public:
    Walk(QByteArray* failedBelow, qsizetype namesRead)
        : m_failedBelow(failedBelow), m_namesRead(namesRead), m_readBuffer(listingReadSize)
    {}
    ~Walk()
    {
        for (Folder& folder : m_stack)
            folder.listing.close();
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
        const int fd = openFolder(parentFd, name.constData());
        if (fd < 0)
            return errno;
        // A folder that another file system is mounted on is never emptied, not even as the item itself.
        struct stat parentStatus;
        FolderIdentity identity;
        bool otherFileSystem = false;
        if (::fstat(parentFd, &parentStatus) != 0 ||
            !examineFolder(fd, parentStatus.st_dev, identity, otherFileSystem)) {
            const int code = errno;
            ::close(fd);
            return code;
        }
        if (otherFileSystem) {
            ::close(fd);
            return EXDEV;
        }
        m_device = dev_t(identity.device);
        if (!push(0, fd, identity))
            return errno;
        walk();
        if (m_aborted)
            return m_firstError;
        Folder& entry = m_stack.back();
        entry.listing.close();
        if (!entry.incomplete && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) != 0)
            note(errno, {});
        return m_firstError;
    }

private:
    const char* nameAt(size_t offset) const { return m_names.data() + offset; }
    int deepestFd() const { return m_stack.back().listing.fd(); }

    // Takes the open folder `fd` (identified as `identity`, its name at `nameOffset` of the name buffer)
    // as the deepest one; closes `fd` on failure.
    bool push(size_t nameOffset, int fd, const FolderIdentity& identity)
    {
        Listing listing;
        if (!listing.open(fd))
            return false;
        Folder& folder = m_stack.emplace_back();
        folder.identity = identity;
        folder.listing = listing;
        folder.nameAt = nameOffset;
        folder.firstChild = folder.nextChild = m_children.size();
        folder.firstName = m_names.size();
        // Only the deepest folders stay open: the walk needs the shallower ones again only on its way up.
        if (qsizetype(m_stack.size()) - m_firstOpen > TreeRemover::maxOpenFolders) {
            m_stack[m_firstOpen].listing.close();
            ++m_firstOpen;
        }
        return true;
    }

    // Reads the next batch of the deepest folder's listing, in place of its last one, and orders it by
    // inode. A batch ends after the read that reaches `m_namesRead` names.
    void readBatch()
    {
        Folder& folder = m_stack.back();
        m_children.resize(folder.firstChild);
        m_names.resize(folder.firstName);
        folder.nextChild = folder.firstChild;
        const auto take = [this, &folder](const char* name, quint64 inode, quint8 type) {
            if (isDotOrDotDot(name) ||
                (!folder.staying.isEmpty() && folder.staying.contains(QByteArray(name))))
                return;
            m_children.push_back(Child{inode, quint32(m_names.size() - folder.firstName), type});
            m_names.insert(m_names.end(), name, name + std::strlen(name) + 1);
        };
        while (qsizetype(m_children.size() - folder.firstChild) < m_namesRead) {
            const qsizetype read = folder.listing.read(m_readBuffer, take);
            if (read > 0)
                continue;
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0) {
                note(errno, relativePath(nullptr));
                folder.incomplete = true;
            }
            folder.listingEnded = true;
            break;
        }
        std::sort(m_children.begin() + qsizetype(folder.firstChild), m_children.end(),
                  [](const Child& left, const Child& right) { return left.inode < right.inode; });
    }

    // The path of `child` (or of the deepest folder) relative to the removed item.
    QByteArray relativePath(const char* child) const
    {
        QByteArray path;
        for (size_t index = 1; index < m_stack.size(); ++index) {
            path += nameAt(m_stack[index].nameAt);
            path += '/';
        }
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

    // Removes the child of the deepest folder that the listing gave as `child`.
    void removeChild(const Child& child, size_t nameOffset)
    {
        if (child.type == DT_DIR) {
            enterFolder(nameOffset, true);
        } else if (child.type != DT_UNKNOWN) {
            // A file, a link or another kind of item: unlinking it needs no look at it first.
            unlinkChild(nameOffset, true);
        } else {
            struct stat status;
            if (::fstatat(deepestFd(), nameAt(nameOffset), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    childStays(nameAt(nameOffset), errno);
            } else if (S_ISDIR(status.st_mode)) {
                enterFolder(nameOffset, false);
            } else {
                unlinkChild(nameOffset, false);
            }
        }
    }

    // Unlinks the child `nameOffset` of the deepest folder, which is no folder; when it was listed so
    // and has become a folder since, it is removed as one.
    void unlinkChild(size_t nameOffset, bool asListed)
    {
        const int folderFd = deepestFd();
        const char* name = nameAt(nameOffset);
        if (::unlinkat(folderFd, name, 0) == 0)
            return;
        const int code = errno;
        if (code == ENOENT)
            return;
        // A folder is not unlinked: Linux says EISDIR, other systems EPERM.
        if (asListed && (code == EISDIR || code == EPERM)) {
            struct stat status;
            if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
                enterFolder(nameOffset, false);
                return;
            }
        }
        childStays(name, code);
    }

    // Opens the child `nameOffset` of the deepest folder, a folder, and makes it the deepest one once it
    // is known to lie on the removed item's file system; when it was listed as a folder and is none any
    // more (a file or a link in its place), it is unlinked instead.
    void enterFolder(size_t nameOffset, bool asListed)
    {
        const char* name = nameAt(nameOffset);
        const int fd = openFolder(deepestFd(), name);
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT)
                return;
            if (asListed && (code == ENOTDIR || code == ELOOP)) {
                unlinkChild(nameOffset, false);
                return;
            }
            childStays(name, code);
            return;
        }
        FolderIdentity identity;
        bool otherFileSystem = false;
        if (!examineFolder(fd, m_device, identity, otherFileSystem)) {
            const int code = errno;
            ::close(fd);
            childStays(name, code);
            return;
        }
        // Another file system mounted inside: it and everything below it stay untouched.
        if (otherFileSystem) {
            ::close(fd);
            childStays(name, EXDEV);
            return;
        }
        if (!push(nameOffset, fd, identity))
            childStays(name, errno);
    }

    // Opens the folder above the deepest one again, through the deepest one's "..", and keeps it only
    // when it is still the folder the walk came from.
    bool reopenParent()
    {
        Folder& child = m_stack.back();
        Folder& parent = m_stack[m_stack.size() - 2];
        const int fd = openFolder(child.listing.fd(), "..");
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
        // A listing opened again is read from its beginning: what was removed is gone from it, and what
        // stays is skipped.
        if (!parent.listing.open(fd)) {
            note(errno, relativePath(nullptr));
            return false;
        }
        m_firstOpen = qsizetype(m_stack.size()) - 2;
        return true;
    }

    // The deepest folder has been emptied as far as it goes: close it and remove it from its parent.
    bool leaveFolder()
    {
        if (!m_stack[m_stack.size() - 2].listing.isOpen() && !reopenParent())
            return false;
        Folder& child = m_stack.back();
        child.listing.close();
        const size_t name = child.nameAt;
        const bool incomplete = child.incomplete;
        // Its name lies in its parent's batch, before its own, which is released.
        m_children.resize(child.firstChild);
        m_names.resize(child.firstName);
        m_stack.pop_back();
        Folder& parent = m_stack.back();
        if (incomplete) {
            parent.staying.insert(QByteArray(nameAt(name)));
            parent.incomplete = true;
        } else if (::unlinkat(parent.listing.fd(), nameAt(name), AT_REMOVEDIR) != 0 && errno != ENOENT) {
            childStays(nameAt(name), errno);
        }
        return true;
    }

    void walk()
    {
        while (!m_stack.empty()) {
            Folder& folder = m_stack.back();
            if (folder.nextChild == m_children.size()) {
                if (!folder.listingEnded) {
                    readBatch();
                    continue;
                }
                if (m_stack.size() == 1)
                    return;
                if (!leaveFolder()) {
                    m_aborted = true;
                    return;
                }
                continue;
            }
            const Child child = m_children[folder.nextChild++];
            removeChild(child, folder.firstName + child.nameOffset);
        }
    }

    QByteArray* m_failedBelow;
    const qsizetype m_namesRead;
    // The device of the removed item: the walk never enters a folder of another one.
    dev_t m_device = 0;
    std::vector<Folder> m_stack;
    // The listed children of the folders on the stack and their names (each ended by a NUL), batch
    // after batch.
    std::vector<Child> m_children;
    std::vector<char> m_names;
    // Where a listing is read into.
    std::vector<char> m_readBuffer;
    // The shallowest folder of the stack whose listing is open; all deeper ones are open too.
    qsizetype m_firstOpen = 0;
    int m_firstError = 0;
    bool m_aborted = false;
};

} // namespace

namespace TreeRemover {

int remove(int folderFd, const QByteArray& name, QByteArray* failedBelow, qsizetype namesRead)
{
    if (failedBelow)
        failedBelow->clear();
    if (name.isEmpty())
        return ENOENT;
    Walk walk(failedBelow, std::clamp(namesRead, qsizetype(1), namesPerRead));
    return walk.run(folderFd, name);
}

} // namespace TreeRemover
