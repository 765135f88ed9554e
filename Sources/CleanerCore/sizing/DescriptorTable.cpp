#include "sizing/DescriptorTable.h"

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace DescriptorTable {

#if defined(__linux__) && defined(SYS_close_range)

namespace {
// close_range's flag that first gives the thread a table of its own (Linux 5.9); asked to close every
// descriptor, the kernel copies none of the process's into the new table instead of copying and closing.
constexpr unsigned int unshareFirst = 1u << 1;
} // namespace

bool makeOwnAndEmpty()
{
    return ::syscall(SYS_close_range, 0u, ~0u, unshareFirst) == 0;
}

#else

bool makeOwnAndEmpty()
{
    return false;
}

#endif

} // namespace DescriptorTable
