// Removes one item permanently with TreeRemover::remove, as a clean with the "delete" method does, and
// reports the time of the call and the peak memory of the process.
//
//   brimwell_delete_bench [--names-per-read N] PATH
//
// --names-per-read N: the names of one folder read at once (TreeRemover::namesPerRead unless given).
// Prints "ms: X" (the call alone) and "peak_rss_kb: X"; exits with 1, naming what stayed, when anything
// could not be removed.

#include "clean/TreeRemover.h"

#include <QByteArray>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    qsizetype namesRead = TreeRemover::namesPerRead;
    int first = 1;
    if (argc == 4 && std::strcmp(argv[1], "--names-per-read") == 0) {
        namesRead = std::atoll(argv[2]);
        first = 3;
    }
    if (argc != first + 1 || argv[first][0] == '\0' || namesRead < 1) {
        std::fprintf(stderr, "usage: brimwell_delete_bench [--names-per-read N] PATH\n");
        return 2;
    }
    QByteArray path(argv[first]);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    const int parentFd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        std::fprintf(stderr, "%s: %s\n", parent.constData(), std::strerror(errno));
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    QByteArray below;
    const int code = TreeRemover::remove(parentFd, name, &below, namesRead);
    const auto end = std::chrono::steady_clock::now();
    ::close(parentFd);

    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("ms: %.2f\n", std::chrono::duration<double, std::milli>(end - start).count());
    std::printf("peak_rss_kb: %ld\n", usage.ru_maxrss);
    if (code != 0) {
        std::fprintf(stderr, "%s%s%s: %s\n", path.constData(), below.isEmpty() ? "" : "/", below.constData(),
                     std::strerror(code));
        return 1;
    }
    return 0;
}
