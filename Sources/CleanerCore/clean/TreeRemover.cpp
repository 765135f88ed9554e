#include "clean/TreeRemover.h"

#include "clean/FileSystemBoundary.h"
#include "entries/FolderIdentity.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Threads besides the caller's that remove parts of one item at the same time. Unlinking mostly waits
// on the file system (freeing the inode and its blocks, on some disks discarding them), so a few removals
// at once on different folders or different runs of files finish sooner; four at once took most of what
// more threads gained in the delete benchmark (bench/README.md), and keep a clean to a few cores.
constexpr int helperThreads = 3;
// Folders one walk holds open: the walks of one removal, each with a descriptor of its subtree's parent
// (and one for a subtree waiting for a thread), stay within `TreeRemover::maxOpenFolders` together.
constexpr int openPerWalk = (TreeRemover::maxOpenFolders - 2 * helperThreads) / (helperThreads + 1);
static_assert(openPerWalk >= 2, "a walk holds a folder and its child open");
// A batch with at least twice this many files has them unlinked by several threads, in runs of this size.
constexpr size_t filesPerRun = 256;
// Finished subfolder tasks a folder keeps before it takes in what they made.
constexpr size_t reapAfter = 64;
// The size of one read of a listing: as much as glibc's own directory streams read at once.
constexpr size_t listingReadSize = 32 * 1024;

// One name of a folder's listing, as the listing gave it.
struct Child
{
    quint64 inode;
    // Where the name starts in its folder's name buffer.
    quint32 nameOffset;
    // DT_DIR, DT_REG, DT_LNK, ..., or DT_UNKNOWN where the file system does not tell.
    quint8 type;
};
static_assert(sizeof(Child) == 16, "a listed name costs 16 bytes besides the name");

