/*
 * Turns the model's Docker state into finished maps for the views: one per prune target and, once
 * there is an inventory, one per section. The model's signals, a new model and a new rule id lead
 * to refresh(), which rebuilds everything and then emits changed(). Presses travel the other way,
 * to the model's prune(), except that volumes take a second call.
 */
#include "DockerSectionPresenter.h"

#include "AppModel.h"
#include "AppText.h"
#include "DockerDeepClean.h"
#include "Formatting.h"
#include "ModelBinding.h"

namespace {

QVariantList itemMaps(const QList<DockerItem>& items)
{
    QVariantList list;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const DockerItem& item = items.at(index);
        // `last` compares ids, not positions, so it marks one row only while ids are unique in the
        // list. constLast() needs a non-empty list, which holds inside this loop.
        list.append(QVariantMap{
            {QStringLiteral("id"), item.id()},
            {QStringLiteral("kind"), rawValue(item.kind)},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("detail"), item.detail},
            {QStringLiteral("sizeText"), Formatting::bytes(item.size)},
            {QStringLiteral("deleteToolTip"), appText(QStringLiteral("删除 %@"), {item.name})},
            {QStringLiteral("last"), item.id() == items.constLast().id()},
        });
    }
    return list;
}

QVariantMap sectionMap(const QString& key, const QString& title, const QList<DockerItem>& items)
{
    return QVariantMap{
        {QStringLiteral("key"), key},
        {QStringLiteral("title"), appText(title)},
        {QStringLiteral("headerText"), DockerDeepClean::inventoryHeaderText(items)},
        {QStringLiteral("count"), qlonglong(items.size())},
        {QStringLiteral("items"), itemMaps(items)},
    };
}

} // namespace

DockerSectionPresenter::DockerSectionPresenter(QObject* parent) : QObject(parent) {}

void DockerSectionPresenter::setModel(AppModel* model)
{
    if (!rebindModel(m_model, model, this,
                     {&AppModel::resultsChanged, &AppModel::pruningTargetChanged, &AppModel::isBusyChanged,
                      &AppModel::dockerInventoryChanged, &AppModel::isLoadingInventoryChanged},
                     &DockerSectionPresenter::refresh))
        return;
    // The state is rebuilt before modelChanged(), so a listener to that signal already reads the
    // new model's values.
    refresh();
    emit modelChanged();
}

void DockerSectionPresenter::setRuleId(const QString& id)
{
    if (m_ruleId == id)
        return;
    m_ruleId = id;
    refresh();
    emit ruleIdChanged();
}

void DockerSectionPresenter::refresh()
{
    // Starts from the state for no model, so that going to a null model leaves no rows of the
    // previous one behind.
    m_targets.clear();
    m_sections.clear();
    m_hasInventory = false;
    m_showsLoading = false;
    m_deleteEnabled = true;
    if (m_model) {
        // A rule without a result counts as one with no entries: the targets are still listed, and
        // their hints are worked out from an empty list.
        const QList<ScanEntry> entries = m_model->result(m_ruleId).value_or(RuleScanResult{}).entries;
        const std::optional<DockerPruneTarget> pruning = m_model->pruningTarget();
        const QList<DockerPruneTarget> all = allDockerPruneTargets();
        for (const DockerPruneTarget target : all) {
            // During a prune no row is enabled, but only the running target has `pruning` set; an
            // empty optional equals no target.
            m_targets.append(QVariantMap{
                {QStringLiteral("id"), id(target)},
                {QStringLiteral("title"), title(target)},
                {QStringLiteral("detail"), detail(target)},
                {QStringLiteral("caution"), target == DockerPruneTarget::volumes},
                {QStringLiteral("hint"), DockerDeepClean::reclaimHint(target, entries).value_or(QString())},
                {QStringLiteral("pruning"), pruning == target},
                {QStringLiteral("enabled"), !pruning && !m_model->isBusy()},
                {QStringLiteral("last"), target == all.constLast()},
            });
        }
        // An inventory with nothing in it still gives three sections, each with count 0. The
        // loading flag is read only without an inventory, so loading again over an existing one
        // keeps the lists on show.
        if (const std::optional<DockerInventory>& inventory = m_model->dockerInventory()) {
            m_hasInventory = true;
            m_sections = {
                sectionMap(QStringLiteral("images"), QStringLiteral("镜像"), inventory->images),
                sectionMap(QStringLiteral("containers"), QStringLiteral("容器"), inventory->containers),
                sectionMap(QStringLiteral("volumes"), QStringLiteral("数据卷"), inventory->volumes),
            };
        } else {
            m_showsLoading = m_model->isLoadingInventory();
        }
        m_deleteEnabled = !pruning;
    }
    emit changed();
}

// Returns true only for volumes, and then prunes nothing: the caller has to follow up with
// pruneVolumes(). Other known targets start at once and return false, as do an unknown text and a
// missing model, which start nothing.
bool DockerSectionPresenter::pressPrune(const QString& target)
{
    const std::optional<DockerPruneTarget> value = dockerPruneTargetFromRawValue(target);
    if (!value || !m_model)
        return false;
    if (*value == DockerPruneTarget::volumes)
        return true;
    m_model->prune(*value);
    return false;
}

void DockerSectionPresenter::pruneVolumes()
{
    if (m_model)
        m_model->prune(DockerPruneTarget::volumes);
}
