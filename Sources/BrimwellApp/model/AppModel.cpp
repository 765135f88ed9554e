/*
 * Holds the scan results, the selection and the route, and runs scans, cleans and OrbStack
 * refinement in the background. A full scan starts the rule scan and the worktree discovery side
 * by side and ends when both are done. Results from either source pass through apply, which
 * replaces the result with the same rule id or holds back a less detailed OrbStack one. Changes
 * emit their own signal and then those of the values derived from them. A clean ends by rescanning
 * the rules it touched. The last part turns this state into maps and strings for QML.
 */
#include "model/AppModel.h"

#include "clean/Cleaner.h"
#include "docker/OrbStackRefresher.h"
#include "model/PacedDelivery.h"
#include "rules/BuiltinRules.h"
#include "scan/CacheScanner.h"
#include "scan/Cancellation.h"
#include "text/Formatting.h"
#include "text/SaturatingMath.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QDir>
#include <QFutureWatcher>
#include <QJSValue>
#include <QPromise>

#include <algorithm>
#include <limits>

namespace {

// The two rules with special handling: the OrbStack result can be refined into a Docker breakdown,
// and the worktree result comes from discovery instead of the scanner.
const QString orbStackRuleID = QStringLiteral("tool.orbstack");
const QString worktreeRuleID = QStringLiteral("tool.codex-worktrees");

// A row of a Docker usage breakdown (made-up paths below the disk image's "docker" folder).
bool isBreakdownRow(const ScanEntry& entry)
{
    // The match needs a slash on both sides, so a path that merely ends in "/docker" is not a
    // breakdown row.
    return entry.url.contains(QStringLiteral("/docker/"));
}

bool isBrokenDown(const RuleScanResult& result)
{
    // One breakdown row is enough; a result without entries counts as not broken down.
    return std::any_of(result.entries.cbegin(), result.entries.cend(), isBreakdownRow);
}

// Finds the first result with this id, or -1 when there is none. Callers must test for -1 before
// indexing the list.
qsizetype indexOfResult(const QList<RuleScanResult>& results, const QString& id)
{
    for (qsizetype index = 0; index < results.size(); ++index) {
        if (results.at(index).id() == id)
            return index;
    }
    return -1;
}

// Sizes go to QML as double, its number type, which is exact up to 2^53 bytes. hasLabel tells a
// missing label from one whose text is empty.
QVariantMap entryMap(const ScanEntry& entry, bool selected)
{
    return {
        {QStringLiteral("id"), entry.id()},
        {QStringLiteral("url"), entry.url},
        {QStringLiteral("size"), double(entry.size)},
        {QStringLiteral("sizeText"), Formatting::bytes(entry.size)},
        {QStringLiteral("label"), entry.label ? entry.label->text() : QString()},
        {QStringLiteral("hasLabel"), entry.label.has_value()},
        {QStringLiteral("selected"), selected},
    };
}

} // namespace

// ---- Spring scope ----

AppModel::SpringScope::SpringScope(AppModel* model) : m_model(model)
{
    // Scopes nest, and only the outermost one signals. A toggleRule called inside withSpring takes
    // the depth 1, 2, 1, 0, which gives one signal at the start and one at the end. The model must
    // outlive the scope.
    if (m_model->m_animationDepth++ == 0)
        emit m_model->animatingChanged();
}

AppModel::SpringScope::~SpringScope()
{
    if (--m_model->m_animationDepth == 0)
        emit m_model->animatingChanged();
}

// ---- Construction ----

AppModel::AppModel(QObject* parent) : QObject(parent)
{
    // The worktree rule is left out because applyWorktreeEntries builds its result from the
    // discovery. With the rule in this list too, two sources would overwrite each other's result.
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id != worktreeRuleID)
            m_scanRules.append(rule);
    }
    for (const CleanRule::Category category : allCategories())
        m_collapsedCategories.insert(category);
}

AppModel::~AppModel()
{
    // The streams' consumer is gone: stop their background work.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly))
        watcher->cancel();
}

// ---- Setters ----

void AppModel::emitResultsDerived()
{
    // The totals depend on the results alone, while the values in emitSelectionDerived depend on
    // both results and selection; a results change therefore has to announce both sets.
    emit totalsChanged();
    emitSelectionDerived();
}

void AppModel::emitSelectionDerived()
{
    // The visible groups belong here because each of their rows carries its selected flags and
    // selected count.
    emit selectionTotalsChanged();
    emit visibleGroupsChanged();
}

