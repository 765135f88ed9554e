#pragma once

// Helpers for reads that must never block or overflow a small stack: named pipes in place of files,
// and calls run on a thread with the stack size of secondary threads on macOS.

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BlockingReads {

// The default stack of a secondary thread on macOS.
inline constexpr uint smallStack = 512 * 1024;

// Makes a named pipe at `path` (its folder must exist); true on success.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// How long a read may take before it counts as blocked: far more than any read of a small local file,
// and less than the shortest time limit of an outside tool that would read the file instead.
inline constexpr int patienceMilliseconds = 5000;

// Runs `call` on a thread with a small stack and waits up to the patience for it. True when it ended;
// otherwise every reader still blocked on `fifo` is let go (the pipe is opened for writing and closed
// again, so a blocked open or read ends) and false is returned once the call has ended.
inline bool endsWithoutBlocking(const std::function<void()>& call, const QString& fifo = QString())
{
    std::unique_ptr<QThread> thread(QThread::create(call));
    thread->setStackSize(smallStack);
    thread->start();
    if (thread->wait(QDeadlineTimer(patienceMilliseconds)))
        return true;
    while (!thread->isFinished()) {
        if (!fifo.isEmpty()) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        thread->wait(QDeadlineTimer(100));
    }
    return false;
}

} // namespace BlockingReads
