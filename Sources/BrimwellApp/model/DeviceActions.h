#pragma once

// The tool actions of the rule page on this machine's devices, models and tools, and their field:
// the removal of one simulator device or one Ollama model, and a rule's maintenance command through
// the login shell. The blocking core calls run on the pool; their values come back to the UI thread,
// and the outcome line, the `isBusy` guard and the rescans come from the host. AppModel holds one and
// shows its field as its own.

#include "model/ActionTools.h"
#include "entries/ScanEntry.h"
#include "system/MaintenanceCommand.h"

#include <QObject>
#include <QString>

#include <optional>

class ModelHost;

class DeviceActions : public QObject
{
    Q_OBJECT

public:
    explicit DeviceActions(ModelHost& host, QObject* parent = nullptr);

    // The rule id of the maintenance command that runs.
    const std::optional<QString>& runningCommandRuleID() const { return m_runningCommandRuleID; }

    void runMaintenance(const MaintenanceCommand& command);
    // The maintenance command of this rule; nothing for a rule without one.
    void runMaintenanceFor(const QString& ruleID);
    void deleteSimulator(const ScanEntry& entry);
    void deleteOllamaModel(const ScanEntry& entry);

    // The shell, the simulator tool and the Ollama candidates.
    void setActionTools(const ActionTools& tools) { m_actionTools = tools; }

signals:
    void runningCommandRuleIDChanged();

private:
    void setRunningCommandRuleID(const std::optional<QString>& id);

    ModelHost& m_host;
    std::optional<QString> m_runningCommandRuleID;
    ActionTools m_actionTools = ActionTools::standard();
};