void AppModel::setResults(const QList<RuleScanResult>& results)
{
    // Stores and signals without comparing, so even an equal list refreshes the derived values.
    // The selection is not touched: ids without an entry stay in it until pruneSelection runs.
    m_results = results;
    emit resultsChanged();
    emitResultsDerived();
}

void AppModel::setSelectedEntryIDs(const QSet<QString>& ids)
{
    if (m_selectedEntryIDs == ids)
        return;
    m_selectedEntryIDs = ids;
    emit selectedEntryIDsChanged();
    emitSelectionDerived();
}

void AppModel::setIsBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    emit isBusyChanged();
}

void AppModel::setLastSummary(const std::optional<ActionSummary>& summary)
{
    // Two actions in a row with equal outcomes give one signal, since the summaries compare by
    // value.
    if (m_lastSummary == summary)
        return;
    m_lastSummary = summary;
    emit lastSummaryChanged();
}

void AppModel::setRoute(const Route& route)
{
    // Navigating to the route already shown emits nothing, so listeners to routeChanged react only
    // to real changes.
    if (m_route == route)
        return;
    m_route = route;
    emit routeChanged();
}

void AppModel::setShowEmptyRules(bool on)
{
    if (m_showEmptyRules == on)
        return;
    m_showEmptyRules = on;
    emit showEmptyRulesChanged();
    // visibleGroups filters by this switch, so the groups change with it although no result did.
    emit visibleGroupsChanged();
}

void AppModel::setPruningTarget(std::optional<DockerPruneTarget> target)
{
    if (m_pruningTarget == target)
        return;
    m_pruningTarget = target;
    emit pruningTargetChanged();
}

void AppModel::setDockerInventory(const std::optional<DockerInventory>& inventory)
{
    m_dockerInventory = inventory;
    emit dockerInventoryChanged();
}

void AppModel::setIsLoadingInventory(bool loading)
{
    if (m_isLoadingInventory == loading)
        return;
    m_isLoadingInventory = loading;
    emit isLoadingInventoryChanged();
}

void AppModel::setScannedRuleCount(qint64 count)
{
    if (m_scannedRuleCount == count)
        return;
    m_scannedRuleCount = count;
    emit scannedRuleCountChanged();
}

void AppModel::setDiskSpace(const std::optional<DiskSpace>& space)
{
    if (m_diskSpace == space)
        return;
    m_diskSpace = space;
    emit diskSpaceChanged();
}

void AppModel::setCollapsedCategories(const QSet<CleanRule::Category>& categories)
{
    if (m_collapsedCategories == categories)
        return;
    m_collapsedCategories = categories;
    emit collapsedCategoriesChanged();
    // Each group's map for QML contains its collapsed flag, so the groups have to be read again as
    // well.
    emit visibleGroupsChanged();
}

void AppModel::setWorktrees(const std::optional<QList<WorktreeInfo>>& worktrees)
{
    // No value means that nothing has been discovered yet, while an empty list means that
    // discovery found none. discoverWorktrees relies on this difference to decide whether it can
    // skip its work.
    m_worktrees = worktrees;
    emit worktreesChanged();
}

void AppModel::setIsLoadingWorktrees(bool loading)
{
    if (m_isLoadingWorktrees == loading)
        return;
    m_isLoadingWorktrees = loading;
    emit isLoadingWorktreesChanged();
}

void AppModel::setRemovingWorktreeID(const std::optional<QString>& id)
{
    if (m_removingWorktreeID == id)
        return;
    m_removingWorktreeID = id;
    emit removingWorktreeIDChanged();
}

void AppModel::setIsStartingOrbStack(bool starting)
{
    if (m_isStartingOrbStack == starting)
        return;
    m_isStartingOrbStack = starting;
    emit isStartingOrbStackChanged();
}

void AppModel::setRunningCommandRuleID(const std::optional<QString>& id)
{
    if (m_runningCommandRuleID == id)
        return;
    m_runningCommandRuleID = id;
    emit runningCommandRuleIDChanged();
}

void AppModel::setIsRefiningOrbStack(bool refining)
{
    if (m_isRefiningOrbStack == refining)
        return;
    m_isRefiningOrbStack = refining;
    emit isRefiningOrbStackChanged();
}

