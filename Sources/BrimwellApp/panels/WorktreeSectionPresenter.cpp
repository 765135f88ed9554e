/*
 * Turns the model's optional list of worktrees into item models for QML: summary chips, one card
 * per repository, and a nested row model inside each card. The three bound model signals all run
 * refresh(), which works out the rows anew and sets the state (none, checking, empty or list)
 * last. Removal takes two steps: askToRemove() keeps a copy of the chosen worktree, then
 * confirmRemove() hands that copy to the model or cancelRemove() drops it.
 */
#include "panels/WorktreeSectionPresenter.h"

#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "panels/WorktreeBadge.h"
#include "panels/WorktreeRepoGroup.h"
#include "panels/WorktreeRowText.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "text/PathText.h"

#include <QDir>

namespace {

// Works out the text colours for the 0.18 badge fill; the summary chips in refresh() use 0.16, so
// the colours of one are not made for the other.
QVariantList badgeMaps(const QList<WorktreeBadge>& badges)
{
    QVariantList list;
    for (const WorktreeBadge& badge : badges) {
        const ColorPair text =
            WorktreeChipColor::tintedText(badge.color, WorktreeChipColor::badgeFillOpacity);
        list.append(QVariantMap{{QStringLiteral("text"), badge.text},
                                {QStringLiteral("color"), badge.color},
                                {QStringLiteral("textLight"), text.light},
                                {QStringLiteral("textDark"), text.dark},
                                {QStringLiteral("toolTip"), badge.toolTip}});
    }
    return list;
}

// refresh() fills these roles by name, so a role renamed here has to be renamed there too. The
// chip's colour is "colorName" here but "color" in the badge maps.
const QStringList chipRoles{QStringLiteral("text"), QStringLiteral("colorName"), QStringLiteral("textLight"),
                            QStringLiteral("textDark")};

// The "rows" role carries a pointer to the card's own RowListModel, not a list of values.
const QStringList groupRoles{
    QStringLiteral("repoPath"),   QStringLiteral("name"), QStringLiteral("shortPath"),
    QStringLiteral("headerText"), QStringLiteral("rows"),
};

const QStringList rowRoles{
    QStringLiteral("path"),           QStringLiteral("repoName"),      QStringLiteral("branchText"),
    QStringLiteral("hasBranch"),      QStringLiteral("branchToolTip"), QStringLiteral("branchTextLight"),
    QStringLiteral("branchTextDark"), QStringLiteral("badges"),        QStringLiteral("shortPath"),
    QStringLiteral("ageText"),        QStringLiteral("measured"),      QStringLiteral("sizeText"),
    QStringLiteral("fraction"),       QStringLiteral("removing"),      QStringLiteral("deleteDisabled"),
    QStringLiteral("deleteTitle"),    QStringLiteral("deleteWarning"), QStringLiteral("deleteButtonTitle"),
};

} // namespace

// Both models are created once as children of the presenter; refresh() changes their rows and
// leaves the objects in place.
WorktreeSectionPresenter::WorktreeSectionPresenter(QObject* parent)
    : QObject(parent), m_summary(new RowListModel(chipRoles, this)),
      m_groups(new RowListModel(groupRoles, this))
{}

void WorktreeSectionPresenter::setModel(AppModel* model)
{
    // When rebindModel() returns false, nothing is worked out and modelChanged is not emitted.
    if (!rebindModel(m_model, model, this,
                     {&AppModel::worktreesChanged, &AppModel::isLoadingWorktreesChanged,
                      &AppModel::removingWorktreeIDChanged},
                     &WorktreeSectionPresenter::refresh))
        return;
    // Runs before modelChanged, so handlers of that signal already find the rows and state of the
    // new model.
    refresh();
    emit modelChanged();
}

QString WorktreeSectionPresenter::barColor() const
{
    return worktreeBarColor();
}

// Emits only when the state differs. Changes to rows within one state reach the view through the
// item models instead.
void WorktreeSectionPresenter::setState(const QString& state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit changed();
}

