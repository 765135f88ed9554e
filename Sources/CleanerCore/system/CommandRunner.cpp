#include "system/CommandRunner.h"
#include "text/PathText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long a tool gets to end after the polite termination signal before its group is killed.
constexpr std::chrono::milliseconds terminationGrace{2000};
// The longest limit honoured; anything above (or infinite) is treated as this.
constexpr double longestTimeout = 365.0 * 24 * 3600;

bool isExecutableFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::stat(native.constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return ::access(native.constData(), X_OK) == 0;
}

// A pipe whose ends are closed in every child started later (the writing end is handed to our own
// child as its standard output by the spawn's file actions).
bool makePipe(int fds[2])
{
#if defined(__linux__)
    return ::pipe2(fds, O_CLOEXEC) == 0;
#else
    if (::pipe(fds) != 0)
        return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

void closeDescriptor(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Round up so that a poll never wakes just before the deadline and spins.
    return int(std::clamp<long long>(left + 1, 0, 60'000));
}

// Starts `binary` in a process group of its own with its standard output on `outputFd` and standard
// error on /dev/null. The child's pid, or -1 when it cannot be started.
pid_t spawn(const QString& binary, const QStringList& arguments, int outputFd)
{
    std::vector<QByteArray> storage;
    storage.reserve(size_t(arguments.size()) + 1);
    storage.push_back(QFile::encodeName(binary));
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             short(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, storage.front().constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void signalGroup(pid_t pid, int signal)
{
    ::kill(-pid, signal);
    ::kill(pid, signal);
}

// Reaps the child if it has exited; true when it has (its status in `status`).
bool reapIfExited(pid_t pid, int& status)
{
    for (;;) {
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid)
            return true;
        if (result == -1 && errno == EINTR)
            continue;
        if (result == -1) {
            // Already reaped elsewhere or not ours any more: nothing to wait for.
            status = -1;
            return true;
        }
        return false;
    }
}

void reapBlocking(pid_t pid, int& status)
{
    while (::waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR) {
            status = -1;
            return;
        }
    }
}

} // namespace

namespace CommandRunner {

std::optional<QString> findBinary(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QString expanded = PathText::expandingTilde(candidate);
        if (isExecutableFile(expanded))
            return expanded;
    }
    return std::nullopt;
}

std::optional<QString> run(const QString& binary, const QStringList& arguments, double timeout,
                           qint64 outputLimit)
{
    if (binary.isEmpty())
        return std::nullopt;
    int fds[2] = {-1, -1};
    if (!makePipe(fds))
        return std::nullopt;
    int readFd = fds[0];
    int writeFd = fds[1];

    const pid_t pid = spawn(binary, arguments, writeFd);
    closeDescriptor(writeFd);
    if (pid < 0) {
        closeDescriptor(readFd);
        return std::nullopt;
    }

    if (!(timeout > 0))
        timeout = 0;
    const auto limit = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(timeout, longestTimeout)));
    const Clock::time_point deadline = Clock::now() + limit;
    Clock::time_point killAt = Clock::time_point::max();
    bool terminated = false;
    bool killed = false;

    // The watchdog: called whenever the reading or waiting below reaches a deadline.
    auto escalate = [&] {
        const Clock::time_point now = Clock::now();
        if (!terminated && now >= deadline) {
            terminated = true;
            signalGroup(pid, SIGTERM);
            killAt = now + terminationGrace;
        } else if (terminated && !killed && now >= killAt) {
            killed = true;
            signalGroup(pid, SIGKILL);
        }
    };
    auto nextDeadline = [&] { return terminated ? killAt : deadline; };

    // Read the whole output before waiting, so a tool that writes more than a pipe holds never stalls.
    // Reading stops at the end of the output, or once the group has been killed (a left-over child in
    // another group may still hold the pipe open). Past the output limit the group is killed at once:
    // the call fails whatever the tool would still do, and the output kept stays bounded.
    QByteArray output;
    bool overflowed = false;
    char buffer[65536];
    while (readFd >= 0 && !killed) {
        pollfd entry{readFd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, millisecondsUntil(nextDeadline()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0) {
            escalate();
            continue;
        }
        const ssize_t count = ::read(readFd, buffer, sizeof buffer);
        if (count > 0) {
            if (qint64(count) > std::max<qint64>(outputLimit, 0) - qint64(output.size())) {
                overflowed = true;
                killed = true;
                signalGroup(pid, SIGKILL);
                output.clear();
                break;
            }
            output.append(buffer, qsizetype(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR && errno != EAGAIN) {
            output.clear();
            break;
        }
    }
    closeDescriptor(readFd);

    // Wait for the exit, still bounded by the limit and the grace.
    int status = 0;
    std::chrono::milliseconds pause{1};
    while (!killed) {
        if (reapIfExited(pid, status))
            break;
        const Clock::time_point now = Clock::now();
        if (now >= nextDeadline()) {
            escalate();
            continue;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(
            pause, std::chrono::duration_cast<Clock::duration>(nextDeadline() - now)));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    if (killed)
        reapBlocking(pid, status);

    if (overflowed || status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    // Stateless, so that a sequence cut off at the end counts as invalid too; a byte order mark stays.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(output);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace CommandRunner