void AppModel::setPendingOrbStackDiskEntries(const std::optional<QList<ScanEntry>>& entries)
{
    if (m_pendingOrbStackDiskEntries == entries)
        return;
    // These are plain disk entries that arrived while a breakdown was on display. They wait here
    // until a refinement has replaced the rows or failed.
    m_pendingOrbStackDiskEntries = entries;
    emit pendingOrbStackDiskEntriesChanged();
}

void AppModel::setTopSessions(const std::optional<QList<ScanEntry>>& sessions)
{
    if (m_topSessions == sessions)
        return;
    m_topSessions = sessions;
    emit topSessionsChanged();
}

void AppModel::setIsLoadingTopSessions(bool loading)
{
    if (m_isLoadingTopSessions == loading)
        return;
    m_isLoadingTopSessions = loading;
    emit isLoadingTopSessionsChanged();
}

// ---- In-place changes ----

void AppModel::replaceOrAppendResult(const RuleScanResult& result)
{
    // An existing result is replaced at its old position. That order matters later, because the
    // stable sort in visibleGroups uses it to place rules of equal size.
    const qsizetype index = indexOfResult(m_results, result.id());
    if (index >= 0)
        m_results[index] = result;
    else
        m_results.append(result);
    emit resultsChanged();
    emitResultsDerived();
}

void AppModel::incrementScannedRuleCount()
{
    ++m_scannedRuleCount;
    emit scannedRuleCountChanged();
}

void AppModel::removeWorktreesWithPath(const QString& path)
{
    // Changes the worktree list alone; the worktree rule's result keeps its entry until
    // applyWorktreeEntries builds it again. The signal goes out even when no path matched.
    if (m_worktrees)
        m_worktrees->removeIf([&](const WorktreeInfo& worktree) { return worktree.path == path; });
    emit worktreesChanged();
}

void AppModel::removeTopSessionsWithPaths(const QSet<QString>& paths)
{
    if (m_topSessions)
        m_topSessions->removeIf([&](const ScanEntry& entry) { return paths.contains(entry.id()); });
    emit topSessionsChanged();
}

// ---- Derived values ----

QString AppModel::scanProgressText() const
{
    // The extra 1 stands for the worktree discovery, which finishFullScanIfDone counts. If 30
    // rules report once each, the text stays at 30/31 until both streams have ended, then reaches
    // 31/31.
    return QString::number(m_scannedRuleCount) + QLatin1Char('/') + QString::number(m_scanRules.size() + 1);
}

qint64 AppModel::totalBytes() const
{
    qint64 sum = 0;
    for (const RuleScanResult& result : m_results)
        sum = saturatingAdd(sum, result.totalSize());
    return sum;
}

qint64 AppModel::directlyCleanableBytes() const
{
    qint64 sum = 0;
    for (const RuleScanResult& result : m_results) {
        // Report-only rules can't be selected by the toggles and are skipped by clean, so their
        // size is not offered as cleanable.
        if (result.rule.safety != SafetyLevel::reportOnly)
            sum = saturatingAdd(sum, result.totalSize());
    }
    return sum;
}

qint64 AppModel::selectedBytes() const
{
    // Walks the entries and not the selected ids, because the set stores no sizes. A selected id
    // whose entry is gone adds nothing here.
    qint64 sum = 0;
    for (const RuleScanResult& result : m_results) {
        for (const ScanEntry& entry : result.entries) {
            if (m_selectedEntryIDs.contains(entry.id()))
                sum = saturatingAdd(sum, entry.size);
        }
    }
    return sum;
}

qint64 AppModel::selectedEntryCount() const
{
    qint64 count = 0;
    for (const RuleScanResult& result : m_results) {
        for (const ScanEntry& entry : result.entries) {
            if (m_selectedEntryIDs.contains(entry.id()))
                ++count;
        }
    }
    return count;
}

qint64 AppModel::categoryBytes(CleanRule::Category category) const
{
    qint64 sum = 0;
    for (const RuleScanResult& result : m_results) {
        if (result.rule.category == category)
            sum = saturatingAdd(sum, result.totalSize());
    }
    return sum;
}

std::optional<RuleScanResult> AppModel::result(const QString& id) const
{
    const qsizetype index = indexOfResult(m_results, id);
    if (index < 0)
        return std::nullopt;
    // Hands out a copy, so the caller's value stays usable when a later change replaces or moves
    // the results in the list.
    return m_results.at(index);
}