// True for what the listing names as neither a folder nor unknown: it is unlinked without a look at it.
bool isListedAsFile(quint8 type)
{
    return type != DT_DIR && type != DT_UNKNOWN;
}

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

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Opens the folder `name` below `parentFd` without following a link; -1 (errno set) on failure.
int openFolder(int parentFd, const char* name)
{
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

struct Folder;

// A part of a removal handed to the threads: a run of the files of a folder's batch, or a folder below
// with everything in it.
struct Task
{
    enum class Kind { files, subtree };
    enum class State { queued, running, done };
    Kind kind = Kind::files;
    State state = State::queued;
    // Files: the folder (open, and its batch unchanged, until the run is done) and the run of its batch.
    Folder* folder = nullptr;
    size_t begin = 0;
    size_t end = 0;
    // The files of the run that stayed: their index in the batch and the error.
    std::vector<std::pair<size_t, int>> failures;
    // Subtree: its place in the batch of its folder, a descriptor of that folder of its own, its name,
    // its path relative to the removed item, and whether it went.
    size_t child = 0;
    int parentFd = -1;
    QByteArray name;
    QByteArray path;
    bool removed = false;
    // The task broke off (no memory left): something of it may stay.
    bool broken = false;
};

// One folder of a walk: what identifies it, its open listing (closed while the folder is closed to keep
// the number of open descriptors bounded), the batch of its children read from that listing, and the
// parts of it handed to other threads.
struct Folder
{
    FolderIdentity identity;
    Listing listing;
    // Where the folder's own name lies in its parent's names; unused for the first folder of a walk.
    size_t nameAt = 0;
    // The batch, in the order of the inodes; the walk takes `children` up to `walkEnd` itself (folders,
    // and the files when they are not handed to runs), each name ended by a NUL in `names`.
    std::vector<Child> children;
    std::vector<char> names;
    size_t nextChild = 0;
    size_t walkEnd = 0;
    // Files a run could not unlink because they may have become folders: the walk tries them itself.
    std::vector<size_t> retries;
    std::vector<std::unique_ptr<Task>> tasks;
    // The open listing has been read to its end (or has failed).
    bool listingEnded = false;
    // Something below stays, so the folder itself cannot go.
    bool incomplete = false;
    // Children that stay; when the listing is read again after the folder was opened again, they are
    // not tried a second time.
    QSet<QByteArray> staying;

    const char* nameOf(const Child& child) const { return names.data() + child.nameOffset; }
};

// What the walks of one removal share: the device it stays on, the first error, and the threads that
// take the tasks the walks hand out. A walk waits for its own tasks before it leaves the folder they
// belong to, so a task never outlives its folder.
class Removal
{
public:
    Removal(dev_t device, qsizetype namesRead, QByteArray* failedBelow)
        : device(device), namesRead(namesRead), m_failedBelow(failedBelow)
    {}
    ~Removal()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    Removal(const Removal&) = delete;
    Removal& operator=(const Removal&) = delete;

    // The device of the removed item: no walk enters a folder of another one.
    const dev_t device;
    const qsizetype namesRead;

    // Keeps the first error, except that a mount met later is named instead of an ordinary failure.
    void note(int code, const QByteArray& where)
    {
        std::lock_guard lock(m_mutex);
        if (m_firstError != 0 && (m_firstError == EXDEV || code != EXDEV))
            return;
        m_firstError = code;
        if (m_failedBelow)
            *m_failedBelow = where;
    }
    int firstError()
    {
        std::lock_guard lock(m_mutex);
        return m_firstError;
    }

    // The tree changed under a walk: every walk stops, nothing more is touched.
    void stop() { m_stopped.store(true, std::memory_order_relaxed); }
    bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }

    // Whether there are threads to take runs of files.
    bool hasHelpers()
    {
        std::lock_guard lock(m_mutex);
        startLocked();
        return !m_threads.empty();
    }
    // Whether a thread is free to take a task at once.
    bool someoneFree()
    {
        std::lock_guard lock(m_mutex);
        startLocked();
        return freeLocked();
    }
    // Hands `task` to the threads when one of them is free to take it at once; false when none is.
    bool offer(Task* task)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!freeLocked())
                return false;
            m_queue.push_back(task);
        }
        m_wake.notify_one();
        return true;
    }
    // Hands `task` to the threads, to be taken when one is free.
    void queue(Task* task)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(task);
        }
        m_wake.notify_one();
    }
    // Takes `task` back when no thread has begun it: the caller then does it itself.
    bool takeBack(Task* task)
    {
        std::lock_guard lock(m_mutex);
        if (task->state != Task::State::queued)
            return false;
        m_queue.erase(std::find(m_queue.begin(), m_queue.end(), task));
        task->state = Task::State::running;
        return true;
    }
    // A task taken back has been done.
    void finished(Task* task)
    {
        std::lock_guard lock(m_mutex);
        task->state = Task::State::done;
    }
    bool isDone(Task* task)
    {
        std::lock_guard lock(m_mutex);
        return task->state == Task::State::done;
    }
    void wait(Task* task)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [task] { return task->state == Task::State::done; });
    }

private:
    bool freeLocked() const { return qsizetype(m_threads.size()) - m_busy - qsizetype(m_queue.size()) > 0; }
    void startLocked()
    {
        if (m_started)
            return;
        m_started = true;
        const int cores = int(std::thread::hardware_concurrency());
        const int count = cores <= 0 ? helperThreads : std::min(helperThreads, cores - 1);
        for (int index = 0; index < count; ++index) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break; // Fewer threads, or none: the walks do the rest themselves.
            }
        }
    }

    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Task*> m_queue;
    std::vector<std::thread> m_threads;
    qsizetype m_busy = 0;
    bool m_started = false;
    bool m_stopping = false;
    std::atomic<bool> m_stopped{false};
    int m_firstError = 0;
    QByteArray* m_failedBelow;
};

