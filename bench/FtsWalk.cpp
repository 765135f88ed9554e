/*
 * Sums allocated bytes in two stages: splitting passes replace each folder they can open with its
 * subfolders and count its regular files at once, so the parallel walks that follow add only what
 * lies below the remaining shards.
 */
#include "FtsWalk.h"

#include "sizing/ParallelMap.h"

#include <QList>

#include <dirent.h>
#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>
#include <thread>

namespace FtsWalk {

qint64 bytes(const QByteArray& root)
{
    qint64 total = 0;
    QList<QByteArray> shards{root};
    // With 8 hardware threads the target is 32 shards; an unknown count, reported as 0, gives 4.
    const qsizetype target = 4 * qsizetype(std::max(1u, std::thread::hardware_concurrency()));
    for (int pass = 0; pass < 4 && shards.size() < target; ++pass) {
        QList<QByteArray> output;
        bool listed = false;
        for (const QByteArray& path : std::as_const(shards)) {
            DIR* folder = ::opendir(path.constData());
            if (!folder) {
                // A path that cannot be opened stays a shard, so a root that is itself a regular
                // file is still counted by its walk.
                output.append(path);
                continue;
            }
            listed = true;
            while (const dirent* entry = ::readdir(folder)) {
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                struct stat status;
                if (::fstatat(::dirfd(folder), name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                if (S_ISDIR(status.st_mode))
                    output.append(path + '/' + name);
                else if (S_ISREG(status.st_mode))
                    total += qint64(status.st_blocks) * 512;
            }
            ::closedir(folder);
        }
        // When no folder could be opened, another pass would only meet the same list.
        if (!listed)
            break;
        shards = output;
    }

    const QList<qint64> walked = ParallelMap::run(shards, {}, [](const QByteArray& path) {
        qint64 bytes = 0;
        char* arguments[] = {const_cast<char*>(path.constData()), nullptr};
        // The working directory belongs to the whole process, so walks on several threads must not
        // change it.
        FTS* tree = ::fts_open(arguments, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
        if (!tree)
            return bytes;
        while (const FTSENT* entry = ::fts_read(tree)) {
            if (entry->fts_info == FTS_F && entry->fts_statp)
                bytes += qint64(entry->fts_statp->st_blocks) * 512;
        }
        ::fts_close(tree);
        return bytes;
    });
    for (const qint64 shardBytes : walked)
        total += shardBytes;
    return total;
}

} // namespace FtsWalk