RuleSelection AppModel::selection(const RuleScanResult& result) const
{
    qsizetype selected = 0;
    for (const ScanEntry& entry : result.entries) {
        if (m_selectedEntryIDs.contains(entry.id()))
            ++selected;
    }
    // This test has to come first: a rule without entries has 0 selected of 0, which the
    // comparison below would report as all. With 3 entries, 0 selected gives none, 2 give partial
    // and 3 give all.
    if (selected == 0)
        return RuleSelection::none;
    return selected == result.entries.size() ? RuleSelection::all : RuleSelection::partial;
}

QList<VisibleGroup> AppModel::visibleGroups() const
{
    QList<VisibleGroup> groups;
    for (const CleanRule::Category category : allCategories()) {
        QList<RuleScanResult> members;
        for (const RuleScanResult& result : m_results) {
            // A result of 0 bytes is listed only with the empty-rule switch on.
            if (result.rule.category == category && (m_showEmptyRules || result.totalSize() > 0))
                members.append(result);
        }
        // Largest first, with equal sizes kept in result order so that rows don't swap places
        // between refreshes: sizes 5, 9, 5 become 9 and then the two 5s as they were.
        std::stable_sort(
            members.begin(), members.end(),
            [](const RuleScanResult& a, const RuleScanResult& b) { return a.totalSize() > b.totalSize(); });
        // A category without members gets no group, whatever the empty-rule switch says.
        if (!members.isEmpty())
            groups.append(VisibleGroup{category, members});
    }
    return groups;
}

// ---- Selection and expansion ----

void AppModel::toggleRule(const RuleScanResult& result)
{
    if (result.rule.safety == SafetyLevel::reportOnly)
        return;
    QStringList paths;
    for (const ScanEntry& entry : result.entries)
        paths.append(entry.id());
    // Opened before the change and closed after the signals, so listeners run while the spring is
    // active.
    SpringScope spring(this);
    // A partly selected rule is completed first, and only a fully selected one is cleared. From 1
    // of 3 entries, one call selects all 3 and the next selects none.
    if (selection(result) != RuleSelection::all) {
        for (const QString& path : paths)
            m_selectedEntryIDs.insert(path);
    } else {
        for (const QString& path : paths)
            m_selectedEntryIDs.remove(path);
    }
    emit selectedEntryIDsChanged();
    emitSelectionDerived();
}

void AppModel::toggleEntry(const RuleScanResult& result, const QString& entryID)
{
    if (result.rule.safety == SafetyLevel::reportOnly)
        return;
    SpringScope spring(this);
    // remove returns false when the id was not in the set, which makes this a toggle. The id is
    // not checked against the result, so the caller must pass one of its entries.
    if (!m_selectedEntryIDs.remove(entryID))
        m_selectedEntryIDs.insert(entryID);
    emit selectedEntryIDsChanged();
    emitSelectionDerived();
}

void AppModel::toggleExpansion(CleanRule::Category category)
{
    SpringScope spring(this);
    if (!m_collapsedCategories.remove(category))
        m_collapsedCategories.insert(category);
    emit collapsedCategoriesChanged();
    emit visibleGroupsChanged();
}

// Drops selected ids that no longer have an entry in any result. Ids that a rescan found again
// stay selected, which is why scans run this at their end and do not clear the selection.
void AppModel::pruneSelection()
{
    QSet<QString> existing;
    for (const RuleScanResult& result : m_results) {
        for (const ScanEntry& entry : result.entries)
            existing.insert(entry.id());
    }
    m_selectedEntryIDs.intersect(existing);
    emit selectedEntryIDsChanged();
    emitSelectionDerived();
}

// ---- Scan pipeline ----

void AppModel::consumeScan(const QList<CleanRule>& rules, std::function<void(const RuleScanResult&)> onResult,
                           std::function<void()> onFinished)
{
    auto* watcher = new QFutureWatcher<RuleScanResult>(this);
    // The handlers are attached before the future is set, so that results arriving at once are not
    // missed. The watcher is a child of the model, which lets the destructor find and cancel it.
    PacedDelivery<RuleScanResult>::attach(watcher, std::move(onResult), std::move(onFinished));
    watcher->setFuture(CacheScanner::scan(rules));
}