// Rebuilds all rows from the model's current values, whichever signal called it, and reuses the
// nested list of a repository that is still present.
void WorktreeSectionPresenter::refresh()
{
    // Without a model the list counts as absent, which leads to empty models and the state "none".
    const std::optional<QList<WorktreeInfo>> worktrees =
        m_model ? m_model->worktrees() : std::optional<QList<WorktreeInfo>>();
    QList<RowListModel::Row> chips;
    QList<RowListModel::Row> groups;
    // Collects the nested lists still in use, while m_rows is left holding only those whose
    // repository went.
    QHash<QString, RowListModel*> kept;
    if (worktrees && !worktrees->isEmpty()) {
        const QString home = QDir::homePath();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // m_model is not null here, because a present list can only have come from it.
        const std::optional<QString> removing = m_model->removingWorktreeID();
        // One scale for all repositories, so bars compare across cards: with a largest worktree of
        // 4 GB, a 1 GB one fills 0.25 in whichever card it stands.
        const qint64 maxSize = worktreeMaxSize(*worktrees);
        for (const WorktreeBadge& chip : worktreeSummaryChips(*worktrees)) {
            const ColorPair text =
                WorktreeChipColor::tintedText(chip.color, WorktreeChipColor::summaryFillOpacity);
            // The colour can serve as the row key because there is at most one green and one
            // orange chip.
            chips.append(RowListModel::named(chipRoles, chip.color,
                                             {
                                                 {u"text", chip.text},
                                                 {u"colorName", chip.color},
                                                 {u"textLight", text.light},
                                                 {u"textDark", text.dark},
                                             }));
        }
        for (const WorktreeRepoGroup& group : worktreeGroups(*worktrees)) {
            QList<RowListModel::Row> rows;
            for (const WorktreeInfo& info : worktreeCardOrder(group.items)) {
                // While a removal runs, "removing" is true only for the row whose path matches,
                // but "deleteDisabled" is true for all rows, so no second removal can be started
                // from another row.
                rows.append(RowListModel::named(
                    rowRoles, info.id(),
                    {
                        {u"path", info.path},
                        {u"repoName", info.repoName},
                        {u"branchText", WorktreeRowText::branchChipText(info)},
                        {u"hasBranch", info.branch.has_value()},
                        {u"branchToolTip", WorktreeRowText::branchToolTip(info)},
                        {u"branchTextLight",
                         WorktreeChipColor::branchChipText(info.branch.has_value()).light},
                        {u"branchTextDark", WorktreeChipColor::branchChipText(info.branch.has_value()).dark},
                        {u"badges", badgeMaps(worktreeBadges(info))},
                        {u"shortPath", PathText::abbreviatingHome(info.path, home)},
                        {u"ageText",
                         info.lastModified ? Formatting::age(*info.lastModified, now) : QString()},
                        {u"measured", info.size.has_value()},
                        {u"sizeText", info.size ? Formatting::bytes(*info.size) : QString()},
                        {u"fraction", worktreeBarFraction(info, maxSize)},
                        {u"removing", removing == info.path},
                        {u"deleteDisabled", removing.has_value()},
                        {u"deleteTitle", WorktreeRowText::deleteTitle(info)},
                        {u"deleteWarning", WorktreeRowText::deleteWarning(info)},
                        {u"deleteButtonTitle", WorktreeRowText::deleteButtonTitle(info)},
                    }));
            }
            // take() both finds the list and removes it from m_rows, giving null for a new
            // repository. Going from repositories A and B to B and C, B keeps its list, C gets a
            // new one and A stays behind in m_rows to be deleted.
            RowListModel* list = m_rows.take(group.repoPath);
            if (!list)
                list = new RowListModel(rowRoles, this);
            list->setRows(rows);
            kept.insert(group.repoPath, list);
            // The header counts unmeasured worktrees too, though they add 0 to the total: sizes of
            // 3 GB, 1 GB and one unmeasured give a count of 3 and 4 GB.
            groups.append(RowListModel::named(
                groupRoles, group.repoPath,
                {
                    {u"repoPath", group.repoPath},
                    {u"name", worktreeRepoName(group.repoPath)},
                    {u"shortPath", PathText::abbreviatingHome(group.repoPath, home)},
                    {u"headerText", appText(QStringLiteral("%lld 个 · %@"),
                                            {QString::number(group.items.size()),
                                             Formatting::bytes(worktreeTotal(group.items))})},
                    {u"rows", QVariant::fromValue<QObject*>(list)},
                }));
        }
    }
    m_summary->setRows(chips);
    // Comes before the deletion below, so the group rows stop pointing at the old lists first;
    // deleteLater() then keeps those alive until control returns to the event loop.
    m_groups->setRows(groups);
    // The cards of repositories that went are gone with their rows.
    for (RowListModel* list : std::as_const(m_rows))
        list->deleteLater();
    // With an absent or empty list this is an empty hash: all nested lists were scheduled for
    // deletion, and the next filled list creates new ones.
    m_rows = kept;

    // Set after the rows, so a handler of changed() sees models that match the state. Loading
    // matters only while no list is present; a reload that keeps the old list stays at "list" or
    // "empty".
    if (!worktrees)
        setState(m_model && m_model->isLoadingWorktrees() ? QStringLiteral("checking")
                                                          : QStringLiteral("none"));
    else if (worktrees->isEmpty())
        setState(QStringLiteral("empty"));
    else
        setState(QStringLiteral("list"));
}

void WorktreeSectionPresenter::askToRemove(const QString& path)
{
    // Clearing first means that an unknown path, or an absent list, leaves nothing pending rather
    // than the previous choice.
    m_pendingRemoval.reset();
    if (!m_model || !m_model->worktrees())
        return;
    for (const WorktreeInfo& worktree : *m_model->worktrees()) {
        if (worktree.path == path) {
            // Kept as a copy, so a refresh while the dialog is open does not change what will be
            // handed to the model.
            m_pendingRemoval = worktree;
            return;
        }
    }
}

void WorktreeSectionPresenter::confirmRemove()
{
    // Empties the pending removal before the model is called, so a second confirmation does
    // nothing, even one arriving during removeWorktree().
    const std::optional<WorktreeInfo> worktree = std::exchange(m_pendingRemoval, std::nullopt);
    if (m_model && worktree)
        m_model->removeWorktree(*worktree);
}

void WorktreeSectionPresenter::cancelRemove()
{
    m_pendingRemoval.reset();
}
