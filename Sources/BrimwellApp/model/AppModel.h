#pragma once

// The observable state of one window: scan results, the selection of entries, the navigation route,
// the progress and guard flags of every long operation, the lists the rule page loads on demand and
// the outcome of the last user operation. One instance per window (RootView.qml creates it as
// `AppModel { id: appModel }`); used on the UI thread only.
//
// Observation. Every stored field but `scanRules` has its own NOTIFY signal. A setter emits only when
// the value really changes, except `results`, `dockerInventory` and `worktrees`, which always emit;
// changes made in place (inserting into or removing from a set, replacing or appending a result,
// removing list elements, incrementing the counter) always emit. Derived values have signals of their
// own that are emitted together with every field they read:
//   totalsChanged          totalBytes, directlyCleanableBytes, categoryBytes     (results)
//   selectionTotalsChanged selectedBytes, selectedEntryCount                     (results, selection)
//   visibleGroupsChanged   visibleGroups                    (results, showEmptyRules, selection, collapsed)
//   scannedRuleCountChanged also stands for scanProgressText, resultsChanged for hasResults.
//
// Animated changes. Some changes run in the window's standard spring (selection toggles, expanding
// and collapsing a group, results arriving or being refined, the Docker inventory, the worktree list
// after a removal, the session list after a removal, route changes from the list and back buttons);
// others do not (worktree snapshots, pruning or clearing the selection, the first session load,
// route changes from the chart). The property `animated` is true exactly while the model emits the
// notifications of an animated change: it turns true (animatedChanged) before the change's first
// signal and false (animatedChanged) after its last one. The flag keeps its name on its way to the
// views: OverviewPresenter hands it on as its own `animated` (adding the switch of empty rules), and
// its row lists keep it as their `animated` for the last change that inserted, removed or moved
// rows, which a view lays out after the notifications. The route invokables take an `animated`
// argument that marks the route change in the same way.
//
// Action groups. The rule page's actions live in units of their own, each with its own fields:
// DockerActions (inventory, prunes, item removals, the OrbStack start), WorktreeActions (discovery,
// the worktree list, removal), SessionActions (the largest session files, their removal, Claude Code
// project removal) and DeviceActions (simulator devices, Ollama models, maintenance commands). The
// model is their host (ModelHost): it runs their background jobs and holds the outcome line, the
// `isBusy` guard, the rescan, the scan pipeline's merge and the spring marker. Their fields are shown
// here as the model's own, and their change signals are the model's: the presenters and views that
// read a group's state read it from the model, never from the group.
//
// Background work runs on QThreadPool tasks that call only the cleaning core; their values come back
// through queued calls on the UI thread, guarded against a model (or group) that is gone. The model
// never cancels its own jobs.