class Walk
{
public:
    // A walk of `removal` below the path `prefix` (relative to the removed item).
    Walk(Removal& removal, QByteArray prefix)
        : m_removal(removal), m_prefix(std::move(prefix)), m_readBuffer(listingReadSize)
    {}
    ~Walk()
    {
        abandon();
        for (Folder& folder : m_stack)
            folder.listing.close();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Removes everything in the open folder `fd` (identified as `identity`), the first folder of the
    // walk; true when it is empty then and may go.
    bool emptyItem(int fd, const FolderIdentity& identity)
    {
        if (!push(0, fd, identity)) {
            m_removal.note(errno, m_prefix);
            return false;
        }
        walk();
        if (m_removal.stopped())
            return false;
        Folder& item = m_stack.back();
        item.listing.close();
        return !item.incomplete;
    }

    // Removes the folder `name` of the folder `parentFd` with everything in it (or, when it is no folder
    // any more, unlinks it); true when it went.
    bool removeSubtree(int parentFd, const QByteArray& name)
    {
        const int fd = openFolder(parentFd, name.constData());
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT)
                return true;
            if ((code == ENOTDIR || code == ELOOP) &&
                (::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT))
                return true;
            m_removal.note(code == ENOTDIR || code == ELOOP ? errno : code, m_prefix);
            return false;
        }
        FolderIdentity identity;
        bool otherFileSystem = false;
        if (!examineFolder(fd, m_removal.device, identity, otherFileSystem) || otherFileSystem) {
            const int code = otherFileSystem ? EXDEV : errno;
            ::close(fd);
            m_removal.note(code, m_prefix);
            return false;
        }
        if (!emptyItem(fd, identity))
            return false;
        if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
            m_removal.note(errno, m_prefix);
            return false;
        }
        return true;
    }

    // Unlinks the run of files of `task`.
    static void unlinkRun(Task& task)
    {
        const Folder& folder = *task.folder;
        const int fd = folder.listing.fd();
        for (size_t index = task.begin; index < task.end; ++index) {
            if (::unlinkat(fd, folder.nameOf(folder.children[index]), 0) != 0 && errno != ENOENT)
                task.failures.emplace_back(index, errno);
        }
    }

