/*
 * Builds the texts of a worktree row and its removal dialog as pure functions of one WorktreeInfo,
 * with the wording depending on whether it has a branch and whether isRisky() holds.
 */
#include "panels/WorktreeRowText.h"

#include "strings/AppText.h"

#include <QStringList>

namespace WorktreeRowText {

QString branchChipText(const WorktreeInfo& worktree)
{
    return worktree.branch ? *worktree.branch : appText(QStringLiteral("无分支"));
}

QString branchToolTip(const WorktreeInfo& worktree)
{
    if (worktree.branch)
        return appText(QStringLiteral("分支 %@ 不会被删除,它上面的提交都还在"), {*worktree.branch});
    return appText(QStringLiteral("游离检出:HEAD 直接指着某个提交,没有分支拴着它"));
}

QString deleteTitle(const WorktreeInfo& worktree)
{
    return appText(QStringLiteral("删除 worktree %@?"), {worktree.repoName});
}

// Answers early for a worktree that is not risky, so the missing-remote line is only ever added to
// a list of losses.
QString deleteWarning(const WorktreeInfo& worktree)
{
    if (!worktree.isRisky())
        return appText(QStringLiteral(
            "没有没提交的改动,提交也都在分支上。删掉这个工作副本不会丢任何东西——分支本身不会被删。"));
    // Only counts of 1 or more become a piece: with 2 uncommitted files and 0 branchless commits
    // the list holds one piece and no separator appears.
    QStringList losses;
    if (worktree.dirtyFiles >= 1)
        losses.append(
            appText(QStringLiteral("%lld 个改了还没提交的文件"), {QString::number(worktree.dirtyFiles)}));
    if (worktree.orphanCommits >= 1)
        losses.append(appText(QStringLiteral("%lld 个只存在于这里的提交(不在任何分支上)"),
                              {QString::number(worktree.orphanCommits)}));
    QString warning = appText(QStringLiteral("删掉之后这些东西找不回来:%@。"),
                              {losses.join(appText(QStringLiteral("、")))});
    // The text brings its own leading line feed, which puts it on a second line of the same
    // message.
    if (!worktree.hasRemote)
        warning += appText(QStringLiteral("\n这个仓库没有配远端,也就没有别处的备份。"));
    return warning;
}

QString deleteButtonTitle(const WorktreeInfo& worktree)
{
    return worktree.isRisky() ? appText(QStringLiteral("强制删除(丢弃未保存工作)"))
                              : appText(QStringLiteral("删除"));
}

} // namespace WorktreeRowText
