/*
 * Keeps the scan results and the selection, and computes totals, selection states and visible
 * groups from them on request. Results arrive one rule at a time from a background stream and pass
 * through apply() into the result list; a full scan ends once both that stream and the worktree
 * discovery are done. A clean takes the selected entries, works in the background and then rescans
 * the rules it touched. Changes emit their own signal first and those of the derived values after
 * it, and a SpringScope around a change marks it as animated. The functions at the end take ids
 * and raw strings and forward to the typed ones.
 */
#include "model/AppModel.h"

#include "clean/Cleaner.h"
#include "docker/OrbStackRefresher.h"
#include "model/PacedDelivery.h"
#include "model/SetAndNotify.h"
#include "rules/BuiltinRules.h"
#include "rules/RuleIds.h"
#include "scan/CacheScanner.h"
#include "sizing/Cancellation.h"
#include "text/Formatting.h"
#include "text/SaturatingMath.h"

#include <QDir>
#include <QFutureWatcher>

#include <algorithm>
#include <limits>

namespace {

// A row of a Docker usage breakdown (made-up paths below the disk image's "docker" folder).
bool isBreakdownRow(const ScanEntry& entry)
{
    // Goes by the path text alone: "/a/docker/images" matches, while "/a/docker" does not, as the
    // closing slash is part of the test.
    return entry.url.contains(QStringLiteral("/docker/"));
}

// One breakdown row is enough; a result without entries counts as not broken down.
bool isBrokenDown(const RuleScanResult& result)
{
    return std::any_of(result.entries.cbegin(), result.entries.cend(), isBreakdownRow);
}

// Takes an optional so that a lookup by rule id can be passed straight in; a missing result and a
// missing entry both give nullopt.
std::optional<ScanEntry> entryWithID(const std::optional<RuleScanResult>& result, const QString& entryID)
{
    if (!result)
        return std::nullopt;
    for (const ScanEntry& entry : result->entries) {
        if (entry.id() == entryID)
            return entry;
    }
    return std::nullopt;
}

// Returns the first match or -1. The index holds only until the list changes, so background
// callbacks look it up again.
qsizetype indexOfResult(const QList<RuleScanResult>& results, const QString& id)
{
    for (qsizetype index = 0; index < results.size(); ++index) {
        if (results.at(index).id() == id)
            return index;
    }
    return -1;
}

} // namespace

// ---- Spring scope ----

void AppModel::beginSpring()
{
    // Only the outermost scope signals: depth 0 to 1 emits, 1 to 2 is silent.
    if (m_animationDepth++ == 0)
        emit animatedChanged();
}

void AppModel::endSpring()
{
    // The counterpart: 2 to 1 is silent and 1 to 0 emits. Each call must pair with one
    // beginSpring(), or the depth never returns to 0.
    if (--m_animationDepth == 0)
        emit animatedChanged();
}

// ---- Construction ----

AppModel::AppModel(QObject* parent) : QObject(parent)
{
    // The worktree rule stays out of the list that scan() and rescanRules() draw from; scan() runs
    // the worktree discovery beside the stream instead.
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id != RuleIds::codexWorktrees)
            m_scanRules.append(rule);
    }
    // Every category starts collapsed.
    for (const CleanRule::Category category : allCategories())
        m_collapsedCategories.insert(category);

    // The action objects' signals are passed on as the model's own, so a view needs to listen to
    // the model only.
    connect(&m_dockerActions, &DockerActions::pruningTargetChanged, this, &AppModel::pruningTargetChanged);
    connect(&m_dockerActions, &DockerActions::dockerInventoryChanged, this,
            &AppModel::dockerInventoryChanged);
    connect(&m_dockerActions, &DockerActions::isLoadingInventoryChanged, this,
            &AppModel::isLoadingInventoryChanged);
    connect(&m_dockerActions, &DockerActions::isStartingOrbStackChanged, this,
            &AppModel::isStartingOrbStackChanged);
    connect(&m_worktreeActions, &WorktreeActions::worktreesChanged, this, &AppModel::worktreesChanged);
    connect(&m_worktreeActions, &WorktreeActions::isLoadingWorktreesChanged, this,
            &AppModel::isLoadingWorktreesChanged);
    connect(&m_worktreeActions, &WorktreeActions::removingWorktreeIDChanged, this,
            &AppModel::removingWorktreeIDChanged);
    connect(&m_sessionActions, &SessionActions::topSessionsChanged, this, &AppModel::topSessionsChanged);
    connect(&m_sessionActions, &SessionActions::isLoadingTopSessionsChanged, this,
            &AppModel::isLoadingTopSessionsChanged);
    connect(&m_deviceActions, &DeviceActions::runningCommandRuleIDChanged, this,
            &AppModel::runningCommandRuleIDChanged);
}