#include "clean/CleanMethod.h"
#include "docker/DockerInventory.h"
#include "docker/DockerItem.h"
#include "docker/DockerPruneTarget.h"
#include "entries/RuleScanResult.h"
#include "entries/ScanEntry.h"
#include "model/ActionSummary.h"
#include "model/ActionTools.h"
#include "model/DeviceActions.h"
#include "model/DockerActions.h"
#include "model/ModelHost.h"
#include "model/Route.h"
#include "model/RuleSelection.h"
#include "model/SessionActions.h"
#include "model/VisibleGroup.h"
#include "model/WorktreeActions.h"
#include "rules/CleanRule.h"
#include "system/DiskSpace.h"
#include "system/MaintenanceCommand.h"
#include "worktrees/WorktreeInfo.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppModel : public QObject, public ModelHost
{
    Q_OBJECT
    QML_ELEMENT

    // Stored fields, for QML.
    // The model holds at least one result.
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(bool hasLastSummary READ hasLastSummary NOTIFY lastSummaryChanged)
    // "overview", "category" or "rule"; the value is the category's text value or the rule id.
    Q_PROPERTY(QString routeKind READ routeKind NOTIFY routeChanged)
    Q_PROPERTY(QString routeValue READ routeValue NOTIFY routeChanged)
    Q_PROPERTY(bool showEmptyRules READ showEmptyRules WRITE setShowEmptyRules NOTIFY showEmptyRulesChanged)
    // The prune target's text value, empty while no prune runs.
    Q_PROPERTY(QString pruningTargetRaw READ pruningTargetRaw NOTIFY pruningTargetChanged)
    Q_PROPERTY(bool hasDockerInventory READ hasDockerInventory NOTIFY dockerInventoryChanged)
    Q_PROPERTY(bool isLoadingInventory READ isLoadingInventory NOTIFY isLoadingInventoryChanged)
    Q_PROPERTY(qlonglong scannedRuleCount READ scannedRuleCount NOTIFY scannedRuleCountChanged)
    // Text values of the collapsed categories, in group order.
    Q_PROPERTY(
        QStringList collapsedCategoriesView READ collapsedCategoriesView NOTIFY collapsedCategoriesChanged)
    Q_PROPERTY(bool hasWorktrees READ hasWorktrees NOTIFY worktreesChanged)
    Q_PROPERTY(bool isLoadingWorktrees READ isLoadingWorktrees NOTIFY isLoadingWorktreesChanged)
    // Empty while absent.
    Q_PROPERTY(QString removingWorktreeID READ removingWorktreeIDText NOTIFY removingWorktreeIDChanged)
    Q_PROPERTY(bool isStartingOrbStack READ isStartingOrbStack NOTIFY isStartingOrbStackChanged)
    // Empty while absent.
    Q_PROPERTY(QString runningCommandRuleID READ runningCommandRuleIDText NOTIFY runningCommandRuleIDChanged)
    Q_PROPERTY(bool isRefiningOrbStack READ isRefiningOrbStack NOTIFY isRefiningOrbStackChanged)
    Q_PROPERTY(bool hasTopSessions READ hasTopSessions NOTIFY topSessionsChanged)
    Q_PROPERTY(bool isLoadingTopSessions READ isLoadingTopSessions NOTIFY isLoadingTopSessionsChanged)

    // Derived values, for QML (byte counts as doubles, exact below 2^53).
    Q_PROPERTY(QString scanProgressText READ scanProgressText NOTIFY scannedRuleCountChanged)
    Q_PROPERTY(double totalBytes READ totalBytesValue NOTIFY totalsChanged)
    Q_PROPERTY(double directlyCleanableBytes READ directlyCleanableBytesValue NOTIFY totalsChanged)
    Q_PROPERTY(double selectedBytes READ selectedBytesValue NOTIFY selectionTotalsChanged)
    Q_PROPERTY(qlonglong selectedEntryCount READ selectedEntryCount NOTIFY selectionTotalsChanged)

    // True while the notifications of a change that runs in the standard spring are emitted.
    Q_PROPERTY(bool animated READ animated NOTIFY animatedChanged)

public:
    explicit AppModel(QObject* parent = nullptr);
    ~AppModel() override;

    // ---- Stored fields (C++) ----
    const QList<RuleScanResult>& results() const { return m_results; }
    const QSet<QString>& selectedEntryIDs() const { return m_selectedEntryIDs; }
    bool isBusy() const override { return m_isBusy; }
    const std::optional<ActionSummary>& lastSummary() const { return m_lastSummary; }
    const Route& route() const { return m_route; }
    void setRoute(const Route& route);
    bool showEmptyRules() const { return m_showEmptyRules; }
    void setShowEmptyRules(bool on);
    std::optional<DockerPruneTarget> pruningTarget() const { return m_dockerActions.pruningTarget(); }
    const std::optional<DockerInventory>& dockerInventory() const
    {
        return m_dockerActions.dockerInventory();
    }
    bool isLoadingInventory() const { return m_dockerActions.isLoadingInventory(); }
    const QList<CleanRule>& scanRules() const { return m_scanRules; }
    qint64 scannedRuleCount() const { return m_scannedRuleCount; }
    const std::optional<DiskSpace>& diskSpace() const { return m_diskSpace; }
    const QSet<CleanRule::Category>& collapsedCategories() const { return m_collapsedCategories; }
    const std::optional<QList<WorktreeInfo>>& worktrees() const { return m_worktreeActions.worktrees(); }
    bool isLoadingWorktrees() const { return m_worktreeActions.isLoadingWorktrees(); }
    const std::optional<QString>& removingWorktreeID() const
    {
        return m_worktreeActions.removingWorktreeID();
    }
    bool isStartingOrbStack() const { return m_dockerActions.isStartingOrbStack(); }
    const std::optional<QString>& runningCommandRuleID() const
    {
        return m_deviceActions.runningCommandRuleID();
    }
    bool isRefiningOrbStack() const { return m_isRefiningOrbStack; }
    const std::optional<QList<ScanEntry>>& pendingOrbStackDiskEntries() const
    {
        return m_pendingOrbStackDiskEntries;
    }
    const std::optional<QList<ScanEntry>>& topSessions() const { return m_sessionActions.topSessions(); }
    bool isLoadingTopSessions() const { return m_sessionActions.isLoadingTopSessions(); }

    // ---- Derived values (computed on every read) ----
    QString scanProgressText() const;
    qint64 totalBytes() const;
    qint64 directlyCleanableBytes() const;
    qint64 selectedBytes() const;
    qint64 selectedEntryCount() const;
    qint64 categoryBytes(CleanRule::Category category) const;
    std::optional<RuleScanResult> result(const QString& id) const;
    RuleSelection selection(const RuleScanResult& result) const;
    QList<VisibleGroup> visibleGroups() const;

    // ---- Selection and expansion ----
    void toggleRule(const RuleScanResult& result);
    void toggleEntry(const RuleScanResult& result, const QString& entryID);
    void toggleExpansion(CleanRule::Category category);

    // ---- Scan pipeline ----
    Q_INVOKABLE void scan();
    void rescanRules(const QSet<QString>& ruleIDs) override;
    Q_INVOKABLE void refineOrbStackIfNeeded(bool force = false) override;

    // ---- Clean ----
    void clean(CleanMethod method);

    // ---- Worktrees, maintenance, OrbStack start, Docker, devices, models and sessions ----
    // (each group in its own unit, with its own fields)
    Q_INVOKABLE void loadWorktrees(bool force) { m_worktreeActions.loadWorktrees(force); }
    void removeWorktree(const WorktreeInfo& worktree) { m_worktreeActions.removeWorktree(worktree); }
    void runMaintenance(const MaintenanceCommand& command) { m_deviceActions.runMaintenance(command); }
    Q_INVOKABLE void startOrbStack() { m_dockerActions.startOrbStack(); }
    Q_INVOKABLE void loadDockerInventory(bool force) { m_dockerActions.loadDockerInventory(force); }
    void prune(DockerPruneTarget target) { m_dockerActions.prune(target); }
    void deleteDockerItem(const DockerItem& item) { m_dockerActions.deleteDockerItem(item); }
    void deleteSimulator(const ScanEntry& entry) { m_deviceActions.deleteSimulator(entry); }
    void deleteOllamaModel(const ScanEntry& entry) { m_deviceActions.deleteOllamaModel(entry); }
    void deleteClaudeSessions(const ScanEntry& entry) { m_sessionActions.deleteClaudeSessions(entry); }
    Q_INVOKABLE void loadTopSessions(const QString& ruleID) { m_sessionActions.loadTopSessions(ruleID); }
    void deleteSessionFile(const ScanEntry& entry, const QString& ruleID)
    {
        m_sessionActions.deleteSessionFile(entry, ruleID);
    }
    void deleteSessionFiles(const QList<ScanEntry>& entries, const QString& ruleID)
    {
        m_sessionActions.deleteSessionFiles(entries, ruleID);
    }

    // ---- QML-facing layer ----
    bool hasResults() const { return !m_results.isEmpty(); }
    bool hasLastSummary() const { return m_lastSummary.has_value(); }
    QString routeKind() const;
    QString routeValue() const;
    QString pruningTargetRaw() const;
    bool hasDockerInventory() const { return dockerInventory().has_value(); }
    QStringList collapsedCategoriesView() const;
    bool hasWorktrees() const { return worktrees().has_value(); }
    QString removingWorktreeIDText() const { return removingWorktreeID().value_or(QString()); }
    QString runningCommandRuleIDText() const { return runningCommandRuleID().value_or(QString()); }
    bool hasTopSessions() const { return topSessions().has_value(); }
    double totalBytesValue() const { return double(totalBytes()); }
    double directlyCleanableBytesValue() const { return double(directlyCleanableBytes()); }
    double selectedBytesValue() const { return double(selectedBytes()); }
    bool animated() const { return m_animationDepth > 0; }

    Q_INVOKABLE void toggleRuleById(const QString& ruleID);
    Q_INVOKABLE void toggleEntryById(const QString& ruleID, const QString& entryID);
    Q_INVOKABLE void toggleExpansionByRaw(const QString& category);
    Q_INVOKABLE void showOverview(bool animated = true);
    Q_INVOKABLE void showCategory(const QString& category, bool animated = true);
    Q_INVOKABLE void showRule(const QString& ruleID, bool animated = true);
    // "trash" or "delete"; anything else does nothing.
    Q_INVOKABLE void clean(const QString& method);
    // The actions above by identity; an unknown id does nothing.
    // Maintenance by rule id; Claude Code projects by path among the entries of their rule's result;
    // session rows of topSessions by path. (A worktree removal goes through removeWorktree with the
    // worktree its dialog showed; the other removals take the item or entry their dialog showed.)
    Q_INVOKABLE void runMaintenanceFor(const QString& ruleID) { m_deviceActions.runMaintenanceFor(ruleID); }
    Q_INVOKABLE void deleteClaudeSessionsById(const QString& entryID);
    Q_INVOKABLE void deleteSessionFileById(const QString& entryID, const QString& ruleID)
    {
        m_sessionActions.deleteSessionFileById(entryID, ruleID);
    }
    Q_INVOKABLE void deleteSessionFilesByIds(const QStringList& entryIDs, const QString& ruleID)
    {
        m_sessionActions.deleteSessionFilesByIds(entryIDs, ruleID);
    }

    // Tests only: the outside tools and the clock the actions use (ActionTools::standard() otherwise).
    void setActionToolsForTesting(const ActionTools& tools);

signals:
    void resultsChanged();
    void selectedEntryIDsChanged();
    void isBusyChanged();
    void lastSummaryChanged();
    void routeChanged();
    void showEmptyRulesChanged();
    void pruningTargetChanged();
    void dockerInventoryChanged();
    void isLoadingInventoryChanged();
    void scannedRuleCountChanged();
    void diskSpaceChanged();
    void collapsedCategoriesChanged();
    void worktreesChanged();
    void isLoadingWorktreesChanged();
    void removingWorktreeIDChanged();
    void isStartingOrbStackChanged();
    void runningCommandRuleIDChanged();
    void isRefiningOrbStackChanged();
    void pendingOrbStackDiskEntriesChanged();
    void topSessionsChanged();
    void isLoadingTopSessionsChanged();

    void totalsChanged();
    void selectionTotalsChanged();
    void visibleGroupsChanged();
    void animatedChanged();

private:
    void beginSpring() override;
    void endSpring() override;

    // Scan pipeline steps.
    void apply(const RuleScanResult& result) override;
    void pruneSelection();
    void consumeScan(const QList<CleanRule>& rules, std::function<void(const RuleScanResult&)> onResult,
                     std::function<void()> onFinished);
    void finishFullScanIfDone();

    // Setters of the stored fields, following the notification rules: emit on a real change
    // (setAndNotify), always for results (and, in their groups, dockerInventory and worktrees).
    void setResults(const QList<RuleScanResult>& results);
    void setSelectedEntryIDs(const QSet<QString>& ids);
    void setIsBusy(bool busy);
    void setLastSummary(const std::optional<ActionSummary>& summary) override;
    void setScannedRuleCount(qint64 count);
    void setDiskSpace(const std::optional<DiskSpace>& space);
    void setCollapsedCategories(const QSet<CleanRule::Category>& categories);
    void setIsRefiningOrbStack(bool refining);
    void setPendingOrbStackDiskEntries(const std::optional<QList<ScanEntry>>& entries);

    // In-place changes (always notify).
    void replaceOrAppendResult(const RuleScanResult& result);
    void incrementScannedRuleCount();

    // Signal groups of the derived values.
    void emitResultsDerived();
    void emitSelectionDerived();

    // Results and selection: one result per rule id in order of first arrival, and the path texts of
    // the selected entries across all rules.
    QList<RuleScanResult> m_results;
    QSet<QString> m_selectedEntryIDs;
    // The guard of a full scan or a clean, and the outcome line of the last user operation.
    bool m_isBusy = false;
    std::optional<ActionSummary> m_lastSummary;
    // What the window shows: the right-hand panel's route and the switch for results of size 0.
    Route m_route = Route::overview();
    bool m_showEmptyRules = false;
    // The rules a scan or rescan streams (every rule but the worktree rule; fixed, not observable)
    // and the finished steps of the running full scan.
    QList<CleanRule> m_scanRules;
    qint64 m_scannedRuleCount = 0;
    // The home volume's capacity, read at the start of a full scan and after a clean.
    std::optional<DiskSpace> m_diskSpace;
    // The categories whose group in the overview list is collapsed (all of them at first).
    QSet<CleanRule::Category> m_collapsedCategories;
    // The OrbStack refinement: whether one runs, and the freshly scanned disk entries waiting for it.
    bool m_isRefiningOrbStack = false;
    std::optional<QList<ScanEntry>> m_pendingOrbStackDiskEntries;
    // The state of the rule page's actions lives in the action groups below: the prune under way,
    // the Docker inventory and its loading flag, the OrbStack start (DockerActions); the worktree
    // list, its loading flag and the worktree being removed (WorktreeActions); the maintenance
    // command that runs (DeviceActions); the largest session files and their loading flag
    // (SessionActions).

    // Bookkeeping of the running full scan: both the rule stream and discovery must end.
    bool m_fullScanRulesDone = true;
    bool m_fullScanDiscoveryDone = true;
    // Nested spring scopes open now; `animated` while above 0.
    int m_animationDepth = 0;

    // The action groups, with their own fields.
    DockerActions m_dockerActions{*this};
    WorktreeActions m_worktreeActions{*this};
    SessionActions m_sessionActions{*this};
    DeviceActions m_deviceActions{*this};
};
