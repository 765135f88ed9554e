// The actions of the rule page: the worktree list and removal, maintenance commands, the OrbStack
// start, the Docker inventory, prunes and item removals, simulator devices, Ollama models, Claude Code
// project logs and the largest session files. Each guard is tested and set here on the UI thread; the
// blocking core call runs on the pool and its value comes back to the UI thread.

#include "model/AppModel.h"

#include "devices/OllamaModelRemover.h"
#include "devices/SimulatorDeviceRemover.h"
#include "panels/ScanEntryDisplayName.h"
#include "sessions/AgentSessions.h"
#include "sessions/ClaudeProjects.h"
#include "system/MaintenanceCommands.h"
#include "text/SaturatingMath.h"

#include <chrono>
#include <limits>

namespace {

using namespace std::chrono_literals;

const QString simulatorRuleID = QStringLiteral("xcode.simulator-devices");
const QString ollamaRuleID = QStringLiteral("tool.ollama");
const QString claudeSessionsRuleID = QStringLiteral("code.claude-sessions");

constexpr int sessionListLimit = 10;

QList<ScanEntry> largestSessions(const QString& ruleID)
{
    if (ruleID == claudeSessionsRuleID)
        return AgentSessions::largestClaudeSessions(sessionListLimit);
    return AgentSessions::largestCodexSessions(sessionListLimit);
}

struct BatchOutcome
{
    qint64 freedBytes = 0;
    qint64 failures = 0;
};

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

} // namespace

// ---- Maintenance commands ----

void AppModel::runMaintenance(const MaintenanceCommand& command)
{
    if (m_runningCommandRuleID || m_isBusy)
        return;
    setRunningCommandRuleID(command.id);
    const QString shell = m_actionTools.maintenanceShell;
    runInBackground(
        this, AppModelPriority::userInitiated,
        [command, shell] { return MaintenanceCommands::run(command, shell); },
        [this, command](bool succeeded) {
            setLastSummary(succeeded ? ActionSummary::maintenanceRan(command.command)
                                     : ActionSummary::maintenanceFailed(command.command));
            setRunningCommandRuleID(std::nullopt);
            rescanRules({command.id});
        });
}

// ---- Simulator devices, Ollama models, Claude Code projects ----

void AppModel::deleteSimulator(const ScanEntry& entry)
{
    const std::optional<QString> udid = SimulatorDeviceRemover::udid(entry.url);
    if (!udid)
        return;
    const QString name = displayName(entry);
    const QString tool = m_actionTools.simulatorTool;
    runInBackground(
        this, AppModelPriority::userInitiated,
        [udid = *udid, tool] { return SimulatorDeviceRemover::remove(udid, tool); },
        [this, name, size = entry.size](bool removed) {
            setLastSummary(removed ? ActionSummary::simulatorDeleted(name, size)
                                   : ActionSummary::simulatorDeleteFailed(name));
            rescanRules({simulatorRuleID});
        });
}

void AppModel::deleteOllamaModel(const ScanEntry& entry)
{
    const std::optional<QString> model = OllamaModelRemover::modelName(entry.url);
    if (!model)
        return;
    const QStringList candidates = m_actionTools.ollamaCandidates;
    runInBackground(
        this, AppModelPriority::userInitiated,
        [model = *model, candidates] { return OllamaModelRemover::remove(model, candidates); },
        [this, model = *model, size = entry.size](bool removed) {
            setLastSummary(removed ? ActionSummary::ollamaModelDeleted(model, size)
                                   : ActionSummary::ollamaModelDeleteFailed(model));
            rescanRules({ollamaRuleID});
        });
}

void AppModel::deleteClaudeSessions(const ScanEntry& entry)
{
    const QString name = displayName(entry);
    runInBackground(
        this, AppModelPriority::userInitiated,
        [folder = entry.url] { return ClaudeProjects::removeSessions(folder); },
        [this, name, size = entry.size](bool removed) {
            setLastSummary(removed ? ActionSummary::cleaned(size, true, 0)
                                   : ActionSummary::claudeSessionsDeleteFailed(name));
            rescanRules({claudeSessionsRuleID});
        });
}

