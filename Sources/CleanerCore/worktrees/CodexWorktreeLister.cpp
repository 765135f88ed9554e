/*
 * Names the Codex worktree folder and removes a single worktree by running git from its main
 * repository, then checks the disk for the outcome.
 */
#include "worktrees/CodexWorktreeLister.h"

#include "system/CommandRunner.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace CodexWorktreeLister {

namespace {
constexpr double gitTimeout = 30.0;
}

QString home()
{
    return QDir::homePath() + QStringLiteral("/.codex/worktrees");
}

bool remove(const WorktreeInfo& worktree, bool force)
{
    const std::optional<QString> git = WorktreeDiscovery::gitBinary();
    if (!git)
        return false;
    QStringList arguments{QStringLiteral("-C"), worktree.parentRepo, QStringLiteral("worktree"),
                          QStringLiteral("remove")};
    // Without this option git refuses to remove a worktree that has modified or untracked files.
    if (force)
        arguments.append(QStringLiteral("--force"));
    arguments.append(worktree.path);
    if (!CommandRunner::run(*git, arguments, gitTimeout))
        return false;
    return !QFileInfo::exists(worktree.path);
}

} // namespace CodexWorktreeLister
