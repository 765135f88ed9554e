#pragma once

// The Docker actions of the rule page and their fields: the inventory load, the prunes, the removal
// of one image, container or volume, and the OrbStack start. Each guard is tested and set here on
// the UI thread; the blocking core call runs on the pool and its value comes back to the UI thread
// through the host, which also takes the outcome line and the rescans. AppModel holds one and shows
// its fields as its own.

#include "docker/DockerInventory.h"
#include "docker/DockerItem.h"
#include "docker/DockerPruneTarget.h"
#include "model/ActionTools.h"

#include <QObject>

#include <optional>

class ModelHost;

class DockerActions : public QObject
{
    Q_OBJECT

public:
    explicit DockerActions(ModelHost& host, QObject* parent = nullptr);

    // The prune under way.
    std::optional<DockerPruneTarget> pruningTarget() const { return m_pruningTarget; }
    // The last fetched inventory; absent until loaded, and again after a fetch that failed.
    const std::optional<DockerInventory>& dockerInventory() const { return m_dockerInventory; }
    bool isLoadingInventory() const { return m_isLoadingInventory; }
    bool isStartingOrbStack() const { return m_isStartingOrbStack; }

    void loadDockerInventory(bool force);
    void prune(DockerPruneTarget target);
    void deleteDockerItem(const DockerItem& item);
    void startOrbStack();

    // The launcher and the clock of the OrbStack start.
    void setActionTools(const ActionTools& tools) { m_actionTools = tools; }

signals:
    void pruningTargetChanged();
    void dockerInventoryChanged();
    void isLoadingInventoryChanged();
    void isStartingOrbStackChanged();

private:
    void setPruningTarget(std::optional<DockerPruneTarget> target);
    // Always notifies.
    void setDockerInventory(const std::optional<DockerInventory>& inventory);
    void setIsLoadingInventory(bool loading);
    void setIsStartingOrbStack(bool starting);

    ModelHost& m_host;
    std::optional<DockerPruneTarget> m_pruningTarget;
    std::optional<DockerInventory> m_dockerInventory;
    bool m_isLoadingInventory = false;
    bool m_isStartingOrbStack = false;
    ActionTools m_actionTools = ActionTools::standard();
};
