#pragma once

#include "worktrees/WorktreeInfo.h"

#include <QString>

// The folder where Codex keeps its worktrees, and removal of one linked worktree through git.
namespace CodexWorktreeLister {

// "~/.codex/worktrees" with the home folder expanded.
QString home();

// Runs `git worktree remove` (with "--force" when `force`) in the worktree's main repository and
// returns true only when git succeeded and the folder is gone. Blocks for at most git's time limit.
bool remove(const WorktreeInfo& worktree, bool force);

} // namespace CodexWorktreeLister
