/*
 * Translates the model's worktree list into the strings and maps that QML shows. Each bound model
 * signal runs refresh(), which rebuilds the state, summary and groups from scratch and then emits
 * changed() once for all of them. Removal takes a separate path in two steps: askToRemove() keeps
 * a copy of the worktree, then confirmRemove() hands it to the model or cancelRemove() drops it. A
 * refresh in between leaves that copy untouched.
 */
#include "WorktreeSectionPresenter.h"

#include "AppModel.h"
#include "AppText.h"
#include "BuiltinRules.h"
#include "Formatting.h"
#include "ModelBinding.h"
#include "RuleStyle.h"
#include "WorktreeBadge.h"
#include "WorktreeRepoGroup.h"
#include "WorktreeRowText.h"

#include <QDir>

namespace {

// Must equal the id of a rule in BuiltinRules::all(), or barColor() falls back to "teal".
const QString worktreeRuleID = QStringLiteral("tool.codex-worktrees");

// QML cannot read the fields of a plain struct such as WorktreeBadge, so each badge becomes a map
// whose keys are the names QML uses.
QVariantList badgeMaps(const QList<WorktreeBadge>& badges)
{
    QVariantList list;
    for (const WorktreeBadge& badge : badges)
        list.append(QVariantMap{{QStringLiteral("text"), badge.text},
                                {QStringLiteral("color"), badge.color},
                                {QStringLiteral("toolTip"), badge.toolTip}});
    return list;
}

} // namespace

WorktreeSectionPresenter::WorktreeSectionPresenter(QObject* parent) : QObject(parent) {}

void WorktreeSectionPresenter::setModel(AppModel* model)
{
    if (!rebindModel(m_model, model, this,
                     {&AppModel::worktreesChanged, &AppModel::isLoadingWorktreesChanged,
                      &AppModel::removingWorktreeIDChanged},
                     &WorktreeSectionPresenter::refresh))
        return;
    // Refreshed before modelChanged(), so whoever reacts to the signal already reads the new
    // model's state and groups.
    refresh();
    emit modelChanged();
}

QString WorktreeSectionPresenter::barColor() const
{
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == worktreeRuleID)
            return rawValue(RuleStyle::style(rule).color);
    }
    return QStringLiteral("teal");
}

void WorktreeSectionPresenter::refresh()
{
    // Cleared first, so that no rows of the previous snapshot remain when the list is now absent
    // or empty.
    m_summary.clear();
    m_groups.clear();
    // An absent list means there is no snapshot, an empty one a snapshot without worktrees. A null
    // model counts as absent and so ends in "none".
    const std::optional<QList<WorktreeInfo>> worktrees =
        m_model ? m_model->worktrees() : std::optional<QList<WorktreeInfo>>();
    if (!worktrees)
        m_state =
            m_model && m_model->isLoadingWorktrees() ? QStringLiteral("checking") : QStringLiteral("none");
    else if (worktrees->isEmpty())
        m_state = QStringLiteral("empty");
    else
        m_state = QStringLiteral("list");

    // A present list also proves that m_model is not null, which is why it is used below without
    // another check.
    if (worktrees && !worktrees->isEmpty()) {
        const QString home = QDir::homePath();
        // Taken once per refresh, so that all ages are measured from the same moment.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Holds a path while a removal runs. Then every row gets deleteDisabled, but only the row
        // with that path gets removing; an absent value equals no path.
        const std::optional<QString> removing = m_model->removingWorktreeID();
        // The maximum runs over all repositories, not per group, so bars can be compared between
        // cards.
        const qint64 maxSize = worktreeMaxSize(*worktrees);
        m_summary = badgeMaps(worktreeSummaryChips(*worktrees));
        for (const WorktreeRepoGroup& group : worktreeGroups(*worktrees)) {
            QVariantList rows;
            for (const WorktreeInfo& info : worktreeCardOrder(group.items)) {
                // A worktree without a size has measured false and an empty sizeText, which keeps
                // "not measured" apart from a real size of 0.
                rows.append(QVariantMap{
                    {QStringLiteral("id"), info.id()},
                    {QStringLiteral("path"), info.path},
                    {QStringLiteral("repoName"), info.repoName},
                    {QStringLiteral("branchText"), WorktreeRowText::branchChipText(info)},
                    {QStringLiteral("hasBranch"), info.branch.has_value()},
                    {QStringLiteral("branchToolTip"), WorktreeRowText::branchToolTip(info)},
                    {QStringLiteral("badges"), badgeMaps(worktreeBadges(info))},
                    {QStringLiteral("shortPath"), WorktreeRowText::abbreviatingHome(info.path, home)},
                    {QStringLiteral("ageText"),
                     info.lastModified ? Formatting::age(*info.lastModified, now) : QString()},
                    {QStringLiteral("measured"), info.size.has_value()},
                    {QStringLiteral("sizeText"), info.size ? Formatting::bytes(*info.size) : QString()},
                    {QStringLiteral("fraction"), worktreeBarFraction(info, maxSize)},
                    {QStringLiteral("removing"), removing == info.path},
                    {QStringLiteral("deleteDisabled"), removing.has_value()},
                    {QStringLiteral("deleteTitle"), WorktreeRowText::deleteTitle(info)},
                    {QStringLiteral("deleteWarning"), WorktreeRowText::deleteWarning(info)},
                    {QStringLiteral("deleteButtonTitle"), WorktreeRowText::deleteButtonTitle(info)},
                });
            }
            m_groups.append(QVariantMap{
                {QStringLiteral("repoPath"), group.repoPath},
                {QStringLiteral("name"), worktreeRepoName(group.repoPath)},
                {QStringLiteral("shortPath"), WorktreeRowText::abbreviatingHome(group.repoPath, home)},
                {QStringLiteral("headerText"),
                 appText(QStringLiteral("%lld 个 · %@"), {QString::number(group.items.size()),
                                                          Formatting::bytes(worktreeTotal(group.items))})},
                {QStringLiteral("rows"), rows},
            });
        }
    }
    emit changed();
}

void WorktreeSectionPresenter::askToRemove(const QString& path)
{
    // Dropped before the lookup, so an unknown path or a missing list leaves nothing that
    // confirmRemove() could remove.
    m_pendingRemoval.reset();
    if (!m_model || !m_model->worktrees())
        return;
    for (const WorktreeInfo& worktree : *m_model->worktrees()) {
        if (worktree.path == path) {
            m_pendingRemoval = worktree;
            return;
        }
    }
}

void WorktreeSectionPresenter::confirmRemove()
{
    // Empties the slot before the model is called, so a second confirmation without a new
    // askToRemove() does nothing.
    const std::optional<WorktreeInfo> worktree = std::exchange(m_pendingRemoval, std::nullopt);
    if (m_model && worktree)
        m_model->removeWorktree(*worktree);
}

void WorktreeSectionPresenter::cancelRemove()
{
    m_pendingRemoval.reset();
}