void AppModel::consumeWorktreeUpdates(std::function<void(const QList<WorktreeInfo>&)> onSnapshot,
                                      std::function<void()> onFinished)
{
    // The stream: a future fed by a promise on a background task, read in order on the UI thread.
    auto promise = std::make_shared<QPromise<QList<WorktreeInfo>>>();
    const Cancellation::Flag cancelled = Cancellation::makeFlag();
    auto* watcher = new QFutureWatcher<QList<WorktreeInfo>>(this);
    // Links the task's lifetime to its watcher: once the watcher is destroyed, the flag is raised
    // for the background task. The lambda holds its own reference to the flag, so it still works
    // while the model is being torn down.
    connect(watcher, &QObject::destroyed, [cancelled] { cancelled->store(true); });
    PacedDelivery<QList<WorktreeInfo>>::attach(watcher, std::move(onSnapshot), std::move(onFinished));
    promise->start();
    watcher->setFuture(promise->future());
    // The promise is held through a shared pointer because a QPromise can be moved but not copied;
    // it also has to live on after this method returns.
    QThreadPool::globalInstance()->start(
        [promise, cancelled] {
            Cancellation::Scope scope(cancelled);
            // The stream ends whatever discovery does, so the scan that waits for it ends too.
            try {
                // Each snapshot is a full list that replaces the previous one on the UI thread,
                // not an addition to it.
                WorktreeDiscovery::discover(
                    [&](const QList<WorktreeInfo>& snapshot) { promise->addResult(snapshot); });
            } catch (...) {
            }
            promise->finish();
        },
        AppModelPriority::utility);
}

void AppModel::scan()
{
    // Scans and cleans share this flag, so neither starts while the other runs. Old results stay
    // in place during the scan and are replaced one by one.
    if (m_isBusy)
        return;
    setIsBusy(true);
    setScannedRuleCount(0);
    setDiskSpace(DiskSpace::current(QDir::homePath()));

    // Both flags must be reset before discovery is started, because discoverWorktrees calls its
    // callback at once when a discovery is already running. A reset after that call would wipe the
    // mark, and the scan would stay busy.
    m_fullScanRulesDone = false;
    m_fullScanDiscoveryDone = false;
    discoverWorktrees(true, [this] {
        m_fullScanDiscoveryDone = true;
        finishFullScanIfDone();
    });
    consumeScan(
        m_scanRules,
        [this](const RuleScanResult& result) {
            incrementScannedRuleCount();
            apply(result);
        },
        [this] {
            m_fullScanRulesDone = true;
            finishFullScanIfDone();
        });
}

void AppModel::finishFullScanIfDone()
{
    // Called at the end of each stream; the first call returns here and the second finishes the
    // scan, whichever stream was slower.
    if (!m_fullScanRulesDone || !m_fullScanDiscoveryDone)
        return;
    incrementScannedRuleCount();
    // Runs after the last result, since only then is it known which of the old entries are gone.
    pruneSelection();
    setIsBusy(false);
}

void AppModel::rescanRules(const QSet<QString>& ruleIDs)
{
    // Picks from the scanner's own rules and ignores other ids, including that of the worktree
    // rule. This rescan leaves the busy flag and the progress count alone.
    QList<CleanRule> rules;
    for (const CleanRule& rule : m_scanRules) {
        if (ruleIDs.contains(rule.id))
            rules.append(rule);
    }
    if (rules.isEmpty())
        return;
    // Remembered now and used after the stream has ended, when the new OrbStack result, if any, is
    // already in place.
    const bool refine = ruleIDs.contains(orbStackRuleID);
    consumeScan(
        rules, [this](const RuleScanResult& result) { apply(result); },
        [this, refine] {
            pruneSelection();
            if (refine)
                refineOrbStackIfNeeded(false);
        });
}

void AppModel::apply(const RuleScanResult& result)
{
    if (result.id() == orbStackRuleID) {
        const qsizetype index = indexOfResult(m_results, orbStackRuleID);
        // A fresh scan knows only the disk image, so applying it would collapse a breakdown on
        // display into plain rows. The new entries are parked instead, and the refinement swaps
        // the rows in one step.
        if (index >= 0 && isBrokenDown(m_results.at(index)) && !isBrokenDown(result)) {
            setPendingOrbStackDiskEntries(result.entries);
            refineOrbStackIfNeeded(false);
            return;
        }
    }
    SpringScope spring(this);
    replaceOrAppendResult(result);
}

