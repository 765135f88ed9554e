#pragma once

#include "sizing/DirectoryStats.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Measures the allocated space of file-system trees (regular files only, blocks × 512) and the newest
// modification in each. Trees are split into shards that are walked in parallel on the sizer's own
// threads (SizerThreads), through descriptors: every folder below a root is opened relative to its
// parent's descriptor and never through a link, so files at any depth count however long their paths,
// and a folder swapped for a link meanwhile counts nothing. Sums saturate at the largest qint64 instead
// of overflowing.
//
// A walk stops at its next entry when the job that called `stats` (Cancellation::current() at the
// start) is cancelled; the totals are then partial.
namespace DirectorySizer {

// One DirectoryStats per root (absolute paths), in root order. With `exclusiveOnly`, files with two
// or more hard links count 0 bytes. `onRootComplete` (may be empty) is called exactly once per root
// with that root's final stats, always on the calling thread: roots that need no walk first, in root
// order, then the others as they finish, one call at a time. Called from a transform of a parallel map
// (ParallelMap::isNested()), the shards are walked one at a time, in shard order.
QList<DirectoryStats>
stats(const QStringList& roots, bool exclusiveOnly,
      const std::function<void(qsizetype root, const DirectoryStats&)>& onRootComplete = {});

// The byte counts of `stats`, in root order.
QList<qint64> sizes(const QStringList& roots, bool exclusiveOnly);

// The byte count of one root.
qint64 size(const QString& root, bool exclusiveOnly);

} // namespace DirectorySizer
