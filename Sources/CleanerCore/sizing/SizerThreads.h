#pragma once

#include <QtGlobal>

#include <functional>

// The sizer's own threads, one per processor core, started together the first time work comes and kept
// for the program. Each blocks every signal and gives itself an empty descriptor table of its own
// (DescriptorTable) before it takes any work: the folders it opens and closes take no lock that the
// other threads of the process take, it holds none of the process's descriptors, and its closes release
// no record lock of the process. They run nothing but the work handed to them, never a caller's
// callback, so no code that uses the process's descriptors (logging, Qt's events, a tool's pipes) runs
// on them.
//
// Work comes in batches of items. The threads take one item of each waiting batch in turn, round and
// round, so a small batch is not held up behind a large one; an item never waits for anything but the
// file system, so a batch always finishes.
namespace SizerThreads {

// Runs `work(index)` for every index in [0, count) on the threads, at most `parallel` of this batch's
// items at a time (claimed in index order), and calls `onDone(index)` (may be empty) on the calling
// thread for each item once it is done, one call at a time, in the order the items finish. Returns when
// every item is done and reported. Returns false, having run nothing, when this process has none of the
// threads (a child forked from a process that had started them): the caller then does the work itself.
bool run(qsizetype count, qsizetype parallel, const std::function<void(qsizetype index)>& work,
         const std::function<void(qsizetype index)>& onDone);

} // namespace SizerThreads
