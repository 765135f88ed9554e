// Times one sizing of the given roots and reports the byte total and peak memory.
//
//   brimwell_sizing_bench [--walk sizer|fts] [--runs N] [--exclusive] ROOT...
//
// `--walk sizer` (the default) times DirectorySizer::sizes; `--walk fts` times the benchmark's reference,
// the parallel fts walk of FtsWalk (every hard link counted; `--exclusive` applies to the sizer only).
// Prints one "ms: X" line per run, then "bytes: X" (the sum over the roots) and "peak_rss_kb: X".

#include "FtsWalk.h"
#include "sizing/DirectorySizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    int runs = 1;
    bool exclusiveOnly = false;
    bool fts = false;
    QStringList roots;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument == QLatin1String("--runs") && index + 1 < arguments.size())
            runs = std::max(1, arguments.at(++index).toInt());
        else if (argument == QLatin1String("--walk") && index + 1 < arguments.size())
            fts = arguments.at(++index) == QLatin1String("fts");
        else if (argument == QLatin1String("--exclusive"))
            exclusiveOnly = true;
        else
            roots.append(argument);
    }
    if (roots.isEmpty()) {
        std::fprintf(stderr,
                     "usage: brimwell_sizing_bench [--walk sizer|fts] [--runs N] [--exclusive] ROOT...\n");
        return 2;
    }

    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        bytes = 0;
        if (fts) {
            for (const QString& root : std::as_const(roots))
                bytes += FtsWalk::bytes(QFile::encodeName(root));
        } else {
            for (const qint64 size : DirectorySizer::sizes(roots, exclusiveOnly))
                bytes += size;
        }
        const auto end = std::chrono::steady_clock::now();
        std::printf("ms: %.2f\n", std::chrono::duration<double, std::milli>(end - start).count());
    }
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("bytes: %lld\n", static_cast<long long>(bytes));
    std::printf("peak_rss_kb: %ld\n", usage.ru_maxrss);
    return 0;
}
