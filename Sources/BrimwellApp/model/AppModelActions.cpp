// The actions of the rule page: the worktree list and removal, maintenance commands, the OrbStack
// start, the Docker inventory, prunes and item removals, simulator devices, Ollama models, Claude Code
// project logs and the largest session files. Each guard is tested and set here on the UI thread; the
// blocking core call runs on the pool and its value comes back to the UI thread.

#include "model/AppModel.h"

#include "devices/OllamaModelRemover.h"
#include "devices/SimulatorDeviceRemover.h"
#include "panels/ScanEntryDisplayName.h"
#include "system/MaintenanceCommands.h"

#include <chrono>
#include <limits>

namespace {

using namespace std::chrono_literals;

const QString simulatorRuleID = QStringLiteral("xcode.simulator-devices");
const QString ollamaRuleID = QStringLiteral("tool.ollama");
const QString claudeSessionsRuleID = QStringLiteral("code.claude-sessions");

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