// ---- Largest session files ----

void AppModel::loadTopSessions(const QString& ruleID)
{
    setTopSessions(std::nullopt);
    setIsLoadingTopSessions(true);
    runInBackground(
        this, AppModelPriority::userInitiated, [ruleID] { return largestSessions(ruleID); },
        [this](const QList<ScanEntry>& sessions) {
            setTopSessions(sessions);
            setIsLoadingTopSessions(false);
        });
}

void AppModel::refreshTopSessions(const QString& ruleID, std::function<void()> done)
{
    runInBackground(
        this, AppModelPriority::userInitiated, [ruleID] { return largestSessions(ruleID); },
        [this, done](const QList<ScanEntry>& sessions) {
            {
                SpringScope spring(*this);
                setTopSessions(sessions);
            }
            if (done)
                done();
        });
}

void AppModel::deleteSessionFile(const ScanEntry& row, const QString& ruleID)
{
    const ScanEntry entry = row; // the row may be an element of the list shortened below
    const QString name = displayName(entry);
    {
        SpringScope spring(*this);
        removeTopSessionsWithPaths({entry.id()});
    }
    runInBackground(
        this, AppModelPriority::userInitiated, [path = entry.url] { return AgentSessions::remove(path); },
        [this, name, ruleID, size = entry.size](bool removed) {
            setLastSummary(removed ? ActionSummary::cleaned(size, true, 0)
                                   : ActionSummary::claudeSessionsDeleteFailed(name));
            rescanRules({ruleID});
            refreshTopSessions(ruleID);
        });
}

void AppModel::deleteSessionFiles(const QList<ScanEntry>& rows, const QString& ruleID)
{
    const QList<ScanEntry> entries = rows; // the rows may be the list shortened below
    if (entries.isEmpty())
        return;
    QSet<QString> paths;
    for (const ScanEntry& entry : entries)
        paths.insert(entry.id());
    {
        SpringScope spring(*this);
        removeTopSessionsWithPaths(paths);
    }
    runInBackground(
        this, AppModelPriority::userInitiated,
        [entries] {
            BatchOutcome outcome;
            for (const ScanEntry& entry : entries) {
                if (AgentSessions::remove(entry.url))
                    outcome.freedBytes = saturatingAdd(outcome.freedBytes, entry.size);
                else
                    ++outcome.failures;
            }
            return outcome;
        },
        [this, ruleID](const BatchOutcome& outcome) {
            setLastSummary(ActionSummary::cleaned(outcome.freedBytes, true, outcome.failures));
            rescanRules({ruleID});
            refreshTopSessions(ruleID);
        },
        [count = qint64(entries.size())] {
            return BatchOutcome{0, count};
        });
}

// ---- QML-facing layer ----

void AppModel::runMaintenanceFor(const QString& ruleID)
{
    if (const std::optional<MaintenanceCommand> command = MaintenanceCommands::command(ruleID))
        runMaintenance(*command);
}

void AppModel::deleteClaudeSessionsById(const QString& entryID)
{
    if (const std::optional<ScanEntry> entry = entryWithID(result(claudeSessionsRuleID), entryID))
        deleteClaudeSessions(*entry);
}

void AppModel::deleteSessionFileById(const QString& entryID, const QString& ruleID)
{
    if (!m_topSessions)
        return;
    for (const ScanEntry& entry : *m_topSessions) {
        if (entry.id() == entryID) {
            deleteSessionFile(entry, ruleID);
            return;
        }
    }
}

void AppModel::deleteSessionFilesByIds(const QStringList& entryIDs, const QString& ruleID)
{
    if (!m_topSessions)
        return;
    const QSet<QString> wanted(entryIDs.cbegin(), entryIDs.cend());
    QList<ScanEntry> entries;
    for (const ScanEntry& entry : *m_topSessions) {
        if (wanted.contains(entry.id()))
            entries.append(entry);
    }
    deleteSessionFiles(entries, ruleID);
}
