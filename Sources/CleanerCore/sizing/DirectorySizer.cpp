#include "sizing/DirectorySizer.h"
#include "text/SaturatingMath.h"

#include "sizing/Cancellation.h"
#include "sizing/FolderEntries.h"
#include "sizing/ParallelMap.h"
#include "sizing/SizerThreads.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DirectorySizer {

namespace {

constexpr int maximumExpansionPasses = 4;
constexpr int shardsPerCore = 4;
constexpr qint64 blockSize = 512;

// What identifies a folder while it is not open.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& status)
{
    return Identity{status.st_dev, status.st_ino};
}

bool hasIdentity(int fd, const Identity& identity)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && identityOf(status) == identity;
}

// A root that is a folder: its path with links resolved and the folder `stat` found there.
struct RootFolder
{
    QByteArray path;
    Identity identity;
};

// One unit of parallel work: a folder below (or equal to) the root with index `root`, reached from the
// root through the folders named in `relative` (names as bytes, joined by '/', empty for the root
// itself), and the folder the splitting found there.
struct Shard
{
    qsizetype root = 0;
    QByteArray relative;
    Identity identity;
};

// The shard path of the folder `name` inside the folder at shard path `relative`.
QByteArray inside(const QByteArray& relative, const QByteArray& name)
{
    return relative.isEmpty() ? name : relative + '/' + name;
}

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

// Every folder below a root is opened relative to its parent's descriptor and never through a link.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens shards one after another, each from its root down through its folders (never through a link),
// and checks that it is still the folder the splitting found. Keeps the folders leading to the last
// shard open (at most one per level split), so the next shard below the same folders costs one
// `openat`.
class ShardOpener
{
public:
    explicit ShardOpener(const QList<RootFolder>& roots) : m_roots(roots) {}
    ~ShardOpener() { closeFrom(0); }
    ShardOpener(const ShardOpener&) = delete;
    ShardOpener& operator=(const ShardOpener&) = delete;

