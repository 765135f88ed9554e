#pragma once

// The descriptor table of the calling thread.
namespace DescriptorTable {

// Gives the calling thread a descriptor table of its own that starts empty: the thread holds none of the
// process's descriptors open (a pipe's write end that the process closes reaches its reader's end of
// file), and what it opens and closes from then on takes only its own table's lock. A POSIX record lock
// belongs to the table of the thread that took it, so the thread's closes never release a lock the process
// holds. True when the thread has such a table; false where the system offers none (the thread then keeps
// sharing the process's table, which works the same, only with every thread taking that table's lock).
bool makeOwnAndEmpty();

} // namespace DescriptorTable
