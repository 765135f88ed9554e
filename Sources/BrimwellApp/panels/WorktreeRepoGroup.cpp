#include "panels/WorktreeRepoGroup.h"

#include "rules/BuiltinRules.h"
#include "text/PathText.h"
#include "rules/RuleIds.h"
#include "text/SaturatingMath.h"
#include "theme/RuleStyle.h"

#include <QHash>

#include <algorithm>

QList<WorktreeRepoGroup> worktreeGroups(const QList<WorktreeInfo>& worktrees)
{
    // The hash yields its keys in no fixed order, which is why the sort below cannot settle groups
    // of equal totals. Within a group the input order is kept.
    QHash<QString, QList<WorktreeInfo>> byRepo;
    for (const WorktreeInfo& worktree : worktrees)
        byRepo[worktree.parentRepo].append(worktree);
    QList<WorktreeRepoGroup> groups;
    groups.reserve(byRepo.size());
    for (auto it = byRepo.cbegin(); it != byRepo.cend(); ++it)
        groups.append(WorktreeRepoGroup{it.key(), it.value()});
    std::stable_sort(groups.begin(), groups.end(),
                     [](const WorktreeRepoGroup& a, const WorktreeRepoGroup& b) {
                         return worktreeTotal(a.items) > worktreeTotal(b.items);
                     });
    return groups;
}

qint64 worktreeTotal(const QList<WorktreeInfo>& worktrees)
{
    qint64 total = 0;
    for (const WorktreeInfo& worktree : worktrees)
        total = saturatingAdd(total, worktree.size.value_or(0));
    return total;
}

QList<WorktreeInfo> worktreeCardOrder(const QList<WorktreeInfo>& items)
{
    QList<WorktreeInfo> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const WorktreeInfo& a, const WorktreeInfo& b) {
        // With -1 for a missing size, the sizes unmeasured, 0, 5 come out as 5, 0, unmeasured.
        return a.size.value_or(-1) > b.size.value_or(-1);
    });
    return sorted;
}

qint64 worktreeMaxSize(const QList<WorktreeInfo>& worktrees)
{
    qint64 largest = 0;
    for (const WorktreeInfo& worktree : worktrees) {
        if (worktree.size)
            largest = std::max(largest, *worktree.size);
    }
    return largest;
}

double worktreeBarFraction(const WorktreeInfo& worktree, qint64 maxSize)
{
    // Guards the division when nothing is measured or everything is empty. With a maximum of 200,
    // a worktree of 50 gives 0.25.
    if (maxSize < 1)
        return 0;
    return double(worktree.size.value_or(0)) / double(maxSize);
}

QString worktreeRepoName(const QString& repoPath)
{
    QString path = repoPath;
    // A trailing slash would otherwise follow the last component: "/a/b/" becomes "/a/b" and then
    // "b". The length test keeps the root as "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path == QStringLiteral("/") ? path : PathText::lastComponent(path);
}

QString worktreeBarColor()
{
    // The colour comes from the rule's own style, so bars follow it if it changes; teal applies
    // only when no built-in rule has this id.
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == RuleIds::codexWorktrees)
            return rawValue(RuleStyle::style(rule).color);
    }
    return QStringLiteral("teal");
}
