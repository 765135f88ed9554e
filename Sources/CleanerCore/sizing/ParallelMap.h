#pragma once

// The one fan-out primitive of the core: applies a blocking transform to every item of a list in
// parallel and returns the results in input order.
//
// The calling thread takes part in the work: items are claimed through an atomic next index that the
// caller shares with helper tasks on a pool of the map's own. A map therefore never waits for a pool
// that is busy (for example with its own callers): if no helper ever starts, the caller does every item
// itself. A map started from inside a transform that runs on the parallel path runs sequentially on
// that thread.

#include <QList>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace ParallelMap {

namespace detail {

// True while this thread runs a transform on the parallel path of a map.
inline thread_local bool parallelDepth = false;

// The map's own pool, one thread per processor core; shared by every map of the process.
inline QThreadPool& pool()
{
    static QThreadPool* instance = [] {
        // Never destroyed: a late helper task may still be queued when the process exits.
        auto* created = new QThreadPool;
        created->setMaxThreadCount(int(std::max(1u, std::thread::hardware_concurrency())));
        return created;
    }();
    return *instance;
}

// Restores the thread's flag when an iteration ends.
class DepthGuard
{
public:
    DepthGuard() : m_saved(parallelDepth) { parallelDepth = true; }
    ~DepthGuard() { parallelDepth = m_saved; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    bool m_saved;
};

} // namespace detail

// True when the calling thread is running a transform on the parallel path of a map.
inline bool isNested()
{
    return detail::parallelDepth;
}

// Applies `transform` to every item and returns the results, result i for item i. Blocks until every
// item is done. `onEach` (may be empty) is told about each result as soon as it is stored: on the
// parallel path under the map's lock, one call at a time, in completion order; on the sequential path
// (fewer than two items, or nested) on the calling thread, in index order, without a lock.
template <typename Item, typename Transform, typename Result = std::invoke_result_t<Transform&, const Item&>>
QList<Result> run(const QList<Item>& items,
                  std::type_identity_t<std::function<void(qsizetype index, const Result&)>> onEach,
                  Transform transform)
{
    const qsizetype count = items.size();
    QList<Result> results;
    if (count < 2 || detail::parallelDepth) {
        results.reserve(count);
        for (qsizetype index = 0; index < count; ++index) {
            Result result = transform(items.at(index));
            if (onEach)
                onEach(index, result);
            results.append(std::move(result));
        }
        return results;
    }

    // State shared with the helper tasks. A helper that starts after every item has been claimed finds
    // nothing to do and touches nothing but this (shared) state; a helper that claimed an item is
    // waited for, so the items, the transform and the callback outlive its use of them.
    struct State
    {
        std::atomic<qsizetype> next{0};
        qsizetype count = 0;
        std::vector<std::optional<Result>> stored;
        std::mutex lock;
        std::condition_variable allDone;
        qsizetype done = 0;
        const QList<Item>* items = nullptr;
        Transform* transform = nullptr;
        const std::function<void(qsizetype, const Result&)>* onEach = nullptr;
    };
    auto state = std::make_shared<State>();
    state->count = count;
    state->stored.resize(size_t(count));
    state->items = &items;
    state->transform = &transform;
    state->onEach = &onEach;

    auto work = [](State& shared) {
        for (;;) {
            const qsizetype index = shared.next.fetch_add(1, std::memory_order_relaxed);
            if (index >= shared.count)
                return;
            std::optional<Result> result;
            {
                detail::DepthGuard depth;
                result.emplace((*shared.transform)(shared.items->at(index)));
            }
            std::lock_guard guard(shared.lock);
            shared.stored[size_t(index)] = std::move(result);
            if (*shared.onEach)
                (*shared.onEach)(index, *shared.stored[size_t(index)]);
            if (++shared.done == shared.count)
                shared.allDone.notify_all();
        }
    };

    QThreadPool& pool = detail::pool();
    const qsizetype helpers = std::min<qsizetype>(count - 1, std::max(1, pool.maxThreadCount() - 1));
    for (qsizetype helper = 0; helper < helpers; ++helper)
        pool.start([state, work] { work(*state); });

    work(*state);
    {
        std::unique_lock guard(state->lock);
        state->allDone.wait(guard, [&] { return state->done == state->count; });
    }

    results.reserve(count);
    for (auto& slot : state->stored)
        results.append(std::move(*slot));
    return results;
}

} // namespace ParallelMap
