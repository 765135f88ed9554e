#pragma once

#include "worktrees/WorktreeInfo.h"

#include <QString>

// The texts of a worktree row and of its removal confirmation.
namespace WorktreeRowText {

// The branch chip's text: the branch name, or "无分支" for a detached worktree.
QString branchChipText(const WorktreeInfo& worktree);
// The branch chip's tooltip: the branch stays, or what a detached checkout means.
QString branchToolTip(const WorktreeInfo& worktree);

// The confirmation's title, "删除 worktree %@?" with the worktree's name.
QString deleteTitle(const WorktreeInfo& worktree);
// What the removal loses: nothing for a safe worktree; otherwise its uncommitted files and
// branchless commits, and a second line when the repository has no remote to fall back on.
QString deleteWarning(const WorktreeInfo& worktree);
// The destructive button: "删除", or "强制删除(丢弃未保存工作)" for a worktree at risk.
QString deleteButtonTitle(const WorktreeInfo& worktree);

} // namespace WorktreeRowText
