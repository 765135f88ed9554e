#include "scan/CacheScanner.h"

#include "devices/OllamaModelLister.h"
#include "devices/SimulatorDeviceName.h"
#include "entries/FolderIdentity.h"
#include "rules/PathExpander.h"
#include "rules/RuleIds.h"
#include "sessions/ClaudeProjects.h"
#include "sizing/Cancellation.h"
#include "sizing/DirectorySizer.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

#include <unistd.h>

namespace {

// Threads that pass a scan's cancellation on to its rule tasks, one per running scan. Never
// destroyed: a relay may still be winding down when the process exits.
QThreadPool& relayPool()
{
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(256);
        return created;
    }();
    return *pool;
}

// Waits, with an event loop of its own, until `future` finishes, and sets `flag` as soon as the
// future is cancelled.
void relayCancellation(const QFuture<RuleScanResult>& future, const Cancellation::Flag& flag)
{
    QEventLoop loop;
    QFutureWatcher<RuleScanResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::canceled, &loop, [flag] { flag->store(true); });
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (future.isCanceled())
        flag->store(true);
    if (!future.isFinished())
        loop.exec();
}

} // namespace

namespace CacheScanner {

QFuture<RuleScanResult> scan(const QList<CleanRule>& rules)
{
    auto promise = std::make_shared<QPromise<RuleScanResult>>();
    QFuture<RuleScanResult> future = promise->future();
    promise->start();
    if (rules.isEmpty()) {
        promise->finish();
        return future;
    }

    const Cancellation::Flag flag = Cancellation::makeFlag();
    auto remaining = std::make_shared<std::atomic<qsizetype>>(rules.size());
    relayPool().start([future, flag] { relayCancellation(future, flag); });

    for (const CleanRule& rule : rules) {
        QThreadPool::globalInstance()->start([rule, promise, flag, remaining] {
            // A rule that starts after the scan was cancelled has nothing to deliver.
            if (!Cancellation::isCancelled(flag)) {
                Cancellation::Scope scope(flag);
                // A rule whose work breaks off delivers nothing, and the stream still ends.
                try {
                    RuleScanResult result = scanRule(rule);
                    // Dropped by the future once it has been cancelled.
                    promise->addResult(std::move(result));
                } catch (...) {
                }
            }
            if (remaining->fetch_sub(1) == 1)
                promise->finish();
        });
    }
    return future;
}

// The rule's entries as found and measured.
static RuleScanResult measured(const CleanRule& rule)
{
    if (rule.id == RuleIds::ollama) {
        if (std::optional<QList<ScanEntry>> models =
                OllamaModelLister::entries(QDir::homePath() + QLatin1String("/.ollama/models")))
            return RuleScanResult{rule, *models};
    } else if (rule.id == RuleIds::claudeSessions) {
        return RuleScanResult{rule, ClaudeProjects::sessionEntries()};
    }

    QStringList matches;
    for (const QString& pattern : rule.paths)
        matches.append(PathExpander::expand(pattern));
    // Where the temporary folder is shared by all users (no per-user TMPDIR), only one's own items.
    if (rule.id == RuleIds::tmpFolders)
        matches = PathExpander::ownedBy(matches, ::geteuid());
    // The folders holding the matches as they are now, before measuring: a clean removes a match only
    // through the same folder.
    QList<std::optional<FolderIdentity>> parents;
    parents.reserve(matches.size());
    for (const QString& match : matches)
        parents.append(FolderIdentity::ofParent(match));
    const QList<qint64> sizes = DirectorySizer::sizes(matches, rule.exclusiveSizeOnly);

    QList<ScanEntry> entries;
    entries.reserve(matches.size());
    for (qsizetype index = 0; index < matches.size(); ++index) {
        ScanEntry entry{matches.at(index), sizes.value(index, 0), std::nullopt};
        entry.parentFolder = parents.at(index);
        entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.size > b.size; });
    return RuleScanResult{rule, entries};
}

RuleScanResult scanRule(const CleanRule& rule)
{
    RuleScanResult result = measured(rule);
    SimulatorDeviceName::attach(result.entries);
    return result;
}

} // namespace CacheScanner
