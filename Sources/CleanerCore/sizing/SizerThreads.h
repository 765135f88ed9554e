#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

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

// Items to run, in index order, all at once or one at a time. An item may add items to its batch while
// it runs (to hand work to threads that have none).
class Batch
{
public:
    Batch(qsizetype count, bool oneAtATime, std::function<void(qsizetype index)> work);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // From an item's work: appends `count` items and returns the index of the first; the caller of
    // run() hears of them before any of them finishes.
    qsizetype add(qsizetype count);
    // From an item's work: true while some of the threads have nothing to do and this batch may run
    // more items at once, the moment to add items.
    bool wantsMore() const;

private:
    friend class Pool;
    friend bool run(Batch&, const std::function<void(qsizetype, qsizetype)>&,
                    const std::function<void(qsizetype)>&);

    // One thing the caller of run() hears of: `count` items added from `first` on, or (count 0) the
    // item `first` done.
    struct Event
    {
        qsizetype first = 0;
        qsizetype count = 0;
    };

    const std::function<void(qsizetype)> m_work;
    const bool m_oneAtATime;
    // Set before the threads see the batch; a batch run by its caller adds nothing.
    bool m_onThreads = false;
    // Under the pool's lock.
    qsizetype m_count = 0;
    qsizetype m_next = 0;
    qsizetype m_running = 0;
    // Under m_lock.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// Runs every item of `batch` on the threads and, on the calling thread, calls `onAdded(first, count)`
// for items added while it runs and `onDone(index)` for each item once it is done (either may be empty),
// one call at a time, in the order these happened. Returns when every item is done and reported.
// Returns false, having run nothing, when this process has none of the threads (a child forked from a
// process that had started them): the caller then does the work itself.
bool run(Batch& batch, const std::function<void(qsizetype first, qsizetype count)>& onAdded,
         const std::function<void(qsizetype index)>& onDone);

} // namespace SizerThreads