void AppModel::refineOrbStackIfNeeded(bool force)
{
    // One refinement at a time; the flag is cleared at the end of its callback.
    if (m_isRefiningOrbStack)
        return;
    const qsizetype index = indexOfResult(m_results, orbStackRuleID);
    if (index < 0)
        return;
    const RuleScanResult& current = m_results.at(index);
    const bool needs = !isBrokenDown(current);
    QList<ScanEntry> diskEntries;
    // Parked entries are newer than those in the current result, so they go first. Otherwise the
    // input is the current rows without the breakdown, since those rows are not real files.
    if (m_pendingOrbStackDiskEntries) {
        diskEntries = *m_pendingOrbStackDiskEntries;
    } else {
        for (const ScanEntry& entry : current.entries) {
            if (!isBreakdownRow(entry))
                diskEntries.append(entry);
        }
    }
    if (diskEntries.isEmpty())
        return;
    // Runs when forced, when there is no breakdown yet or when parked entries wait. A result that
    // is already broken down, with nothing parked and no force, is left as it is.
    if (!force && !needs && !m_pendingOrbStackDiskEntries)
        return;

    setIsRefiningOrbStack(true);
    runInBackground(
        AppModelPriority::utility, [diskEntries] { return OrbStackRefresher::refinedEntries(diskEntries); },
        [this](std::optional<QList<ScanEntry>> refined) {
            // Without a refined list the parked entries are shown as they are, so the sizes are at
            // least current. With neither, the result keeps its rows. The copy is taken before the
            // parked entries are cleared below.
            const std::optional<QList<ScanEntry>> entries = refined ? refined : m_pendingOrbStackDiskEntries;
            setPendingOrbStackDiskEntries(std::nullopt);
            if (entries) {
                // Looked up again because the results may have changed while the background work
                // ran; the earlier index could point to another rule or to nothing.
                const qsizetype at = indexOfResult(m_results, orbStackRuleID);
                if (at >= 0) {
                    SpringScope spring(this);
                    m_results[at] = RuleScanResult{m_results.at(at).rule, *entries};
                    emit resultsChanged();
                    emitResultsDerived();
                }
            }
            setIsRefiningOrbStack(false);
        });
}

void AppModel::discoverWorktrees(bool force, std::function<void()> done)
{
    // The callback is called even when no discovery is started, and then before this method
    // returns. A full scan needs that call to finish, so an early return must not drop it.
    if ((!force && m_worktrees) || m_isLoadingWorktrees) {
        if (done)
            done();
        return;
    }
    setIsLoadingWorktrees(true);
    consumeWorktreeUpdates(
        [this](const QList<WorktreeInfo>& snapshot) {
            // Every snapshot updates both the worktree list and the rule's result, so the two stay
            // in step while sizes are still coming in.
            setWorktrees(snapshot);
            applyWorktreeEntries();
        },
        [this, done] {
            setIsLoadingWorktrees(false);
            if (done)
                done();
        });
}

void AppModel::applyWorktreeEntries()
{
    if (!m_worktrees)
        return;
    const QList<CleanRule>& all = BuiltinRules::all();
    const auto rule =
        std::find_if(all.cbegin(), all.cend(), [](const CleanRule& r) { return r.id == worktreeRuleID; });
    if (rule == all.cend())
        return;
    RuleScanResult result{*rule, {}};
    // A worktree that has not been measured yet is entered with 0 bytes, and a later snapshot with
    // its size corrects that.
    for (const WorktreeInfo& worktree : *m_worktrees)
        result.entries.append(ScanEntry{worktree.path, worktree.size.value_or(0), std::nullopt});
    apply(result);
}

// ---- Clean ----

void AppModel::clean(CleanMethod method)
{
    if (m_isBusy)
        return;
    QList<ScanEntry> entries;
    QSet<QString> affected;
    for (const RuleScanResult& result : m_results) {
        // Entries of report-only rules are never handed to the cleaner, even if their ids are in
        // the selection. Their rule still counts as affected, so it is rescanned when something
        // else was cleaned.
        const bool reportOnly = result.rule.safety == SafetyLevel::reportOnly;
        for (const ScanEntry& entry : result.entries) {
            if (!m_selectedEntryIDs.contains(entry.id()))
                continue;
            affected.insert(result.id());
            if (!reportOnly)
                entries.append(entry);
        }
    }
    // Leaves before the busy flag is set, so an empty clean changes neither the state nor the last
    // summary.
    if (entries.isEmpty())
        return;

    setIsBusy(true);
    runInBackground(
        AppModelPriority::userInitiated, [entries, method] { return Cleaner::clean(entries, method, false); },
        [this, method, affected](const CleanResult& outcome) {
            setLastSummary(ActionSummary::cleaned(outcome.freedBytes, method == CleanMethod::trash,
                                                  qint64(outcome.failures.size())));
            // The whole selection is dropped, including entries that failed, so a second clean
            // can't repeat them without a new choice.
            setSelectedEntryIDs({});
            setIsBusy(false);
            setDiskSpace(DiskSpace::current(QDir::homePath()));
            // Comes after the busy flag is cleared: the rescan runs in the background without
            // blocking a new scan or clean.
            rescanRules(affected);
        },
        [entries] {
            // The clean broke off: nothing it did is known to have succeeded.
            CleanResult failed;
            // Listing every entry makes the failure count match what was sent: 4 entries give a
            // summary with 4 failures.
            for (const ScanEntry& entry : entries)
                failed.failures.append(CleanResult::Failure{entry.url, QString()});
            return failed;
        });
}

