#pragma once

#include <dirent.h>
#include <memory>
#include <unistd.h>

#if defined(__linux__)
#include <cerrno>
#include <sys/syscall.h>
#else
#include <cerrno>
#include <fcntl.h>
#endif

// Reads the names in a folder through a descriptor that stays the caller's, open and usable: the folder's
// files are then examined and its subfolders opened through it, so listing a folder costs no descriptor
// of its own. On Linux the entries come straight from getdents64 on that descriptor; elsewhere readdir
// reads them from a duplicate. One reader serves one thread (it holds the read buffer).
class FolderEntries
{
public:
    FolderEntries()
#if defined(__linux__)
        : m_buffer(new char[bufferSize])
#endif
    {}

    // Calls `onEntry(name, type)` for every entry but "." and "..", in the order the file system gives
    // them; `type` is a DT_ value, DT_UNKNOWN where the file system does not tell. `onEntry` returns
    // false to stop. Returns false when the listing could not be read to its end (what was read has
    // been reported).
    template <typename OnEntry> bool read(int fd, OnEntry&& onEntry)
    {
#if defined(__linux__)
        for (;;) {
            const long got = ::syscall(SYS_getdents64, fd, m_buffer.get(), bufferSize);
            if (got == 0)
                return true;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            for (long offset = 0; offset < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.get() + offset);
                offset += entry->d_reclen;
                if (!isDotOrDotDot(entry->d_name) && !onEntry(entry->d_name, entry->d_type))
                    return true;
            }
        }
#else
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!listing) {
            if (copy >= 0)
                ::close(copy);
            return false;
        }
        bool complete = true;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(listing);
            if (!entry) {
                complete = errno == 0;
                break;
            }
            if (!isDotOrDotDot(entry->d_name) && !onEntry(entry->d_name, entry->d_type))
                break;
        }
        ::closedir(listing);
        return complete;
#endif
    }

    static bool isDotOrDotDot(const char* name)
    {
        return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
    }

private:
#if defined(__linux__)
    // Large enough for a folder of a few thousand names in one call.
    static constexpr size_t bufferSize = 64 * 1024;
    std::unique_ptr<char[]> m_buffer;
#endif
};
