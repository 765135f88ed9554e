#include "sizing/SizerThreads.h"

#include "sizing/DescriptorTable.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace SizerThreads {

namespace {

// One call of run(): claimed under the pool's lock, completed under its own.
struct Batch
{
    qsizetype count = 0;
    qsizetype parallel = 1;
    const std::function<void(qsizetype)>* work = nullptr;
    // Under the pool's lock.
    qsizetype next = 0;
    qsizetype running = 0;
    // Under the batch's lock.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<qsizetype> finished;
};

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

    bool usable() const { return m_threads > 0 && ::getpid() == m_owner; }

    void add(Batch& batch)
    {
        {
            std::lock_guard guard(m_lock);
            m_waiting.push_back(&batch);
        }
        m_wake.notify_all();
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
                m_wake.wait(guard, [&] { return claim(batch, index); });
            }
            try {
                (*batch->work)(index);
            } catch (...) {
                // The item counts as done with what it had; the batch must end.
            }
            bool more = false;
            {
                std::lock_guard guard(m_lock);
                more = --batch->running == batch->parallel - 1 && batch->next < batch->count;
            }
            if (more)
                m_wake.notify_one();
            // The caller may return as soon as the lock is released: nothing of the batch is touched after.
            std::lock_guard guard(batch->lock);
            batch->finished.push_back(index);
            batch->changed.notify_one();
        }
    }

    // Takes the next item of the next waiting batch that may run one more (under m_lock).
    bool claim(Batch*& batch, qsizetype& index)
    {
        const size_t waiting = m_waiting.size();
        for (size_t step = 0; step < waiting; ++step) {
            const size_t position = (m_turn + step) % waiting;
            Batch* candidate = m_waiting[position];
            if (candidate->running >= candidate->parallel)
                continue;
            batch = candidate;
            index = candidate->next++;
            ++candidate->running;
            if (candidate->next == candidate->count) {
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
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Batch*> m_waiting;
    size_t m_turn = 0;
};

Pool& pool()
{
    // Never destroyed: its threads wait on it until the process ends.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

bool run(qsizetype count, qsizetype parallel, const std::function<void(qsizetype index)>& work,
         const std::function<void(qsizetype index)>& onDone)
{
    Pool& threads = pool();
    if (!threads.usable())
        return false;
    if (count <= 0)
        return true;

    Batch batch;
    batch.count = count;
    batch.parallel = std::clamp<qsizetype>(parallel, 1, count);
    batch.work = &work;
    threads.add(batch);

    std::vector<qsizetype> ready;
    qsizetype reported = 0;
    while (reported < count) {
        {
            std::unique_lock guard(batch.lock);
            batch.changed.wait(guard, [&] { return !batch.finished.empty(); });
            ready.swap(batch.finished);
        }
        for (const qsizetype index : ready) {
            if (onDone)
                onDone(index);
        }
        reported += qsizetype(ready.size());
        ready.clear();
    }
    return true;
}

} // namespace SizerThreads
