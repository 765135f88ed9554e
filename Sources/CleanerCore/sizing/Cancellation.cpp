/*
 * Keeps one cancellation flag per thread, which nested scopes swap in and put back when they end.
 */
#include "sizing/Cancellation.h"

#include <utility>

namespace Cancellation {

namespace {
thread_local Flag installed;
}

Flag makeFlag()
{
    return std::make_shared<std::atomic<bool>>(false);
}

Flag current()
{
    return installed;
}

bool isCancelled(const Flag& flag)
{
    return flag && flag->load(std::memory_order_relaxed);
}

bool isCancelled()
{
    return isCancelled(installed);
}

Scope::Scope(Flag flag) : m_previous(std::exchange(installed, std::move(flag))) {}

Scope::~Scope()
{
    // Scopes must end in reverse order, on their own thread.
    installed = std::move(m_previous);
}

} // namespace Cancellation
