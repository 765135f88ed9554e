#pragma once

#include "worktrees/WorktreeInfo.h"

#include <QList>
#include <QString>

// The worktrees of one main repository, as one card of the worktree section shows them.
struct WorktreeRepoGroup
{
    // The path text of the main repository folder.
    QString repoPath;
    // Its worktrees in the model's order.
    QList<WorktreeInfo> items;

    bool operator==(const WorktreeRepoGroup&) const = default;
};

// The worktrees grouped by main repository, the group with the largest total first (a stable sort;
// groups of equal totals come in no defined order).
QList<WorktreeRepoGroup> worktreeGroups(const QList<WorktreeInfo>& worktrees);

// The summed sizes, an unmeasured worktree counting 0; held at the ends of the signed 64-bit range.
qint64 worktreeTotal(const QList<WorktreeInfo>& worktrees);

// The rows of a card: largest first, a stable sort in which an unmeasured size counts as -1, so
// measured worktrees (also empty ones) come before unmeasured ones and equal sizes keep their order.
QList<WorktreeInfo> worktreeCardOrder(const QList<WorktreeInfo>& items);

// The largest measured size of all worktrees, 0 when none is measured: the scale of every size bar.
qint64 worktreeMaxSize(const QList<WorktreeInfo>& worktrees);

// The share of the row a worktree's size bar fills: its size (0 when unmeasured) over `maxSize`
// when that is 1 or more, else 0.
double worktreeBarFraction(const WorktreeInfo& worktree, qint64 maxSize);

// The repository's name: the last component of its path.
QString worktreeRepoName(const QString& repoPath);

// The colour name of the worktree rule, which its rows' size bars take.
QString worktreeBarColor();
