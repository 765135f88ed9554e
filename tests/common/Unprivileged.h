#pragma once

// Runs a piece of a test as the unprivileged user "nobody", so that file permissions apply even when
// the suite itself runs as root.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>
#include <optional>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Unprivileged {

// The user id and group id of "nobody"; nothing when the system has no such user.
inline std::optional<std::pair<uid_t, gid_t>> nobody()
{
    const passwd* entry = ::getpwnam("nobody");
    if (!entry || entry->pw_uid == 0)
        return std::nullopt;
    return std::make_pair(entry->pw_uid, entry->pw_gid);
}

// Hands `path` (not following a link) to "nobody".
inline bool giveToNobody(const QString& path)
{
    const auto user = nobody();
    return user && ::lchown(QFile::encodeName(path).constData(), user->first, user->second) == 0;
}

// Runs `body` in a child process that has dropped to "nobody" (no supplementary groups) and returns
// what it produced; nothing when the child could not drop its privileges, did not end normally, or was
// still running after `timeoutMs` (it is then killed). The child only runs `body` and exits: it must not
// rely on threads of this process.
inline std::optional<QByteArray> run(const std::function<QByteArray()>& body, int timeoutMs = 30000)
{
    const auto user = nobody();
    if (!user)
        return std::nullopt;
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user->second) != 0 || ::setuid(user->first) != 0 ||
            ::geteuid() == 0)
            ::_exit(2);
        const QByteArray produced = body();
        qsizetype written = 0;
        while (written < produced.size()) {
            const ssize_t count =
                ::write(channel[1], produced.constData() + written, produced.size() - written);
            if (count <= 0)
                ::_exit(3);
            written += count;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray produced;
    QDeadlineTimer deadline(timeoutMs);
    bool timedOut = false;
    for (;;) {
        pollfd readable{channel[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(qMax<qint64>(deadline.remainingTime(), 0)));
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char buffer[4096];
        const ssize_t count = ::read(channel[0], buffer, sizeof buffer);
        if (count > 0)
            produced.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    ::close(channel[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return produced;
}

} // namespace Unprivileged
