/*
 * Fills the worktree list from a background discovery and turns it into the scan result of one
 * built-in rule. Snapshots travel from a pool task through a promise and a watcher to the UI
 * thread, where each replaces the list and is then applied to the host. A removal also runs in the
 * background; success edits the list in place, failure asks for a fresh discovery. The loading
 * flag and the id of the running removal keep each kind of work from overlapping with itself.
 */
#include "model/WorktreeActions.h"

#include "model/ModelHost.h"
#include "model/PacedDelivery.h"
#include "model/SetAndNotify.h"
#include "rules/BuiltinRules.h"
#include "rules/RuleIds.h"
#include "sizing/Cancellation.h"
#include "worktrees/CodexWorktreeLister.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <memory>

WorktreeActions::WorktreeActions(ModelHost& host, QObject* parent) : QObject(parent), m_host(host) {}

WorktreeActions::~WorktreeActions()
{
    // The stream's consumer is gone: stop its background work.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly))
        watcher->cancel();
}

// ---- Setters ----

void WorktreeActions::setWorktrees(const std::optional<QList<WorktreeInfo>>& worktrees)
{
    m_worktrees = worktrees;
    emit worktreesChanged();
}

void WorktreeActions::setIsLoadingWorktrees(bool loading)
{
    setAndNotify(this, &WorktreeActions::isLoadingWorktreesChanged, m_isLoadingWorktrees, loading);
}

void WorktreeActions::setRemovingWorktreeID(const std::optional<QString>& id)
{
    setAndNotify(this, &WorktreeActions::removingWorktreeIDChanged, m_removingWorktreeID, id);
}

void WorktreeActions::removeWorktreesWithPath(const QString& path)
{
    if (m_worktrees)
        m_worktrees->removeIf([&](const WorktreeInfo& worktree) { return worktree.path == path; });
    emit worktreesChanged();
}

// ---- Discovery ----

void WorktreeActions::consumeWorktreeUpdates(std::function<void(const QList<WorktreeInfo>&)> onSnapshot,
                                             std::function<void()> onFinished)
{
    // The stream: a future fed by a promise on a background task, read in order on the UI thread.
    auto promise = std::make_shared<QPromise<QList<WorktreeInfo>>>();
    // Shared by the pool task and the watcher's `destroyed` handler, so it stays valid whichever
    // of them ends first.
    const Cancellation::Flag cancelled = Cancellation::makeFlag();
    auto* watcher = new QFutureWatcher<QList<WorktreeInfo>>(this);
    connect(watcher, &QObject::destroyed, [cancelled] { cancelled->store(true); });
    PacedDelivery<QList<WorktreeInfo>>::attach(watcher, std::move(onSnapshot), std::move(onFinished));
    promise->start();
    watcher->setFuture(promise->future());
    // The task holds the promise and the flag but not this object, so it may outlive it.
    QThreadPool::globalInstance()->start(
        [promise, cancelled] {
            Cancellation::Scope scope(cancelled);
            // The stream ends whatever discovery does, so the scan that waits for it ends too.
            try {
                WorktreeDiscovery::discover(
                    [&](const QList<WorktreeInfo>& snapshot) { promise->addResult(snapshot); });
            } catch (...) {
            }
            promise->finish();
        },
        AppModelPriority::utility);
}

void WorktreeActions::discoverWorktrees(bool force, std::function<void()> done)
{
    // `force` overrides an existing list but not a running load: a forced call during a load
    // starts nothing and calls `done` before that load has ended.
    if ((!force && m_worktrees) || m_isLoadingWorktrees) {
        if (done)
            done();
        return;
    }
    setIsLoadingWorktrees(true);
    consumeWorktreeUpdates(
        [this](const QList<WorktreeInfo>& snapshot) {
            setWorktrees(snapshot);
            applyWorktreeEntries();
        },
        [this, done] {
            setIsLoadingWorktrees(false);
            if (done)
                done();
        });
}

void WorktreeActions::applyWorktreeEntries()
{
    // An absent list leaves the rule's result alone, while an empty one applies a result without
    // entries.
    if (!m_worktrees)
        return;
    const QList<CleanRule>& all = BuiltinRules::all();
    const auto rule = std::find_if(all.cbegin(), all.cend(),
                                   [](const CleanRule& r) { return r.id == RuleIds::codexWorktrees; });
    if (rule == all.cend())
        return;
    RuleScanResult result{*rule, {}};
    // A worktree without a known size enters as 0 bytes, so it is still listed.
    for (const WorktreeInfo& worktree : *m_worktrees)
        result.entries.append(ScanEntry{worktree.path, worktree.size.value_or(0), std::nullopt});
    m_host.apply(result);
}

// ---- List and removal ----

void WorktreeActions::loadWorktrees(bool force)
{
    discoverWorktrees(force);
}

void WorktreeActions::removeWorktree(const WorktreeInfo& worktree)
{
    // One removal at a time: a second request is dropped, not queued, until the first has reported
    // back.
    if (m_removingWorktreeID)
        return;
    setRemovingWorktreeID(worktree.path);
    // The worktree is captured by value, because a discovery can replace the list, and with it the
    // row the reference may come from, before the removal ends.
    m_host.runInBackground(
        this, AppModelPriority::userInitiated,
        [worktree] { return CodexWorktreeLister::remove(worktree, worktree.isRisky()); },
        [this, worktree](bool removed) {
            setRemovingWorktreeID(std::nullopt);
            if (!removed) {
                m_host.setLastSummary(ActionSummary::worktreeRemoveFailed(worktree.repoName));
                // Show the state on disk again.
                discoverWorktrees(true);
                return;
            }
            m_host.setLastSummary(
                ActionSummary::worktreeRemoved(worktree.repoName, worktree.size.value_or(0)));
            {
                // Closes before the rule's result is rebuilt, so the scope covers just the list
                // change.
                ModelHost::SpringScope spring(m_host);
                removeWorktreesWithPath(worktree.path);
            }
            applyWorktreeEntries();
        });
}