// ---- QML-facing layer ----

QVariantMap AppModel::resultView(const QString& ruleID) const
{
    const qsizetype index = indexOfResult(m_results, ruleID);
    // An unknown id gives an empty map, which QML can meet when a route names a rule without a
    // result.
    if (index < 0)
        return {};
    const RuleScanResult& result = m_results.at(index);
    QVariantList entries;
    qsizetype selectedCount = 0;
    for (const ScanEntry& entry : result.entries) {
        const bool selected = m_selectedEntryIDs.contains(entry.id());
        selectedCount += selected ? 1 : 0;
        entries.append(entryMap(entry, selected));
    }
    const qint64 total = result.totalSize();
    return {
        {QStringLiteral("id"), result.id()},
        {QStringLiteral("name"), result.rule.name()},
        {QStringLiteral("note"), result.rule.note()},
        {QStringLiteral("category"), rawValue(result.rule.category)},
        {QStringLiteral("safety"), rawValue(result.rule.safety)},
        {QStringLiteral("reportOnly"), result.rule.safety == SafetyLevel::reportOnly},
        {QStringLiteral("total"), double(total)},
        {QStringLiteral("totalText"), Formatting::bytes(total)},
        {QStringLiteral("selection"), rawValue(selection(result))},
        {QStringLiteral("selectedCount"), qlonglong(selectedCount)},
        {QStringLiteral("patterns"), result.rule.paths},
        {QStringLiteral("entries"), entries},
    };
}

QStringList AppModel::selectedEntryIDsView() const
{
    QStringList ids(m_selectedEntryIDs.cbegin(), m_selectedEntryIDs.cend());
    // A QSet has no stable order; sorting gives equal selections the same list.
    ids.sort();
    return ids;
}

QString AppModel::lastSummaryText() const
{
    return m_lastSummary ? m_lastSummary->text() : QString();
}

QString AppModel::routeKind() const
{
    return kindText(m_route);
}

QString AppModel::routeValue() const
{
    if (const auto category = m_route.categoryValue())
        return rawValue(*category);
    // A category route gives the category's raw value, a rule route the rule id and any other
    // route an empty string.
    return m_route.ruleID().value_or(QString());
}

QString AppModel::pruningTargetRaw() const
{
    return m_pruningTarget ? rawValue(*m_pruningTarget) : QString();
}

QVariantMap AppModel::diskSpaceView() const
{
    // Only "present" is set when the disk space is unknown, so QML must test it before reading the
    // other keys.
    if (!m_diskSpace)
        return {{QStringLiteral("present"), false}};
    return {
        {QStringLiteral("present"), true},
        {QStringLiteral("volumeName"), m_diskSpace->displayName()},
        {QStringLiteral("total"), double(m_diskSpace->total)},
        {QStringLiteral("available"), double(m_diskSpace->available)},
        {QStringLiteral("used"), double(m_diskSpace->used())},
    };
}

QStringList AppModel::collapsedCategoriesView() const
{
    QStringList list;
    // Follows the fixed category order, because the order of the set may vary.
    for (const CleanRule::Category category : allCategories()) {
        if (m_collapsedCategories.contains(category))
            list.append(rawValue(category));
    }
    return list;
}

