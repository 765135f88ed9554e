#include "sizing/DirectorySizer.h"
#include "text/SaturatingMath.h"

#include "sizing/Cancellation.h"
#include "sizing/ParallelMap.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DirectorySizer {

namespace {

constexpr int maximumExpansionPasses = 4;
constexpr int shardsPerCore = 4;
constexpr qint64 blockSize = 512;

// One unit of parallel work: a directory below (or equal to) the root with index `root`.
struct Shard
{
    qsizetype root = 0;
    QByteArray path;
};

// Bytes and newest modification (whole seconds) of a walked part of a tree.
struct Totals
{
    qint64 bytes = 0;
    qint64 newest = 0;
};

// Allocated bytes of one examined item; files shared through hard links count nothing when only
// exclusively owned space is measured.
qint64 allocatedBytes(const struct stat& status, bool exclusiveOnly)
{
    if (exclusiveOnly && S_ISREG(status.st_mode) && status.st_nlink >= 2)
        return 0;
    const qint64 blocks = qint64(status.st_blocks);
    if (blocks <= 0)
        return 0;
    qint64 bytes = 0;
    if (qMulOverflow(blocks, blockSize, &bytes))
        return std::numeric_limits<qint64>::max();
    return bytes;
}

void take(Totals& totals, const struct stat& status, bool exclusiveOnly)
{
    totals.bytes = saturatingAdd(totals.bytes, allocatedBytes(status, exclusiveOnly));
    totals.newest = std::max(totals.newest, qint64(status.st_mtime));
}

void merge(Totals& into, const Totals& from)
{
    into.bytes = saturatingAdd(into.bytes, from.bytes);
    into.newest = std::max(into.newest, from.newest);
}

DirectoryStats finished(const Totals& totals)
{
    DirectoryStats result;
    result.bytes = totals.bytes;
    if (totals.newest >= 1)
        result.newestModification = QDateTime::fromSecsSinceEpoch(totals.newest, QTimeZone::utc());
    return result;
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

QByteArray childPath(const QByteArray& parent, const char* name)
{
    QByteArray path = parent;
    if (!path.endsWith('/'))
        path += '/';
    path += name;
    return path;
}

// Lists every shard once: subdirectories become new shards, regular files are counted at once.
// Returns false (and leaves `shards` alone) when no shard could be listed.
bool expand(QList<Shard>& shards, QList<Totals>& totals, bool exclusiveOnly)
{
    QList<Shard> output;
    bool anyListed = false;
    for (const Shard& shard : std::as_const(shards)) {
        DIR* directory = ::opendir(shard.path.constData());
        if (!directory) {
            output.append(shard);
            continue;
        }
        anyListed = true;
        const int directoryFd = ::dirfd(directory);
        while (const dirent* entry = ::readdir(directory)) {
            const char* name = entry->d_name;
            if (isDotOrDotDot(name))
                continue;
            struct stat status;
            if (::fstatat(directoryFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(status.st_mode))
                output.append(Shard{shard.root, childPath(shard.path, name)});
            else if (S_ISREG(status.st_mode))
                take(totals[shard.root], status, exclusiveOnly);
        }
        ::closedir(directory);
    }
    if (!anyListed)
        return false;
    shards = std::move(output);
    return true;
}

// Walks one shard through descriptors (openat/fstatat on the folder being read), so a tree of any depth
// is counted whatever the length of its paths, without following links or changing directory; names
// stay bytes. The walk keeps its own stack of folders instead of recursing and holds at most
// `maxOpenFolders` of them open: a folder closed on the way down is opened again through its child's
// ".." on the way up, and only while it is still the same folder. Stops at the next entry once the job
// is cancelled and returns what was counted until then.
class ShardWalk
{
public:
    ShardWalk(bool exclusiveOnly, const Cancellation::Flag& cancellation)
        : m_exclusiveOnly(exclusiveOnly), m_cancellation(cancellation)
    {}
    ~ShardWalk()
    {
        for (const Folder& folder : m_stack) {
            if (folder.fd >= 0)
                ::close(folder.fd);
        }
    }
    ShardWalk(const ShardWalk&) = delete;
    ShardWalk& operator=(const ShardWalk&) = delete;

    Totals run(const QByteArray& path)
    {
        if (!enter(::open(path.constData(), openFlags)))
            return m_totals;
        while (!m_stack.empty()) {
            if (Cancellation::isCancelled(m_cancellation))
                break;
            Folder& folder = m_stack.back();
            if (folder.next < folder.subfolders.size()) {
                const char* name = folder.subfolders.constData() + folder.next;
                folder.next += qsizetype(std::strlen(name)) + 1;
                // A subfolder that is gone, or was swapped for a link, is not opened and counts nothing.
                if (!enter(::openat(folder.fd, name, openFlags)))
                    break;
                continue;
            }
            if (!leave())
                break;
        }
        return m_totals;
    }

private:
    static constexpr int openFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // Folders one walk holds open at once; many walks run side by side.
    static constexpr qsizetype maxOpenFolders = 16;

    // A folder with subfolders still to walk: its descriptor (-1 while closed), what identifies it
    // while closed, and the names of its subfolders (each ended by a zero byte) from `next` on.
    struct Folder
    {
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray subfolders;
        qsizetype next = 0;
    };

    // Reads the whole listing of the just opened folder `fd` (taken over; -1 when opening failed):
    // regular files are counted, subfolders noted for later. False only when the walk must stop (it
    // was cancelled).
    bool enter(int fd)
    {
        if (fd < 0)
            return true;
        DIR* listing = ::fdopendir(fd);
        if (!listing) {
            ::close(fd);
            return true;
        }
        const int listingFd = ::dirfd(listing);
        QByteArray subfolders;
        bool cancelled = false;
        while (const dirent* entry = ::readdir(listing)) {
            if (Cancellation::isCancelled(m_cancellation)) {
                cancelled = true;
                break;
            }
            const char* name = entry->d_name;
            if (isDotOrDotDot(name))
                continue;
            if (entry->d_type == DT_DIR) {
                subfolders.append(name, qsizetype(std::strlen(name)) + 1);
                continue;
            }
            if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
                continue;
            struct stat status;
            if (::fstatat(listingFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISREG(status.st_mode))
                take(m_totals, status, m_exclusiveOnly);
            else if (S_ISDIR(status.st_mode))
                subfolders.append(name, qsizetype(std::strlen(name)) + 1);
        }
        // A folder without subfolders is done with its listing; the others keep a descriptor of their
        // own to open their subfolders through.
        const int kept = cancelled || subfolders.isEmpty() ? -1 : ::fcntl(listingFd, F_DUPFD_CLOEXEC, 0);
        ::closedir(listing);
        if (cancelled)
            return false;
        if (kept < 0)
            return true;
        Folder& folder = m_stack.emplace_back();
        folder.fd = kept;
        folder.subfolders = std::move(subfolders);
        // Only the deepest folders stay open: the walk needs the shallower ones again only on its way up.
        if (qsizetype(m_stack.size()) - m_firstOpen > maxOpenFolders) {
            Folder& shallowest = m_stack[size_t(m_firstOpen)];
            struct stat status;
            if (::fstat(shallowest.fd, &status) == 0) {
                shallowest.device = status.st_dev;
                shallowest.inode = status.st_ino;
            }
            ::close(shallowest.fd);
            shallowest.fd = -1;
            ++m_firstOpen;
        }
        return true;
    }

    // The deepest folder is walked: close it, opening its parent again first when that was closed.
    // False when the parent cannot be reached again (the tree was moved meanwhile).
    bool leave()
    {
        if (m_stack.size() >= 2 && m_stack[m_stack.size() - 2].fd < 0) {
            Folder& parent = m_stack[m_stack.size() - 2];
            const int fd = ::openat(m_stack.back().fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat status;
            if (fd < 0)
                return false;
            if (::fstat(fd, &status) != 0 || status.st_dev != parent.device ||
                status.st_ino != parent.inode) {
                ::close(fd);
                return false;
            }
            parent.fd = fd;
            m_firstOpen = qsizetype(m_stack.size()) - 2;
        }
        ::close(m_stack.back().fd);
        m_stack.pop_back();
        return true;
    }

    const bool m_exclusiveOnly;
    const Cancellation::Flag& m_cancellation;
    Totals m_totals;
    std::vector<Folder> m_stack;
    // The shallowest folder of the stack that is open; all deeper ones are open too.
    qsizetype m_firstOpen = 0;
};

Totals walk(const QByteArray& path, bool exclusiveOnly, const Cancellation::Flag& cancellation)
{
    return ShardWalk(exclusiveOnly, cancellation).run(path);
}

qsizetype shardTarget()
{
    return qsizetype(shardsPerCore) * qsizetype(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

QList<DirectoryStats> stats(const QStringList& roots, bool exclusiveOnly,
                            const std::function<void(qsizetype root, const DirectoryStats&)>& onRootComplete)
{
    const Cancellation::Flag cancellation = Cancellation::current();
    QList<Totals> totals(roots.size());
    QList<Shard> shards;

    for (qsizetype index = 0; index < roots.size(); ++index) {
        const QByteArray path = QFile::encodeName(roots.at(index));
        struct stat status;
        if (path.isEmpty() || ::stat(path.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            char* resolved = ::realpath(path.constData(), nullptr);
            shards.append(Shard{index, resolved ? QByteArray(resolved) : path});
            ::free(resolved);
        } else {
            take(totals[index], status, exclusiveOnly);
        }
    }

    const qsizetype target = shardTarget();
    for (int pass = 0; pass < maximumExpansionPasses && shards.size() < target; ++pass) {
        if (!expand(shards, totals, exclusiveOnly))
            break;
    }

    QList<qsizetype> pending(roots.size(), 0);
    for (const Shard& shard : std::as_const(shards))
        ++pending[shard.root];

    std::function<void(qsizetype, const Totals&)> onShard;
    if (onRootComplete) {
        for (qsizetype index = 0; index < roots.size(); ++index) {
            if (pending.at(index) == 0)
                onRootComplete(index, finished(totals.at(index)));
        }
        onShard = [&](qsizetype shardIndex, const Totals& result) {
            const qsizetype root = shards.at(shardIndex).root;
            merge(totals[root], result);
            if (--pending[root] == 0)
                onRootComplete(root, finished(totals.at(root)));
        };
    }

    const QList<Totals> walked = ParallelMap::run(
        shards, onShard, [&](const Shard& shard) { return walk(shard.path, exclusiveOnly, cancellation); });

    if (!onRootComplete) {
        for (qsizetype index = 0; index < shards.size(); ++index)
            merge(totals[shards.at(index).root], walked.at(index));
    }

    QList<DirectoryStats> result;
    result.reserve(roots.size());
    for (const Totals& rootTotals : std::as_const(totals))
        result.append(finished(rootTotals));
    return result;
}

QList<qint64> sizes(const QStringList& roots, bool exclusiveOnly)
{
    QList<qint64> result;
    result.reserve(roots.size());
    for (const DirectoryStats& rootStats : stats(roots, exclusiveOnly))
        result.append(rootStats.bytes);
    return result;
}

qint64 size(const QString& root, bool exclusiveOnly)
{
    return sizes(QStringList{root}, exclusiveOnly).value(0);
}

} // namespace DirectorySizer
