#pragma once

#include <QByteArray>
#include <QtGlobal>

// The sizing benchmark's reference: a plain fts walk, split and run in parallel the way the sizer did
// before it walked by descriptor. The same splitting passes (opendir by path, fstatat per child, up to
// four passes until there are four shards per core), then one fts_open(FTS_PHYSICAL | FTS_NOCHDIR) walk
// per shard on ParallelMap, whose pool has one thread per core and the calling thread taking part.
namespace FtsWalk {

// Allocated bytes (blocks × 512) of the regular files below `root`, every hard link counted.
qint64 bytes(const QByteArray& root);

} // namespace FtsWalk
