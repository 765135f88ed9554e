#pragma once

#include "WorktreeInfo.h"

#include <QList>
#include <QString>

// One coloured capsule of the worktree section: a row's risk badge or a summary chip. `color` names
// a system colour ("orange", "green").
struct WorktreeBadge
{
    QString text;
    QString color;
    QString toolTip;

    bool operator==(const WorktreeBadge&) const = default;
};

// A row's badges in order: uncommitted files, branchless commits (both orange, when 1 or more), or
// "可安全删除" (green) for a safe worktree.
QList<WorktreeBadge> worktreeBadges(const WorktreeInfo& worktree);

// The summary chips of all worktrees: the safe ones (green) and those at risk (orange), each only
// when there is at least one, with their count and summed size. Chips carry no tooltip.
QList<WorktreeBadge> worktreeSummaryChips(const QList<WorktreeInfo>& worktrees);
