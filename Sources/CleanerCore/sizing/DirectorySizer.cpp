#include "sizing/DirectorySizer.h"
#include "text/SaturatingMath.h"

#include "sizing/Cancellation.h"
#include "sizing/ParallelMap.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fts.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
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

// Walks one shard without following links or changing directory; stops at the next entry once the
// job is cancelled and returns what was counted until then.
Totals walk(const QByteArray& path, bool exclusiveOnly, const Cancellation::Flag& cancellation)
{
    Totals totals;
    char* arguments[] = {const_cast<char*>(path.constData()), nullptr};
    FTS* tree = ::fts_open(arguments, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
    if (!tree)
        return totals;
    while (const FTSENT* entry = ::fts_read(tree)) {
        if (Cancellation::isCancelled(cancellation))
            break;
        if (entry->fts_info == FTS_F && entry->fts_statp)
            take(totals, *entry->fts_statp, exclusiveOnly);
    }
    ::fts_close(tree);
    return totals;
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