QVariantList AppModel::worktreesView() const
{
    QVariantList list;
    // An empty list stands both for "not discovered yet" and for "none found".
    if (!m_worktrees)
        return list;
    for (const WorktreeInfo& worktree : *m_worktrees) {
        // Optional values are given as a pair of value and flag. An unmeasured worktree has size
        // -1 and measured false, which keeps it apart from one measured at 0 bytes.
        list.append(QVariantMap{
            {QStringLiteral("id"), worktree.id()},
            {QStringLiteral("path"), worktree.path},
            {QStringLiteral("repoName"), worktree.repoName},
            {QStringLiteral("parentRepo"), worktree.parentRepo},
            {QStringLiteral("branch"), worktree.branch.value_or(QString())},
            {QStringLiteral("hasBranch"), worktree.branch.has_value()},
            {QStringLiteral("size"), worktree.size ? double(*worktree.size) : -1.0},
            {QStringLiteral("measured"), worktree.size.has_value()},
            {QStringLiteral("lastModified"),
             worktree.lastModified ? QVariant(*worktree.lastModified) : QVariant()},
            {QStringLiteral("dirtyFiles"), qlonglong(worktree.dirtyFiles)},
            {QStringLiteral("orphanCommits"), qlonglong(worktree.orphanCommits)},
            {QStringLiteral("hasRemote"), worktree.hasRemote},
            {QStringLiteral("isRisky"), worktree.isRisky()},
        });
    }
    return list;
}

QVariantList AppModel::topSessionsView() const
{
    QVariantList list;
    if (!m_topSessions)
        return list;
    for (const ScanEntry& entry : *m_topSessions)
        list.append(entryMap(entry, false));
    return list;
}

QVariantMap AppModel::categoryBytesView() const
{
    QVariantMap map;
    // Every category gets a key, also at 0 bytes, so QML can read any of them without a check.
    for (const CleanRule::Category category : allCategories())
        map.insert(rawValue(category), double(categoryBytes(category)));
    return map;
}

QVariantList AppModel::visibleGroupsView() const
{
    QVariantList list;
    for (const VisibleGroup& group : visibleGroups()) {
        QVariantList results;
        for (const RuleScanResult& result : group.results)
            results.append(resultView(result.id()));
        const qint64 total = group.total();
        list.append(QVariantMap{
            {QStringLiteral("category"), rawValue(group.category)},
            {QStringLiteral("name"), displayName(group.category)},
            {QStringLiteral("total"), double(total)},
            {QStringLiteral("totalText"), Formatting::bytes(total)},
            {QStringLiteral("summary"), group.summary()},
            {QStringLiteral("collapsed"), m_collapsedCategories.contains(group.category)},
            {QStringLiteral("results"), results},
        });
    }
    return list;
}

void AppModel::toggleRuleById(const QString& ruleID)
{
    // An id without a result is ignored. The toggle works on a copy, which stays valid while the
    // signals run.
    if (const auto found = result(ruleID))
        toggleRule(*found);
}

void AppModel::toggleEntryById(const QString& ruleID, const QString& entryID)
{
    if (const auto found = result(ruleID))
        toggleEntry(*found, entryID);
}

void AppModel::toggleExpansionByRaw(const QString& category)
{
    if (const auto value = categoryFromRawValue(category))
        toggleExpansion(*value);
}

void AppModel::showOverview(bool animated)
{
    // The optional scope lives until the end of the method, so routeChanged is emitted inside the
    // spring when animated is true. Otherwise no scope exists and the depth is unchanged.
    std::optional<SpringScope> spring;
    if (animated)
        spring.emplace(this);
    setRoute(Route::overview());
}

void AppModel::showCategory(const QString& category, bool animated)
{
    // Checked before the spring is opened, so an unknown category changes nothing and emits no
    // animation signals.
    const auto value = categoryFromRawValue(category);
    if (!value)
        return;
    std::optional<SpringScope> spring;
    if (animated)
        spring.emplace(this);
    setRoute(Route::category(*value));
}

void AppModel::showRule(const QString& ruleID, bool animated)
{
    std::optional<SpringScope> spring;
    if (animated)
        spring.emplace(this);
    // The id is not checked against the results, so a route may name a rule that has none.
    setRoute(Route::rule(ruleID));
}

void AppModel::clean(const QString& method)
{
    // An unknown method name starts no clean; there is no fallback to one of the methods.
    if (const auto value = cleanMethodFromRawValue(method))
        clean(*value);
}

void AppModel::withSpring(const QJSValue& change)
{
    // Tested before the spring opens, so a value that is no function causes no animation signals.
    if (!change.isCallable())
        return;
    SpringScope spring(this);
    // The call runs to its end before returning, so all changes it makes directly fall within the
    // spring. A script error comes back as a value, not as a C++ exception; it is logged, and
    // changes made before it stay.
    const QJSValue outcome = change.call();
    if (outcome.isError())
        qWarning("AppModel.withSpring: %s", qPrintable(outcome.toString()));
}
