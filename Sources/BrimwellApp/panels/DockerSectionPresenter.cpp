/*
 * Flattens a rule's scan entries, the running prune and the Docker inventory into row models and
 * variant maps for the views. The tracked model signals, a new model and a new rule id all end in
 * `refresh`, which computes the complete state in locals before storing it. The section model
 * holds one row per inventory part, each pointing to a nested item model that is kept and
 * refilled. Pruning goes the other way: a target's raw value comes in and is passed to the model,
 * with volumes needing a second call.
 */
#include "panels/DockerSectionPresenter.h"

#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "panels/DockerDeepClean.h"
#include "strings/AppText.h"
#include "text/Formatting.h"

namespace {

const QStringList sectionRoles{
    QStringLiteral("key"),   QStringLiteral("title"), QStringLiteral("headerText"),
    QStringLiteral("count"), QStringLiteral("items"),
};

const QStringList itemRoles{
    QStringLiteral("itemID"), QStringLiteral("kind"),     QStringLiteral("name"),
    QStringLiteral("detail"), QStringLiteral("sizeText"), QStringLiteral("deleteToolTip"),
    QStringLiteral("last"),
};

QList<RowListModel::Row> itemRows(const QList<DockerItem>& items)
{
    QList<RowListModel::Row> rows;
    rows.reserve(items.size());
    for (const DockerItem& item : items) {
        // The last row is found by id, so ids have to be unique within the list for just one row
        // to be marked. An empty list never reaches `constLast`.
        rows.append(
            RowListModel::named(itemRoles, item.id(),
                                {
                                    {u"itemID", item.id()},
                                    {u"kind", rawValue(item.kind)},
                                    {u"name", item.name},
                                    {u"detail", item.detail},
                                    {u"sizeText", Formatting::bytes(item.size)},
                                    {u"deleteToolTip", appText(QStringLiteral("删除 %@"), {item.name})},
                                    {u"last", item.id() == items.constLast().id()},
                                }));
    }
    return rows;
}

} // namespace

DockerSectionPresenter::DockerSectionPresenter(QObject* parent)
    : QObject(parent), m_sections(new RowListModel(sectionRoles, this))
{}

RowListModel* DockerSectionPresenter::items(const QString& key)
{
    // A reference into the map, so a list created here is stored under its key. Later calls return
    // the same object, and a section row's pointer stays valid while the contents change.
    RowListModel*& list = m_items[key];
    if (!list)
        list = new RowListModel(itemRoles, this);
    return list;
}

void DockerSectionPresenter::setModel(AppModel* model)
{
    if (!rebindModel(m_model, model, this,
                     {&AppModel::resultsChanged, &AppModel::pruningTargetChanged, &AppModel::isBusyChanged,
                      &AppModel::dockerInventoryChanged, &AppModel::isLoadingInventoryChanged},
                     &DockerSectionPresenter::refresh))
        return;
    refresh();
    emit modelChanged();
}

void DockerSectionPresenter::setRuleId(const QString& id)
{
    if (m_ruleId == id)
        return;
    m_ruleId = id;
    // Runs before the signal, so handlers of `ruleIdChanged` already find the targets of the new
    // rule.
    refresh();
    emit ruleIdChanged();
}

void DockerSectionPresenter::refresh()
{
    QVariantList targets;
    QList<RowListModel::Row> sections;
    bool hasInventory = false;
    bool showsLoading = false;
    bool deleteEnabled = true;
    if (m_model) {
        // Copied, since the result is a temporary that ends with this statement. A rule without a
        // result gives no entries and so no hints.
        const QList<ScanEntry> entries = m_model->result(m_ruleId).value_or(RuleScanResult{}).entries;
        const std::optional<DockerPruneTarget> pruning = m_model->pruningTarget();
        const QList<DockerPruneTarget> all = allDockerPruneTargets();
        for (const DockerPruneTarget target : all) {
            // A running prune disables every target but marks just its own as pruning; an empty
            // optional equals no target.
            targets.append(QVariantMap{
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
        // The loading state can show only while the inventory is absent; an inventory with empty
        // lists still gives three sections.
        if (const std::optional<DockerInventory>& inventory = m_model->dockerInventory()) {
            hasInventory = true;
            const QList<std::pair<QString, const QList<DockerItem>*>> parts{
                {QStringLiteral("images"), &inventory->images},
                {QStringLiteral("containers"), &inventory->containers},
                {QStringLiteral("volumes"), &inventory->volumes},
            };
            // Paired with `parts` by position, so both lists need the same order and length.
            const QStringList titles{QStringLiteral("镜像"), QStringLiteral("容器"),
                                     QStringLiteral("数据卷")};
            for (qsizetype at = 0; at < parts.size(); ++at) {
                const auto& [key, list] = parts.at(at);
                RowListModel* rows = items(key);
                rows->setRows(itemRows(*list));
                sections.append(
                    RowListModel::named(sectionRoles, key,
                                        {
                                            {u"key", key},
                                            {u"title", appText(titles.at(at))},
                                            {u"headerText", DockerDeepClean::inventoryHeaderText(*list)},
                                            {u"count", qlonglong(list->size())},
                                            {u"items", QVariant::fromValue<QObject*>(rows)},
                                        }));
            }
        } else {
            showsLoading = m_model->isLoadingInventory();
        }
        deleteEnabled = !pruning;
    }
    m_sections->setRows(sections);
    // Compared as a whole, so a refresh that leaves the targets equal does not make views read
    // them again.
    if (targets != m_targets) {
        m_targets = targets;
        emit targetsChanged();
    }
    // All three fields are stored before their shared signal goes out, so a handler never sees old
    // and new values mixed.
    if (hasInventory != m_hasInventory || showsLoading != m_showsLoading ||
        deleteEnabled != m_deleteEnabled) {
        m_hasInventory = hasInventory;
        m_showsLoading = showsLoading;
        m_deleteEnabled = deleteEnabled;
        emit changed();
    }
}

bool DockerSectionPresenter::pressPrune(const QString& target)
{
    const std::optional<DockerPruneTarget> value = dockerPruneTargetFromRawValue(target);
    if (!value || !m_model)
        return false;
    // True tells the caller that nothing has started yet and that `pruneVolumes` is the call that
    // does it. False covers both a prune passed to the model and an ignored press.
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