private:
    // The name of the folder at `index` of the stack (not the first).
    const char* folderName(size_t index) const
    {
        return m_stack[index - 1].names.data() + m_stack[index].nameAt;
    }

    int deepestFd() const { return m_stack.back().listing.fd(); }

    // The path of `child` of the deepest folder (or of the deepest folder) relative to the removed item.
    QByteArray relativePath(const char* child) const
    {
        QByteArray path = m_prefix;
        const auto append = [&path](const char* name) {
            if (!path.isEmpty())
                path += '/';
            path += name;
        };
        for (size_t index = 1; index < m_stack.size(); ++index)
            append(folderName(index));
        if (child)
            append(child);
        return path;
    }

    // Takes the open folder `fd` (identified as `identity`, its name at `nameAt` of the deepest folder's
    // names) as the deepest one; closes `fd` on failure.
    bool push(size_t nameAt, int fd, const FolderIdentity& identity)
    {
        Listing listing;
        if (!listing.open(fd))
            return false;
        Folder& folder = m_stack.emplace_back();
        folder.identity = identity;
        folder.listing = listing;
        folder.nameAt = nameAt;
        // Only the deepest folders stay open: the walk needs the shallower ones again only on its way up.
        if (qsizetype(m_stack.size()) - m_firstOpen > openPerWalk) {
            Folder& shallow = m_stack[size_t(m_firstOpen)];
            finishRuns(shallow);
            shallow.listing.close();
            ++m_firstOpen;
        }
        return true;
    }

    // Reads the next batch of the deepest folder's listing, in place of its last one, and orders it by
    // inode. A batch ends after the read that reaches `namesRead` names. When it holds many files, they
    // are handed to runs, and the walk takes only the rest.
    void readBatch()
    {
        Folder& folder = m_stack.back();
        folder.children.clear();
        folder.names.clear();
        folder.nextChild = 0;
        const auto take = [&folder](const char* name, quint64 inode, quint8 type) {
            if (isDotOrDotDot(name) ||
                (!folder.staying.isEmpty() && folder.staying.contains(QByteArray(name))))
                return;
            folder.children.push_back(Child{inode, quint32(folder.names.size()), type});
            folder.names.insert(folder.names.end(), name, name + std::strlen(name) + 1);
        };
        while (qsizetype(folder.children.size()) < m_removal.namesRead) {
            const qsizetype read = folder.listing.read(m_readBuffer, take);
            if (read > 0 || (read < 0 && errno == EINTR))
                continue;
            if (read < 0) {
                m_removal.note(errno, relativePath(nullptr));
                folder.incomplete = true;
            }
            folder.listingEnded = true;
            break;
        }
        const size_t files =
            size_t(std::count_if(folder.children.begin(), folder.children.end(),
                                 [](const Child& child) { return isListedAsFile(child.type); }));
        const bool runs = files >= 2 * filesPerRun && m_removal.hasHelpers();
        // With runs, the walk's own children (folders, and names of unknown kind) come first. Sorted in
        // place: a copy of a large batch would cost as much again.
        std::sort(folder.children.begin(), folder.children.end(),
                  [runs](const Child& left, const Child& right) {
                      if (runs && isListedAsFile(left.type) != isListedAsFile(right.type))
                          return isListedAsFile(right.type);
                      return left.inode < right.inode;
                  });
        folder.walkEnd = runs ? folder.children.size() - files : folder.children.size();
        for (size_t begin = folder.walkEnd; begin < folder.children.size(); begin += filesPerRun) {
            auto task = std::make_unique<Task>();
            task->folder = &folder;
            task->begin = begin;
            task->end = std::min(folder.children.size(), begin + filesPerRun);
            m_removal.queue(task.get());
            folder.tasks.push_back(std::move(task));
        }
    }

    // A child of the deepest folder stays.
    void childStays(const char* child, int code)
    {
        m_removal.note(code, relativePath(child));
        Folder& folder = m_stack.back();
        folder.staying.insert(QByteArray(child));
        folder.incomplete = true;
    }

    // Removes the child `index` of the deepest folder's batch as the listing gave it.
    void removeChild(size_t index)
    {
        const Child& child = m_stack.back().children[index];
        if (child.type == DT_DIR) {
            if (!handOff(index))
                enterFolder(index, true);
        } else if (child.type != DT_UNKNOWN) {
            // A file, a link or another kind of item: unlinking it needs no look at it first.
            unlinkChild(index, true);
        } else {
            const char* name = m_stack.back().nameOf(child);
            struct stat status;
            if (::fstatat(deepestFd(), name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    childStays(name, errno);
            } else if (S_ISDIR(status.st_mode)) {
                enterFolder(index, false);
            } else {
                unlinkChild(index, false);
            }
        }
    }

    // Hands the folder `index` of the deepest folder's batch to a thread that is free; false when none
    // is.
    bool handOff(size_t index)
    {
        if (!m_removal.someoneFree())
            return false;
        Folder& folder = m_stack.back();
        // A folder of many subfolders keeps only the tasks still under way.
        if (folder.tasks.size() >= reapAfter) {
            std::erase_if(folder.tasks, [this, &folder](const std::unique_ptr<Task>& task) {
                if (task->kind != Task::Kind::subtree || !m_removal.isDone(task.get()))
                    return false;
                takeIn(folder, *task);
                return true;
            });
        }
        const int parentFd = ::fcntl(deepestFd(), F_DUPFD_CLOEXEC, 0);
        if (parentFd < 0)
            return false;
        auto task = std::make_unique<Task>();
        task->kind = Task::Kind::subtree;
        task->child = index;
        task->parentFd = parentFd;
        task->name = QByteArray(folder.nameOf(folder.children[index]));
        task->path = relativePath(task->name.constData());
        if (!m_removal.offer(task.get())) {
            ::close(parentFd);
            return false;
        }
        folder.tasks.push_back(std::move(task));
        return true;
    }

    // Unlinks the child `index` of the deepest folder's batch, which is no folder; when it was listed so
    // and has become a folder since, it is removed as one.
    void unlinkChild(size_t index, bool asListed)
    {
        const int folderFd = deepestFd();
        const char* name = m_stack.back().nameOf(m_stack.back().children[index]);
        if (::unlinkat(folderFd, name, 0) == 0)
            return;
        const int code = errno;
        if (code == ENOENT)
            return;
        // A folder is not unlinked: Linux says EISDIR, other systems EPERM.
        if (asListed && (code == EISDIR || code == EPERM)) {
            struct stat status;
            if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
                enterFolder(index, false);
                return;
            }
        }
        childStays(name, code);
    }

    // Opens the child `index` of the deepest folder's batch, a folder, and makes it the deepest one once
    // it is known to lie on the removed item's file system; when it was listed as a folder and is none
    // any more (a file or a link in its place), it is unlinked instead.
    void enterFolder(size_t index, bool asListed)
    {
        const Child& child = m_stack.back().children[index];
        const char* name = m_stack.back().nameOf(child);
        const int fd = openFolder(deepestFd(), name);
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT)
                return;
            if (asListed && (code == ENOTDIR || code == ELOOP)) {
                unlinkChild(index, false);
                return;
            }
            childStays(name, code);
            return;
        }
        FolderIdentity identity;
        bool otherFileSystem = false;
        if (!examineFolder(fd, m_removal.device, identity, otherFileSystem)) {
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
        if (!push(child.nameOffset, fd, identity))
            childStays(name, errno);
    }

    // Makes sure no run of files of `folder` is under way any more: the runs no thread has begun are done
    // here.
    void finishRuns(Folder& folder)
    {
        for (const std::unique_ptr<Task>& task : folder.tasks) {
            if (task->kind != Task::Kind::files)
                continue;
            if (m_removal.takeBack(task.get())) {
                unlinkRun(*task);
                m_removal.finished(task.get());
            } else {
                m_removal.wait(task.get());
            }
        }
    }

    // Settles the tasks of the deepest folder: a folder no thread has begun is taken back and entered
    // (false: the walk goes on below it), the rest is waited for and what stayed is taken in.
    bool settleTasks()
    {
        Folder& folder = m_stack.back();
        finishRuns(folder);
        for (auto task = folder.tasks.begin(); task != folder.tasks.end(); ++task) {
            if ((*task)->kind == Task::Kind::subtree && m_removal.takeBack(task->get())) {
                ::close((*task)->parentFd);
                const size_t index = (*task)->child;
                folder.tasks.erase(task);
                enterFolder(index, true);
                return false;
            }
        }
        for (const std::unique_ptr<Task>& task : folder.tasks) {
            m_removal.wait(task.get());
            if (task->kind == Task::Kind::subtree) {
                takeIn(folder, *task);
                continue;
            }
            if (task->broken) {
                m_removal.note(ENOMEM, relativePath(nullptr));
                folder.incomplete = true;
            }
            for (const auto& [index, code] : task->failures) {
                if (code == EISDIR || code == EPERM)
                    folder.retries.push_back(index);
                else
                    childStays(folder.nameOf(folder.children[index]), code);
            }
        }
        folder.tasks.clear();
        return true;
    }

    // What a thread made of the subtree `task` of `folder`.
    static void takeIn(Folder& folder, const Task& task)
    {
        if (!task.removed) {
            folder.staying.insert(task.name);
            folder.incomplete = true;
        }
    }

    // The walk stops: no task of its folders is left under way, none is begun any more.
    void abandon()
    {
        for (Folder& folder : m_stack) {
            for (const std::unique_ptr<Task>& task : folder.tasks) {
                if (m_removal.takeBack(task.get())) {
                    if (task->kind == Task::Kind::subtree)
                        ::close(task->parentFd);
                } else {
                    m_removal.wait(task.get());
                }
            }
            folder.tasks.clear();
        }
    }

    // Opens the folder above the deepest one again, through the deepest one's "..", and keeps it only
    // when it is still the folder the walk came from.
    bool reopenParent()
    {
        Folder& child = m_stack.back();
        Folder& parent = m_stack[m_stack.size() - 2];
        const int fd = openFolder(child.listing.fd(), "..");
        if (fd < 0) {
            m_removal.note(errno, relativePath(nullptr));
            return false;
        }
        if (FolderIdentity::ofOpenFolder(fd) != parent.identity) {
            ::close(fd);
            // The tree was moved while it was being removed: nothing more is touched.
            m_removal.note(ESTALE, relativePath(nullptr));
            return false;
        }
        // A listing opened again is read from its beginning: what was removed is gone from it, and what
        // stays is skipped.
        if (!parent.listing.open(fd)) {
            m_removal.note(errno, relativePath(nullptr));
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
        const size_t nameAt = child.nameAt;
        const bool incomplete = child.incomplete;
        m_stack.pop_back();
        Folder& parent = m_stack.back();
        const char* name = parent.names.data() + nameAt;
        if (incomplete) {
            parent.staying.insert(QByteArray(name));
            parent.incomplete = true;
        } else if (::unlinkat(parent.listing.fd(), name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
            childStays(name, errno);
        }
        return true;
    }

    void walk()
    {
        while (!m_stack.empty()) {
            if (m_removal.stopped()) {
                abandon();
                return;
            }
            Folder& folder = m_stack.back();
            if (folder.nextChild < folder.walkEnd) {
                removeChild(folder.nextChild++);
            } else if (!folder.tasks.empty()) {
                settleTasks();
            } else if (!folder.retries.empty()) {
                const size_t index = folder.retries.back();
                folder.retries.pop_back();
                unlinkChild(index, true);
            } else if (!folder.listingEnded) {
                readBatch();
            } else if (m_stack.size() == 1) {
                return;
            } else if (!leaveFolder()) {
                m_removal.stop();
                abandon();
                return;
            }
        }
    }

    Removal& m_removal;
    const QByteArray m_prefix;
    // A deque keeps every folder where it is while the stack grows and shrinks: runs of files refer to
    // their folder from other threads.
    std::deque<Folder> m_stack;
    // Where a listing is read into.
    std::vector<char> m_readBuffer;
    // The shallowest folder of the stack whose listing is open; all deeper ones are open too.
    qsizetype m_firstOpen = 0;
};

void Removal::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        Task* task = m_queue.front();
        m_queue.pop_front();
        task->state = Task::State::running;
        ++m_busy;
        lock.unlock();
        // Once the removal stops, nothing more is touched.
        try {
            if (stopped())
                task->broken = true;
            else if (task->kind == Task::Kind::files)
                Walk::unlinkRun(*task);
            else
                task->removed = Walk(*this, task->path).removeSubtree(task->parentFd, task->name);
        } catch (const std::bad_alloc&) {
            task->broken = true;
            note(ENOMEM, task->path);
        }
        if (task->kind == Task::Kind::subtree)
            ::close(task->parentFd);
        lock.lock();
        task->state = Task::State::done;
        --m_busy;
        m_done.notify_all();
    }
}

} // namespace

namespace TreeRemover {

int remove(int folderFd, const QByteArray& name, QByteArray* failedBelow, qsizetype namesRead)
{
    if (failedBelow)
        failedBelow->clear();
    if (name.isEmpty())
        return ENOENT;
    struct stat status;
    if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(folderFd, name.constData(), 0) == 0 ? 0 : errno;
    const int fd = openFolder(folderFd, name.constData());
    if (fd < 0)
        return errno;
    // A folder that another file system is mounted on is never emptied, not even as the item itself.
    struct stat parentStatus;
    FolderIdentity identity;
    bool otherFileSystem = false;
    if (::fstat(folderFd, &parentStatus) != 0 ||
        !examineFolder(fd, parentStatus.st_dev, identity, otherFileSystem)) {
        const int code = errno;
        ::close(fd);
        return code;
    }
    if (otherFileSystem) {
        ::close(fd);
        return EXDEV;
    }
    Removal removal(dev_t(identity.device), std::clamp(namesRead, qsizetype(1), namesPerRead), failedBelow);
    Walk walk(removal, {});
    if (walk.emptyItem(fd, identity) && ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) != 0)
        removal.note(errno, {});
    return removal.firstError();
}

} // namespace TreeRemover