void AppModel::setActionToolsForTesting(const ActionTools& tools)
{
    m_dockerActions.setActionTools(tools);
    m_deviceActions.setActionTools(tools);
}

// Works because consumeScan() makes each watcher a direct child of the model. The children are
// still alive here, as QObject deletes them in its own destructor, which runs after this body.
AppModel::~AppModel()
{
    // The streams' consumer is gone: stop their background work.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly))
        watcher->cancel();
}

// ---- Setters ----

void AppModel::emitResultsDerived()
{
    emit totalsChanged();
    // The selected bytes and count are computed from the results, so new results can change them
    // even when the selection stays the same.
    emitSelectionDerived();
}

void AppModel::emitSelectionDerived()
{
    emit selectionTotalsChanged();
    emit visibleGroupsChanged();
}

// Notifies without comparing. The selection is left alone, so ids of entries that are gone stay in
// it until pruneSelection() runs.
void AppModel::setResults(const QList<RuleScanResult>& results)
{
    m_results = results;
    emit resultsChanged();
    emitResultsDerived();
}

void AppModel::setSelectedEntryIDs(const QSet<QString>& ids)
{
    // The derived signals follow only when the set really changed.
    if (setAndNotify(this, &AppModel::selectedEntryIDsChanged, m_selectedEntryIDs, ids))
        emitSelectionDerived();
}

void AppModel::setIsBusy(bool busy)
{
    setAndNotify(this, &AppModel::isBusyChanged, m_isBusy, busy);
}

void AppModel::setLastSummary(const std::optional<ActionSummary>& summary)
{
    setAndNotify(this, &AppModel::lastSummaryChanged, m_lastSummary, summary);
}

void AppModel::setRoute(const Route& route)
{
    setAndNotify(this, &AppModel::routeChanged, m_route, route);
}

void AppModel::setShowEmptyRules(bool on)
{
    if (setAndNotify(this, &AppModel::showEmptyRulesChanged, m_showEmptyRules, on))
        emit visibleGroupsChanged();
}

void AppModel::setScannedRuleCount(qint64 count)
{
    setAndNotify(this, &AppModel::scannedRuleCountChanged, m_scannedRuleCount, count);
}

void AppModel::setDiskSpace(const std::optional<DiskSpace>& space)
{
    setAndNotify(this, &AppModel::diskSpaceChanged, m_diskSpace, space);
}

void AppModel::setCollapsedCategories(const QSet<CleanRule::Category>& categories)
{
    if (setAndNotify(this, &AppModel::collapsedCategoriesChanged, m_collapsedCategories, categories))
        emit visibleGroupsChanged();
}

void AppModel::setIsRefiningOrbStack(bool refining)
{
    setAndNotify(this, &AppModel::isRefiningOrbStackChanged, m_isRefiningOrbStack, refining);
}

void AppModel::setPendingOrbStackDiskEntries(const std::optional<QList<ScanEntry>>& entries)
{
    setAndNotify(this, &AppModel::pendingOrbStackDiskEntriesChanged, m_pendingOrbStackDiskEntries, entries);
}

// ---- In-place changes ----

