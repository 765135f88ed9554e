#pragma once

// The linked git worktrees and their fields: discovery (the stream of snapshots that runs beside a
// full scan and for the rule page), the list it fills, the result of the worktree rule built from
// that list, and the removal of one worktree. The blocking core calls run on the pool; their values
// come back to the UI thread, and the worktree rule's result reaches the results through the host.
// AppModel holds one and shows its fields as its own.

#include "worktrees/WorktreeInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ModelHost;

class WorktreeActions : public QObject
{
    Q_OBJECT

public:
    explicit WorktreeActions(ModelHost& host, QObject* parent = nullptr);
    // Stops a discovery that still runs.
    ~WorktreeActions() override;

    // The last discovery snapshot; absent until the first discovery delivers one.
    const std::optional<QList<WorktreeInfo>>& worktrees() const { return m_worktrees; }
    bool isLoadingWorktrees() const { return m_isLoadingWorktrees; }
    // Path text of the worktree being removed.
    const std::optional<QString>& removingWorktreeID() const { return m_removingWorktreeID; }

    // Runs discovery unless it is not needed or already running; `done` is called when this call's
    // discovery has ended, or at once when none was started by it.
    void discoverWorktrees(bool force, std::function<void()> done = {});
    void loadWorktrees(bool force);
    void removeWorktree(const WorktreeInfo& worktree);

signals:
    void worktreesChanged();
    void isLoadingWorktreesChanged();
    void removingWorktreeIDChanged();

private:
    void consumeWorktreeUpdates(std::function<void(const QList<WorktreeInfo>&)> onSnapshot,
                                std::function<void()> onFinished);
    // Rebuilds the worktree rule's result from the list.
    void applyWorktreeEntries();

    // Always notifies.
    void setWorktrees(const std::optional<QList<WorktreeInfo>>& worktrees);
    void setIsLoadingWorktrees(bool loading);
    void setRemovingWorktreeID(const std::optional<QString>& id);
    // In place (always notifies).
    void removeWorktreesWithPath(const QString& path);

    ModelHost& m_host;
    std::optional<QList<WorktreeInfo>> m_worktrees;
    bool m_isLoadingWorktrees = false;
    std::optional<QString> m_removingWorktreeID;
};
