/*
 * Runs slow device, model and maintenance tools through the host's background job, then turns each
 * result into an outcome line and a rescan of the rule it concerns. What a job needs is copied on
 * the UI thread first, so the worker touches no member. A deletion first needs an identifier from
 * the entry's URL, while a maintenance command holds a running marker from start to result.
 */
#include "model/DeviceActions.h"

#include "devices/OllamaModelRemover.h"
#include "devices/SimulatorDeviceRemover.h"
#include "model/ModelHost.h"
#include "model/SetAndNotify.h"
#include "model/ScanEntryDisplayName.h"
#include "rules/RuleIds.h"
#include "system/MaintenanceCommands.h"

DeviceActions::DeviceActions(ModelHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void DeviceActions::setRunningCommandRuleID(const std::optional<QString>& id)
{
    setAndNotify(this, &DeviceActions::runningCommandRuleIDChanged, m_runningCommandRuleID, id);
}

// ---- Maintenance commands ----

void DeviceActions::runMaintenance(const MaintenanceCommand& command)
{
    // A call made while another command or a full scan or clean runs is dropped, not queued.
    if (m_runningCommandRuleID || m_host.isBusy())
        return;
    setRunningCommandRuleID(command.id);
    const QString shell = m_actionTools.maintenanceShell;
    m_host.runInBackground(
        this, AppModelPriority::userInitiated,
        [command, shell] { return MaintenanceCommands::run(command, shell); },
        [this, command](bool succeeded) {
            m_host.setLastSummary(succeeded ? ActionSummary::maintenanceRan(command.command)
                                            : ActionSummary::maintenanceFailed(command.command));
            // Reached on failure too, since the host calls back even when the work throws; a
            // marker left set would block every later command.
            setRunningCommandRuleID(std::nullopt);
            m_host.rescanRules({command.id});
        });
}

void DeviceActions::runMaintenanceFor(const QString& ruleID)
{
    if (const std::optional<MaintenanceCommand> command = MaintenanceCommands::command(ruleID))
        runMaintenance(*command);
}

// ---- Simulator devices, Ollama models ----

void DeviceActions::deleteSimulator(const ScanEntry& entry)
{
    // A URL without a device identifier ends the call with no outcome line and no rescan.
    const std::optional<QString> udid = SimulatorDeviceRemover::udid(entry.url);
    if (!udid)
        return;
    const QString name = displayName(entry);
    const QString tool = m_actionTools.simulatorTool;
    m_host.runInBackground(
        this, AppModelPriority::userInitiated,
        [udid = *udid, tool] { return SimulatorDeviceRemover::remove(udid, tool); },
        [this, name, size = entry.size](bool removed) {
            // The size is the one stored in the entry, not measured after the removal.
            m_host.setLastSummary(removed ? ActionSummary::simulatorDeleted(name, size)
                                          : ActionSummary::simulatorDeleteFailed(name));
            m_host.rescanRules({RuleIds::simulatorDevices});
        });
}

void DeviceActions::deleteOllamaModel(const ScanEntry& entry)
{
    const std::optional<QString> model = OllamaModelRemover::modelName(entry.url);
    if (!model)
        return;
    const QStringList candidates = m_actionTools.ollamaCandidates;
    m_host.runInBackground(
        this, AppModelPriority::userInitiated,
        [model = *model, candidates] { return OllamaModelRemover::remove(model, candidates); },
        [this, model = *model, size = entry.size](bool removed) {
            m_host.setLastSummary(removed ? ActionSummary::ollamaModelDeleted(model, size)
                                          : ActionSummary::ollamaModelDeleteFailed(model));
            m_host.rescanRules({RuleIds::ollama});
        });
}