void AppModel::replaceOrAppendResult(const RuleScanResult& result)
{
    // Replacing in place keeps the rule's position, which visibleGroups() uses to order rules of
    // equal size; appending would make them swap places after a rescan.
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

// ---- Derived values ----

QString AppModel::scanProgressText() const
{
    // The extra 1 stands for the worktree discovery, counted in finishFullScanIfDone(). With 20
    // rules in the stream the text climbs from "0/21" to "20/21" and reaches "21/21" only when
    // both halves are done.
    return QString::number(m_scannedRuleCount) + QLatin1Char('/') + QString::number(m_scanRules.size() + 1);
}

// Computed afresh on each call. The sums here use saturatingAdd instead of +, since overflow of a
// signed qint64 is undefined.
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
        // Report-only rules are left out because clean() never hands their entries to the Cleaner.
        if (result.rule.safety != SafetyLevel::reportOnly)
            sum = saturatingAdd(sum, result.totalSize());
    }
    return sum;
}

// Walks the entries rather than the id set, so a selected id whose entry is gone adds nothing.
qint64 AppModel::selectedBytes() const
{
    qint64 sum = 0;
    for (const RuleScanResult& result : m_results) {
        for (const ScanEntry& entry : result.entries) {
            if (m_selectedEntryIDs.contains(entry.id()))
                sum = saturatingAdd(sum, entry.size);
        }
    }
    return sum;
}

// Can be lower than the size of the id set, for the same reason as in selectedBytes().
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
    // Hands out a copy, which stays valid when the list changes later.
    return m_results.at(index);
}

RuleSelection AppModel::selection(const RuleScanResult& result) const
{
    qsizetype selected = 0;
    for (const ScanEntry& entry : result.entries) {
        if (m_selectedEntryIDs.contains(entry.id()))
            ++selected;
    }
    // Tested before the comparison below, so a rule with no entries is `none` and not `all` (0 ==
    // 0). Of 3 entries, 2 selected give `partial` and 3 give `all`.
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
            // A rule of size 0 shows only while the empty-rule switch is on.
            if (result.rule.category == category && (m_showEmptyRules || result.totalSize() > 0))
                members.append(result);
        }
        // Largest first; the stable sort keeps equal sizes in result order, so rules do not trade
        // places between calls.
        std::stable_sort(
            members.begin(), members.end(),
            [](const RuleScanResult& a, const RuleScanResult& b) { return a.totalSize() > b.totalSize(); });
        // A category with no rule to show gets no group at all.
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
    // Opened before the change and alive until the function returns, so the signals below go out
    // while the model counts as animated.
    SpringScope spring(*this);
    // A partly selected rule is completed first: with 2 of 3 entries selected, one toggle selects
    // all 3 and the next clears them.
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
    SpringScope spring(*this);
    // remove() reports whether the id was there, so one call both tests and deselects; the insert
    // runs only when nothing was removed.
    if (!m_selectedEntryIDs.remove(entryID))
        m_selectedEntryIDs.insert(entryID);
    emit selectedEntryIDsChanged();
    emitSelectionDerived();
}

void AppModel::toggleExpansion(CleanRule::Category category)
{
    SpringScope spring(*this);
    if (!m_collapsedCategories.remove(category))
        m_collapsedCategories.insert(category);
    emit collapsedCategoriesChanged();
    emit visibleGroupsChanged();
}

// Drops ids that no longer belong to a result: a selection of a, b and x with entries a, b and c
// becomes a and b. The signals go out even when nothing was dropped.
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
    // Parented to the model so that the destructor finds and cancels it.
    auto* watcher = new QFutureWatcher<RuleScanResult>(this);
    // Attached before the future is set, since a scan that is already delivering could otherwise
    // signal before anyone listens.
    PacedDelivery<RuleScanResult>::attach(watcher, std::move(onResult), std::move(onFinished));
    watcher->setFuture(CacheScanner::scan(rules));
}

