/*
 * Turns what is known about worktrees into coloured labels with translated text, for a single
 * worktree or for a whole list. Both functions decide between green and orange with isRisky(), so
 * a row's green badge and the green chip agree on which worktrees count.
 */
#include "WorktreeBadge.h"

#include "AppText.h"
#include "Formatting.h"
#include "WorktreeRepoGroup.h"

namespace {

const QString orange = QStringLiteral("orange");
const QString green = QStringLiteral("green");

} // namespace

QList<WorktreeBadge> worktreeBadges(const WorktreeInfo& worktree)
{
    QList<WorktreeBadge> badges;
    // This test and the next are independent: 2 dirty files and 3 orphan commits give two orange
    // badges, in that order.
    if (worktree.dirtyFiles >= 1)
        badges.append({appText(QStringLiteral("%lld 个改动没提交"), {QString::number(worktree.dirtyFiles)}),
                       orange, appText(QStringLiteral("这些文件改了还没 commit,删掉 worktree 就没了"))});
    if (worktree.orphanCommits >= 1)
        badges.append(
            {appText(QStringLiteral("%lld 个提交只在这里"), {QString::number(worktree.orphanCommits)}),
             orange,
             appText(QStringLiteral("这些提交不在任何分支和远端上,删掉之后没有任何东西指向它们,找不回来"))});
    if (!worktree.isRisky())
        badges.append(
            {appText(QStringLiteral("可安全删除")), green,
             appText(QStringLiteral("没有没提交的改动,提交也都在分支上——分支不会被删,所以什么都不会丢"))});
    return badges;
}

QList<WorktreeBadge> worktreeSummaryChips(const QList<WorktreeInfo>& worktrees)
{
    QList<WorktreeInfo> safe;
    QList<WorktreeInfo> risky;
    // The conditional yields a reference to one of the two lists, so each worktree lands in
    // exactly one and the chip counts add up to the input's size.
    for (const WorktreeInfo& worktree : worktrees)
        (worktree.isRisky() ? risky : safe).append(worktree);
    QList<WorktreeBadge> chips;
    if (!safe.isEmpty())
        chips.append({appText(QStringLiteral("可安全删除 %lld 个 · %@"),
                              {QString::number(safe.size()), Formatting::bytes(worktreeTotal(safe))}),
                      green, QString()});
    if (!risky.isEmpty())
        chips.append({appText(QStringLiteral("有丢失风险 %lld 个 · %@"),
                              {QString::number(risky.size()), Formatting::bytes(worktreeTotal(risky))}),
                      orange, QString()});
    return chips;
}
