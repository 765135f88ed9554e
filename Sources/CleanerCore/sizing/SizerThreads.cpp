#include "sizing/SizerThreads.h"

#include "sizing/DescriptorTable.h"

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace SizerThreads {

class Pool
{
public:
    Pool() : m_owner(::getpid())
    {
        const unsigned int wanted = std::max(1u, std::thread::hardware_concurrency());
        // The threads start with every signal blocked, so no handler of the process ever runs on them.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
        for (unsigned int index = 0; index < wanted; ++index) {
            try {
                std::thread([this] { serve(); }).detach();
                ++m_threads;
            } catch (const std::system_error&) {
                break;
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    static Pool& instance()
    {
        // Never destroyed: its threads wait on it until the process ends.
        static Pool* pool = new Pool;
        return *pool;
    }

    bool usable() const { return m_threads > 0 && ::getpid() == m_owner; }
    // More threads wait for work than there are items to claim.
    bool hasIdle() const
    {
        return m_idle.load(std::memory_order_relaxed) > m_unclaimed.load(std::memory_order_relaxed);
    }

    void start(Batch& batch)
    {
        {
            std::lock_guard guard(m_lock);
            m_waiting.push_back(&batch);
            m_unclaimed.fetch_add(batch.m_count, std::memory_order_relaxed);
        }
        if (batch.m_count == 1 || batch.m_oneAtATime)
            m_wake.notify_one();
        else
            m_wake.notify_all();
    }

    qsizetype add(Batch& batch, qsizetype count)
    {
        qsizetype first = 0;
        {
            std::lock_guard guard(m_lock);
            first = batch.m_count;
            // A batch whose items are all claimed has left the waiting ones; it comes back.
            if (batch.m_next == batch.m_count)
                m_waiting.push_back(&batch);
            batch.m_count += count;
            m_unclaimed.fetch_add(count, std::memory_order_relaxed);
            // Heard of before the item that adds them is done, so before any of them is.
            std::lock_guard events(batch.m_lock);
            batch.m_events.push_back(Batch::Event{first, count});
        }
        m_wake.notify_all();
        return first;
    }

private:
    void serve()
    {
        DescriptorTable::makeOwnAndEmpty();
        for (;;) {
            Batch* batch = nullptr;
            qsizetype index = 0;
            {
                std::unique_lock guard(m_lock);
                if (!claim(batch, index)) {
                    m_idle.fetch_add(1, std::memory_order_relaxed);
                    m_wake.wait(guard, [&] { return claim(batch, index); });
                    m_idle.fetch_sub(1, std::memory_order_relaxed);
                }
            }
            try {
                batch->m_work(index);
            } catch (...) {
                // The item counts as done with what it had; the batch must end.
            }
            bool more = false;
            {
                std::lock_guard guard(m_lock);
                --batch->m_running;
                more = batch->m_oneAtATime && batch->m_next < batch->m_count;
            }
            if (more)
                m_wake.notify_one();
            // The caller may return as soon as the lock is released: nothing of the batch is touched after.
            std::lock_guard guard(batch->m_lock);
            batch->m_events.push_back(Batch::Event{index, 0});
            batch->m_changed.notify_one();
        }
    }

    // Takes the next item of the next waiting batch that may run one more (under m_lock).
    bool claim(Batch*& batch, qsizetype& index)
    {
        const size_t waiting = m_waiting.size();
        for (size_t step = 0; step < waiting; ++step) {
            const size_t position = (m_turn + step) % waiting;
            Batch* candidate = m_waiting[position];
            if (candidate->m_oneAtATime && candidate->m_running > 0)
                continue;
            batch = candidate;
            index = candidate->m_next++;
            ++candidate->m_running;
            m_unclaimed.fetch_sub(1, std::memory_order_relaxed);
            if (candidate->m_next == candidate->m_count) {
                m_waiting.erase(m_waiting.begin() + qsizetype(position));
                m_turn = waiting > 1 ? position % (waiting - 1) : 0;
            } else {
                m_turn = (position + 1) % waiting;
            }
            return true;
        }
        return false;
    }

    const pid_t m_owner;
    unsigned int m_threads = 0;
    // Threads waiting for work, and items of the batches not claimed yet; written under m_lock.
    std::atomic<qsizetype> m_idle{0};
    std::atomic<qsizetype> m_unclaimed{0};
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Batch*> m_waiting;
    size_t m_turn = 0;
};

Batch::Batch(qsizetype count, bool oneAtATime, std::function<void(qsizetype index)> work)
    : m_work(std::move(work)), m_oneAtATime(oneAtATime), m_count(count)
{}

qsizetype Batch::add(qsizetype count)
{
    return Pool::instance().add(*this, count);
}

bool Batch::wantsMore() const
{
    return m_onThreads && !m_oneAtATime && Pool::instance().hasIdle();
}

bool run(Batch& batch, const std::function<void(qsizetype first, qsizetype count)>& onAdded,
         const std::function<void(qsizetype index)>& onDone)
{
    Pool& threads = Pool::instance();
    if (!threads.usable())
        return false;
    qsizetype total = batch.m_count;
    if (total <= 0)
        return true;
    batch.m_onThreads = true;
    threads.start(batch);

    std::vector<Batch::Event> events;
    qsizetype done = 0;
    while (done < total) {
        {
            std::unique_lock guard(batch.m_lock);
            batch.m_changed.wait(guard, [&] { return !batch.m_events.empty(); });
            events.swap(batch.m_events);
        }
        for (const Batch::Event& event : events) {
            if (event.count > 0) {
                total += event.count;
                if (onAdded)
                    onAdded(event.first, event.count);
            } else {
                ++done;
                if (onDone)
                    onDone(event.first);
            }
        }
        events.clear();
    }
    return true;
}

} // namespace SizerThreads