void AppModel::scan()
{
    // Scan and clean share the busy flag, so neither starts while the other holds it.
    if (m_isBusy)
        return;
    setIsBusy(true);
    setScannedRuleCount(0);
    setDiskSpace(DiskSpace::current(QDir::homePath()));

    // Both flags are reset before either half starts, because the halves may finish in either
    // order and the later one ends the scan.
    m_fullScanRulesDone = false;
    m_fullScanDiscoveryDone = false;
    m_worktreeActions.discoverWorktrees(true, [this] {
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
    // Called once by each half; the first call returns here and the second goes on.
    if (!m_fullScanRulesDone || !m_fullScanDiscoveryDone)
        return;
    incrementScannedRuleCount();
    // Waits for both halves, so the selection is checked against the new results of the whole
    // scan.
    pruneSelection();
    setIsBusy(false);
}

// Refreshes some rules without touching the busy flag or the progress count. Ids outside the scan
// list are ignored, and with none left no stream starts.
void AppModel::rescanRules(const QSet<QString>& ruleIDs)
{
    QList<CleanRule> rules;
    for (const CleanRule& rule : m_scanRules) {
        if (ruleIDs.contains(rule.id))
            rules.append(rule);
    }
    if (rules.isEmpty())
        return;
    const bool refine = ruleIDs.contains(RuleIds::orbStack);
    consumeScan(
        rules, [this](const RuleScanResult& result) { apply(result); },
        [this, refine] {
            pruneSelection();
            // Runs after the stream's end, when the fresh disk entries are in place or pending.
            if (refine)
                refineOrbStackIfNeeded(false);
        });
}

void AppModel::apply(const RuleScanResult& result)
{
    if (result.id() == RuleIds::orbStack) {
        const qsizetype index = indexOfResult(m_results, RuleIds::orbStack);
        // The shown result is split into breakdown rows and the new one is not. Storing it now
        // would make the rows vanish until the next refinement, so its entries wait as pending.
        if (index >= 0 && isBrokenDown(m_results.at(index)) && !isBrokenDown(result)) {
            setPendingOrbStackDiskEntries(result.entries);
            // Must follow the line above: the pending entries are what makes an unforced
            // refinement run although the shown result is already broken down.
            refineOrbStackIfNeeded(false);
            return;
        }
    }
    SpringScope spring(*this);
    replaceOrAppendResult(result);
}

// Turns the OrbStack disk entries into refined ones in the background and swaps them into the
// result. `force` repeats this even when the breakdown is shown and nothing is pending.
void AppModel::refineOrbStackIfNeeded(bool force)
{
    if (m_isRefiningOrbStack)
        return;
    const qsizetype index = indexOfResult(m_results, RuleIds::orbStack);
    if (index < 0)
        return;
    const RuleScanResult& current = m_results.at(index);
    const bool needs = !isBrokenDown(current);
    QList<ScanEntry> diskEntries;
    // Pending entries come from a newer scan than the shown ones, so they win. Otherwise the
    // breakdown rows are filtered out, as their made-up paths are no input for a refinement.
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
    // A result already broken down with nothing pending needs no work unless forced.
    if (!force && !needs && !m_pendingOrbStackDiskEntries)
        return;

    // Raised before the background work starts, so further calls return at the top until the
    // callback lowers it.
    setIsRefiningOrbStack(true);
    runInBackground(
        this, AppModelPriority::utility,
        [diskEntries] { return OrbStackRefresher::refinedEntries(diskEntries); },
        [this](std::optional<QList<ScanEntry>> refined) {
            // If the refinement gives nothing, the pending raw entries are shown instead, so the
            // latest scan is not lost; without those the old result stays. Copied before the reset
            // on the next line.
            const std::optional<QList<ScanEntry>> entries = refined ? refined : m_pendingOrbStackDiskEntries;
            setPendingOrbStackDiskEntries(std::nullopt);
            if (entries) {
                // Looked up again because the list may have changed during the background work; a
                // result that is gone is not added back.
                const qsizetype at = indexOfResult(m_results, RuleIds::orbStack);
                if (at >= 0) {
                    SpringScope spring(*this);
                    m_results[at] = RuleScanResult{m_results.at(at).rule, *entries};
                    emit resultsChanged();
                    emitResultsDerived();
                }
            }
            // Outside the ifs, so it also runs when nothing was replaced; otherwise no later
            // refinement could start.
            setIsRefiningOrbStack(false);
        });
}

// ---- Clean ----

void AppModel::clean(CleanMethod method)
{
    if (m_isBusy)
        return;
    QList<ScanEntry> entries;
    QSet<QString> affected;
    for (const RuleScanResult& result : m_results) {
        const bool reportOnly = result.rule.safety == SafetyLevel::reportOnly;
        for (const ScanEntry& entry : result.entries) {
            if (!m_selectedEntryIDs.contains(entry.id()))
                continue;
            // Report-only rules are noted too, so they are rescanned even though their entries are
            // not cleaned.
            affected.insert(result.id());
            if (!reportOnly)
                entries.append(entry);
        }
    }
    // Returns before the busy flag is set, so an empty or purely report-only selection changes
    // nothing.
    if (entries.isEmpty())
        return;

    setIsBusy(true);
    // The entries are captured by value, so the background work does not read the model's lists.
    runInBackground(
        this, AppModelPriority::userInitiated,
        [entries, method] { return Cleaner::clean(entries, method, false); },
        [this, method, affected](const CleanResult& outcome) {
            setLastSummary(ActionSummary::cleaned(outcome.freedBytes, method == CleanMethod::trash,
                                                  qint64(outcome.failures.size())));
            // Empties the whole selection, including entries that failed; they have to be selected
            // again for another try.
            setSelectedEntryIDs({});
            setIsBusy(false);
            setDiskSpace(DiskSpace::current(QDir::homePath()));
            // Brings sizes up to date from disk instead of subtracting what was freed.
            rescanRules(affected);
        },
        [entries] {
            // The clean broke off: nothing it did is known to have succeeded.
            CleanResult failed;
            // Every entry is listed as failed, so a broken-off clean of 4 entries is reported with
            // 4 failures.
            for (const ScanEntry& entry : entries)
                failed.failures.append(CleanResult::Failure{entry.url, QString()});
            return failed;
        });
}

// ---- QML-facing layer ----

QString AppModel::routeKind() const
{
    return kindText(m_route);
}

QString AppModel::routeValue() const
{
    if (const auto category = m_route.categoryValue())
        return rawValue(*category);
    // A route with neither a category nor a rule gives an empty string.
    return m_route.ruleID().value_or(QString());
}

QString AppModel::pruningTargetRaw() const
{
    const std::optional<DockerPruneTarget> target = pruningTarget();
    return target ? rawValue(*target) : QString();
}

QStringList AppModel::collapsedCategoriesView() const
{
    QStringList list;
    // Walks the fixed category order, since a QSet has no order of its own to rely on.
    for (const CleanRule::Category category : allCategories()) {
        if (m_collapsedCategories.contains(category))
            list.append(rawValue(category));
    }
    return list;
}

void AppModel::toggleRuleById(const QString& ruleID)
{
    // Works on a copy of the result, so listeners may change the list while the toggle signals. An
    // unknown id does nothing.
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
    // The optional lets the scope outlive the `if` and span setRoute(); a plain local inside it
    // would end before the route changes.
    std::optional<SpringScope> spring;
    if (animated)
        spring.emplace(*this);
    setRoute(Route::overview());
}

void AppModel::showCategory(const QString& category, bool animated)
{
    const auto value = categoryFromRawValue(category);
    // Unknown text is turned away before a scope opens, so it sends no animation signals either.
    if (!value)
        return;
    std::optional<SpringScope> spring;
    if (animated)
        spring.emplace(*this);
    setRoute(Route::category(*value));
}

void AppModel::showRule(const QString& ruleID, bool animated)
{
    std::optional<SpringScope> spring;
    if (animated)
        spring.emplace(*this);
    // The id is not looked up first, so the route may name a rule that has no result.
    setRoute(Route::rule(ruleID));
}

void AppModel::clean(const QString& method)
{
    if (const auto value = cleanMethodFromRawValue(method))
        clean(*value);
}

void AppModel::deleteClaudeSessionsById(const QString& entryID)
{
    // Searches the session rule's entries only, so an id from another rule deletes nothing.
    if (const std::optional<ScanEntry> entry = entryWithID(result(RuleIds::claudeSessions), entryID))
        deleteClaudeSessions(*entry);
}
