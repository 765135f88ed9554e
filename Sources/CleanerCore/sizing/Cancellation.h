#pragma once

// The cancellation state of a background job. A job installs a Scope on its thread; code that runs
// for the job (also on other threads) captures current() when it starts and checks the flag.

#include <atomic>
#include <memory>

namespace Cancellation {

// Set to true to cancel the job that owns it; shared by every thread working for that job.
using Flag = std::shared_ptr<std::atomic<bool>>;

// A fresh flag, not cancelled.
Flag makeFlag();

// The flag installed on the calling thread by the innermost live Scope, or null when there is none.
Flag current();

// True when `flag` is set (a null flag is never cancelled).
bool isCancelled(const Flag& flag);
// True when the calling thread's current job has been cancelled.
bool isCancelled();

// Installs a flag as the calling thread's current one for its lifetime; restores the previous one.
class Scope
{
public:
    explicit Scope(Flag flag);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Flag m_previous;
};

} // namespace Cancellation
