// Times DirectorySizer::sizes over the given roots and reports the byte total and peak memory.
//
//   brimwell_sizing_bench [--runs N] [--exclusive] ROOT...
//
// Prints one "ms: X" line per run, then "bytes: X" (the sum over the roots) and "peak_rss_kb: X".

#include "sizing/DirectorySizer.h"

#include <QCoreApplication>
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
    QStringList roots;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument == QLatin1String("--runs") && index + 1 < arguments.size())
            runs = std::max(1, arguments.at(++index).toInt());
        else if (argument == QLatin1String("--exclusive"))
            exclusiveOnly = true;
        else
            roots.append(argument);
    }
    if (roots.isEmpty()) {
        std::fprintf(stderr, "usage: brimwell_sizing_bench [--runs N] [--exclusive] ROOT...\n");
        return 2;
    }

    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const QList<qint64> sizes = DirectorySizer::sizes(roots, exclusiveOnly);
        const auto end = std::chrono::steady_clock::now();
        bytes = 0;
        for (qint64 size : sizes)
            bytes += size;
        std::printf("ms: %.2f\n", std::chrono::duration<double, std::milli>(end - start).count());
    }
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("bytes: %lld\n", static_cast<long long>(bytes));
    std::printf("peak_rss_kb: %ld\n", usage.ru_maxrss);
    return 0;
}