    // A new descriptor of the shard's folder, which the caller owns, or -1 when the folder cannot be
    // reached through folders or is no longer the one the splitting found (it was moved, removed or
    // swapped for a link meanwhile).
    int open(const Shard& shard)
    {
        if (shard.root != m_root) {
            closeFrom(0);
            m_root = shard.root;
        }
        if (m_chain.empty()) {
            const RootFolder& root = m_roots.at(shard.root);
            const int fd = ::open(root.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return -1;
            if (!hasIdentity(fd, root.identity)) {
                ::close(fd);
                return -1;
            }
            m_chain.push_back(Step{QByteArray(), fd});
        }
        int fd = -1;
        if (shard.relative.isEmpty()) {
            fd = ::openat(m_chain.front().fd, ".", folderFlags);
        } else {
            const QList<QByteArray> names = shard.relative.split('/');
            // The open folders above the shard that lie on its way stay; the others are closed.
            size_t kept = 1;
            while (kept < m_chain.size() && qsizetype(kept) < names.size() &&
                   m_chain[kept].name == names.at(qsizetype(kept) - 1))
                ++kept;
            closeFrom(kept);
            for (qsizetype level = qsizetype(kept) - 1; level + 1 < names.size(); ++level) {
                const int next = ::openat(m_chain.back().fd, names.at(level).constData(), folderFlags);
                if (next < 0)
                    return -1;
                m_chain.push_back(Step{names.at(level), next});
            }
            fd = ::openat(m_chain.back().fd, names.constLast().constData(), folderFlags);
        }
        if (fd >= 0 && !hasIdentity(fd, shard.identity)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    struct Step
    {
        QByteArray name;
        int fd = -1;
    };

    void closeFrom(size_t level)
    {
        while (m_chain.size() > level) {
            ::close(m_chain.back().fd);
            m_chain.pop_back();
        }
    }

    const QList<RootFolder>& m_roots;
    qsizetype m_root = -1;
    // The root, then the folders below it on the way to the last shard.
    std::vector<Step> m_chain;
};

// Lists every shard once: subfolders become new shards, regular files are counted at once. A shard that
// cannot be opened and listed goes unchanged into the output (its walk counts what it can reach).
// Returns false (and leaves `shards` alone) when no shard could be listed.
bool expand(QList<Shard>& shards, const QList<RootFolder>& roots, QList<Totals>& totals, bool exclusiveOnly)
{
    ShardOpener opener(roots);
    FolderEntries entries;
    QList<Shard> output;
    bool anyListed = false;
    for (const Shard& shard : std::as_const(shards)) {
        const int fd = opener.open(shard);
        if (fd < 0) {
            output.append(shard);
            continue;
        }
        anyListed = true;
        entries.read(fd, [&](const char* name, unsigned char) {
            struct stat status;
            if (::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                return true;
            if (S_ISDIR(status.st_mode)) {
                output.append(Shard{shard.root, inside(shard.relative, name), identityOf(status)});
            } else if (S_ISREG(status.st_mode)) {
                take(totals[shard.root], status, exclusiveOnly);
            }
            return true;
        });
        ::close(fd);
    }
    if (!anyListed)
        return false;
    shards = std::move(output);
    return true;
}

// The shards of one call and what their walks counted. Walks append shards (parts of their own that
// they hand to idle threads) while others run, so both lists are read and grown under the lock.
class Job
{
public:
    Job(const QList<RootFolder>& roots, bool exclusiveOnly, Cancellation::Flag cancellation)
        : roots(roots), exclusiveOnly(exclusiveOnly), cancellation(std::move(cancellation))
    {}

    const QList<RootFolder>& roots;
    const bool exclusiveOnly;
    const Cancellation::Flag cancellation;

    void setShards(const QList<Shard>& shards)
    {
        m_shards.assign(shards.begin(), shards.end());
        m_results.assign(m_shards.size(), Totals{});
    }
    void setBatch(SizerThreads::Batch* batch) { m_batch = batch; }
    qsizetype size()
    {
        std::lock_guard guard(m_lock);
        return qsizetype(m_shards.size());
    }
    Shard shard(qsizetype index)
    {
        std::lock_guard guard(m_lock);
        return m_shards[size_t(index)];
    }
    Totals result(qsizetype index)
    {
        std::lock_guard guard(m_lock);
        return m_results[size_t(index)];
    }
    void store(qsizetype index, const Totals& totals)
    {
        std::lock_guard guard(m_lock);
        m_results[size_t(index)] = totals;
    }
    // From a walk: true when threads are idle that could walk part of it.
    bool wantsShards() const { return m_batch && m_batch->wantsMore(); }
    // From a walk: hands `shards` to the threads as new items of the job.
    void give(const QList<Shard>& shards)
    {
        std::lock_guard guard(m_lock);
        m_shards.insert(m_shards.end(), shards.begin(), shards.end());
        m_results.resize(m_shards.size());
        m_batch->add(shards.size());
    }

private:
    std::mutex m_lock;
    std::deque<Shard> m_shards;
    std::deque<Totals> m_results;
    SizerThreads::Batch* m_batch = nullptr;
};

// Walks one shard through descriptors (openat/fstatat on the folder being read, never through a link),
// so a tree of any depth is counted whatever the length of its paths, without changing directory; names
// stay bytes. The walk keeps its own stack of folders instead of recursing and holds at most
// `maxOpenFolders` of them open: a folder closed on the way down is opened again through its child's
// ".." on the way up, and only while it is still the same folder. While threads are idle, it hands the
// subfolders still to walk of its shallowest open folder to them as new shards. Stops at the next entry
// once the job is cancelled and returns what was counted until then.
class ShardWalk
{
public:
    ShardWalk(Job& job, const Shard& shard) : m_job(job), m_shard(shard)
    {
        if (!shard.relative.isEmpty())
            m_depth = shard.relative.count('/') + 1;
    }
    ~ShardWalk()
    {
        for (const Folder& folder : m_stack) {
            if (folder.fd >= 0)
                ::close(folder.fd);
        }
    }
    ShardWalk(const ShardWalk&) = delete;
    ShardWalk& operator=(const ShardWalk&) = delete;

    // Walks the shard's folder, open as `fd` (taken over; -1 counts nothing).
    Totals run(int fd)
    {
        if (!enter(fd, QByteArray()))
            return m_totals;
        while (!m_stack.empty()) {
            if (Cancellation::isCancelled(m_job.cancellation))
                break;
            Folder& folder = m_stack.back();
            if (folder.next < folder.subfolders.size()) {
                const char* name = folder.subfolders.constData() + folder.next;
                const qsizetype length = qsizetype(std::strlen(name));
                folder.next += length + 1;
                // A subfolder that is gone, or was swapped for a link, is not opened and counts nothing.
                if (!enter(::openat(folder.fd, name, folderFlags), QByteArray(name, length)))
                    break;
                if (m_job.wantsShards())
                    share();
                continue;
            }
            if (!leave())
                break;
        }
        return m_totals;
    }

private:
    // Folders one walk holds open at once; many walks run side by side.
    static constexpr qsizetype maxOpenFolders = 16;
    // Subfolders deeper than this below their root are not handed out (a shard is opened level by level).
    static constexpr qsizetype maxSharedDepth = 16;

    // A folder with subfolders still to walk: its name in its parent, its descriptor (-1 while closed),
    // what identifies it while closed, and the names of its subfolders (each ended by a zero byte) from
    // `next` on.
    struct Folder
    {
        QByteArray name;
        int fd = -1;
        Identity identity;
        QByteArray subfolders;
        qsizetype next = 0;
    };

    // Reads the whole listing of the just opened folder `fd` (taken over; -1 when opening failed):
    // regular files are counted, subfolders noted for later. A folder with subfolders keeps its
    // descriptor to open them through. False only when the walk must stop (it was cancelled).
    bool enter(int fd, QByteArray name)
    {
        if (fd < 0)
            return true;
        QByteArray subfolders;
        bool cancelled = false;
        m_entries.read(fd, [&](const char* entryName, unsigned char type) {
            if (Cancellation::isCancelled(m_job.cancellation)) {
                cancelled = true;
                return false;
            }
            if (type == DT_DIR) {
                subfolders.append(entryName, qsizetype(std::strlen(entryName)) + 1);
                return true;
            }
            if (type != DT_REG && type != DT_UNKNOWN)
                return true;
            struct stat status;
            if (::fstatat(fd, entryName, &status, AT_SYMLINK_NOFOLLOW) != 0)
                return true;
            if (S_ISREG(status.st_mode))
                take(m_totals, status, m_job.exclusiveOnly);
            else if (S_ISDIR(status.st_mode))
                subfolders.append(entryName, qsizetype(std::strlen(entryName)) + 1);
            return true;
        });
        if (cancelled || subfolders.isEmpty()) {
            ::close(fd);
            return !cancelled;
        }
        Folder& folder = m_stack.emplace_back();
        folder.name = std::move(name);
        folder.fd = fd;
        folder.subfolders = std::move(subfolders);
        // Only the deepest folders stay open: the walk needs the shallower ones again only on its way up.
        if (qsizetype(m_stack.size()) - m_firstOpen > maxOpenFolders) {
            Folder& shallowest = m_stack[size_t(m_firstOpen)];
            struct stat status;
            if (::fstat(shallowest.fd, &status) == 0)
                shallowest.identity = identityOf(status);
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
            if (fd < 0)
                return false;
            if (!hasIdentity(fd, parent.identity)) {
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

    // Hands the subfolders still to walk of the shallowest open folder that has any to the job.
    void share()
    {
        for (qsizetype level = m_firstOpen; level < qsizetype(m_stack.size()); ++level) {
            Folder& folder = m_stack[size_t(level)];
            if (folder.next >= folder.subfolders.size())
                continue;
            if (m_depth + level >= maxSharedDepth)
                return;
            QByteArray relative = m_shard.relative;
            for (qsizetype above = 1; above <= level; ++above)
                relative = inside(relative, m_stack[size_t(above)].name);
            QList<Shard> given;
            while (folder.next < folder.subfolders.size()) {
                const char* name = folder.subfolders.constData() + folder.next;
                folder.next += qsizetype(std::strlen(name)) + 1;
                struct stat status;
                if (::fstatat(folder.fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode))
                    continue;
                given.append(Shard{m_shard.root, inside(relative, name), identityOf(status)});
            }
            if (!given.isEmpty())
                m_job.give(given);
            return;
        }
    }

    Job& m_job;
    const Shard m_shard;
    // Levels of m_shard below its root.
    qsizetype m_depth = 0;
    FolderEntries m_entries;
    Totals m_totals;
    std::vector<Folder> m_stack;
    // The shallowest folder of the stack that is open; all deeper ones are open too.
    qsizetype m_firstOpen = 0;
};

// Walks shard `index` of the job and stores what it counted.
void walk(Job& job, qsizetype index)
{
    const Shard shard = job.shard(index);
    int fd = -1;
    {
        ShardOpener opener(job.roots);
        fd = opener.open(shard);
    }
    job.store(index, ShardWalk(job, shard).run(fd));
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
    QList<RootFolder> folders(roots.size());
    QList<Shard> shards;

    for (qsizetype index = 0; index < roots.size(); ++index) {
        const QByteArray path = QFile::encodeName(roots.at(index));
        struct stat status;
        if (path.isEmpty() || ::stat(path.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            char* resolved = ::realpath(path.constData(), nullptr);
            folders[index] = RootFolder{resolved ? QByteArray(resolved) : path, identityOf(status)};
            ::free(resolved);
            shards.append(Shard{index, QByteArray(), identityOf(status)});
        } else {
            take(totals[index], status, exclusiveOnly);
        }
    }

    // The splitting opens folders too, so it runs on one of the sizer's threads like the walks.
    const auto split = [&] {
        const qsizetype target = shardTarget();
        for (int pass = 0; pass < maximumExpansionPasses && shards.size() < target; ++pass) {
            if (!expand(shards, folders, totals, exclusiveOnly))
                break;
        }
    };
    if (!shards.isEmpty()) {
        SizerThreads::Batch splitting(1, true, [&](qsizetype) { split(); });
        if (!SizerThreads::run(splitting, {}, {}))
            split();
    }

    Job job(folders, exclusiveOnly, cancellation);
    job.setShards(shards);

    QList<qsizetype> pending(roots.size(), 0);
    for (const Shard& shard : std::as_const(shards))
        ++pending[shard.root];
    std::function<void(qsizetype, qsizetype)> onAdded;
    std::function<void(qsizetype)> onShard;
    if (onRootComplete) {
        for (qsizetype index = 0; index < roots.size(); ++index) {
            if (pending.at(index) == 0)
                onRootComplete(index, finished(totals.at(index)));
        }
        onAdded = [&](qsizetype first, qsizetype count) {
            for (qsizetype index = first; index < first + count; ++index)
                ++pending[job.shard(index).root];
        };
        onShard = [&](qsizetype index) {
            const qsizetype root = job.shard(index).root;
            merge(totals[root], job.result(index));
            if (--pending[root] == 0)
                onRootComplete(root, finished(totals.at(root)));
        };
    }

    // Called from a transform of a parallel map, the shards are walked one at a time, as a nested map
    // would; otherwise all at once.
    SizerThreads::Batch walks(shards.size(), ParallelMap::isNested(),
                              [&](qsizetype index) { walk(job, index); });
    job.setBatch(&walks);
    if (!SizerThreads::run(walks, onAdded, onShard)) {
        for (qsizetype index = 0; index < shards.size(); ++index) {
            walk(job, index);
            if (onShard)
                onShard(index);
        }
    }

    if (!onRootComplete) {
        const qsizetype walked = job.size();
        for (qsizetype index = 0; index < walked; ++index)
            merge(totals[job.shard(index).root], job.result(index));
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
