/*
 * Turns the model's scan result for one rule into the values the QML page binds to, and turns the
 * page's button presses into model calls. The flow is one way: setters and model signals lead to
 * refresh(), which looks the result up again, rebuilds the page map, the rows and the card's end,
 * and stores them before it signals. Actions don't edit the page themselves; they call the model,
 * whose signals bring the new state back. Removals take two steps through a held copy of the entry
 * or Docker item, which confirming or cancelling clears.
 */
#include "panels/RulePagePresenter.h"

#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "model/ScanEntryDisplayName.h"
#include "panels/RuleDetailPanel.h"
#include "platform/Pasteboard.h"
#include "rules/RuleIds.h"
#include "strings/AppText.h"
#include "system/MaintenanceCommands.h"
#include "text/Formatting.h"
#include "theme/RuleStyle.h"

namespace {

const QString orbStack = QString(RuleIds::orbStack);
const QString worktrees = QString(RuleIds::codexWorktrees);

QString bytes(qint64 count)
{
    return Formatting::bytes(count);
}

// The row built in refresh() names these same roles, so a role added or renamed here has to change
// there too.
const QStringList entryRoles{
    QStringLiteral("entryID"),  QStringLiteral("name"),     QStringLiteral("sizeText"),
    QStringLiteral("fraction"), QStringLiteral("selected"), QStringLiteral("deleteToolTip"),
    QStringLiteral("last"),
};

} // namespace

RulePagePresenter::RulePagePresenter(QObject* parent)
    : QObject(parent), m_entries(new RowListModel(entryRoles, this))
{}

// The page is worked out before modelChanged goes out, so whoever handles that signal already
// reads values of the new model.
void RulePagePresenter::setModel(AppModel* model)
{
    // These are the signals of the model values that refresh() reads. A further value read there
    // needs its change signal in this list, or the page would keep the old value until something
    // else triggers a refresh.
    if (!rebindModel(m_model, model, this,
                     {&AppModel::resultsChanged, &AppModel::selectedEntryIDsChanged, &AppModel::isBusyChanged,
                      &AppModel::isRefiningOrbStackChanged, &AppModel::isStartingOrbStackChanged,
                      &AppModel::runningCommandRuleIDChanged, &AppModel::dockerInventoryChanged,
                      &AppModel::isLoadingInventoryChanged},
                     &RulePagePresenter::refresh))
        return;
    refresh();
    emit modelChanged();
}

// The cached row texts belong to the previous rule's entries and are dropped before the page is
// rebuilt. The expanded state of the card is left alone here; load() resets it.
void RulePagePresenter::setRuleID(const QString& id)
{
    if (m_ruleID == id)
        return;
    m_ruleID = id;
    m_entryTexts.clear();
    refresh();
    emit ruleIDChanged();
}

void RulePagePresenter::setEntriesExpanded(bool expanded)
{
    if (m_entriesExpanded == expanded)
        return;
    m_entriesExpanded = expanded;
    // The property entriesExpanded is notified by pageChanged, but refresh() only emits that when
    // the page or the card's end differs. A rule with 5 entries has the same card either way, so
    // the signal is sent here instead, and in no case twice.
    if (!refresh())
        emit pageChanged();
}

// Keeps the formatted texts of a row between refreshes, so a changed tick or busy flag doesn't
// format each shown row again. The returned reference points into the hash and is good only until
// the next lookup inserts an entry.
const RulePagePresenter::EntryTexts& RulePagePresenter::entryTexts(const ScanEntry& entry)
{
    EntryTexts& texts = m_entryTexts[entry.id()];
    // A fresh cache slot has size 0, which would pass for a match with an entry of 0 bytes; the
    // null name is what marks it as not yet filled. A changed size makes the texts anew.
    if (texts.name.isNull() || texts.size != entry.size) {
        texts.size = entry.size;
        texts.name = displayName(entry);
        texts.sizeText = bytes(entry.size);
        texts.deleteToolTip = appText(QStringLiteral("删除 %@"), {texts.name});
    }
    return texts;
}

// The one place that writes the page, its rows and the card's end. The result tells
// setEntriesExpanded() whether the signal has already gone out.
bool RulePagePresenter::refresh()
{
    // Held by value for the whole function, as the references to the result and its rule below
    // point into it.
    const std::optional<RuleScanResult> found =
        m_model && !m_ruleID.isEmpty() ? m_model->result(m_ruleID) : std::nullopt;
    if (!found) {
        // Compared before the fields are cleared, so a page that is already blank stays quiet when
        // the model signals again.
        const bool changed = m_present || !m_page.isEmpty() || !m_cardEnd.isEmpty();
        m_present = false;
        m_page.clear();
        m_cardEnd.clear();
        if (changed)
            emit pageChanged();
        m_entries->setRows({});
        return changed;
    }
    const RuleScanResult& result = *found;
    const CleanRule& rule = result.rule;
    const QSet<QString>& selected = m_model->selectedEntryIDs();
    const qint64 total = result.totalSize();
    const bool reportOnly = rule.safety == SafetyLevel::reportOnly;
    const std::optional<QString> embedded = RuleDetailPanel::embeddedCommand(rule.note());
    const std::optional<MaintenanceCommand> maintenance = MaintenanceCommands::command(rule.id);
    // At most one maintenance command is tracked as running. It may belong to another rule: then
    // this page shows no running state of its own, but its run button is still disabled.
    const std::optional<QString>& running = m_model->runningCommandRuleID();
    const bool deletes = RuleDetailPanel::deletesEntries(rule.id);

    // Texts for parts that may be hidden are filled in regardless, as empty strings where there is
    // nothing to show, so the view finds each key whatever the rule; the flags beside them decide
    // what is seen.
    QVariantMap page{
        {QStringLiteral("category"), rawValue(rule.category)},
        {QStringLiteral("categoryName"), displayName(rule.category)},
        {QStringLiteral("name"), rule.name()},
        {QStringLiteral("note"), rule.note()},
        {QStringLiteral("safety"), rawValue(rule.safety)},
        {QStringLiteral("reportOnly"), reportOnly},
        {QStringLiteral("styleColor"), rawValue(RuleStyle::style(rule).color)},
        {QStringLiteral("patternsLine"), RuleDetailPanel::patternsLine(rule.paths)},
        {QStringLiteral("patternsToolTip"), RuleDetailPanel::patternsToolTip(rule.paths)},
        {QStringLiteral("totalText"), bytes(total)},
        {QStringLiteral("totalPositive"), total > 0},
        {QStringLiteral("countText"),
         appText(QStringLiteral("%lld 项"), {QString::number(result.entries.size())})},
        {QStringLiteral("notice"), rawValue(RuleDetailPanel::notice(result, m_model->isRefiningOrbStack()))},
        {QStringLiteral("embeddedCommand"), embedded.value_or(QString())},
        {QStringLiteral("hasEmbeddedCommand"), embedded.has_value()},
        {QStringLiteral("startingOrbStack"), m_model->isStartingOrbStack()},
        {QStringLiteral("hasMaintenance"), maintenance.has_value()},
        {QStringLiteral("maintenanceCommand"), maintenance ? maintenance->command : QString()},
        {QStringLiteral("maintenanceDetail"), maintenance ? maintenance->detail : QString()},
        {QStringLiteral("maintenanceRunning"), maintenance && running && *running == maintenance->id},
        {QStringLiteral("runEnabled"), !m_model->isBusy() && !running.has_value()},
        {QStringLiteral("mainSlot"), rawValue(RuleDetailPanel::mainSlot(result))},
        {QStringLiteral("showsSelectionBar"), RuleDetailPanel::showsSelectionBar(result)},
        {QStringLiteral("selectAllTitle"), m_model->selection(result) == RuleSelection::all
                                               ? appText(QStringLiteral("取消全选"))
                                               : appText(QStringLiteral("全选"))},
        {QStringLiteral("selectAllEnabled"), total != 0},
        {QStringLiteral("selectionText"),
         appText(QStringLiteral("已选 %lld/%lld 项 · %@"),
                 {QString::number(RuleDetailPanel::selectedCount(result, selected)),
                  QString::number(result.entries.size()),
                  bytes(RuleDetailPanel::selectedBytes(result, selected))})},
        {QStringLiteral("hasDockerInventory"), m_model->dockerInventory().has_value()},
        {QStringLiteral("isLoadingInventory"), m_model->isLoadingInventory()},
        {QStringLiteral("showsSessions"), RuleDetailPanel::showsSessions(result)},
        {QStringLiteral("deletesEntries"), deletes},
        {QStringLiteral("entryDeleteMessage"), RuleDetailPanel::entryDeleteMessage(rule.id)},
    };

    // The rows stop at the shown count while the card's texts also cover the rest. With 40 visible
    // entries and the card collapsed, 10 rows are built and the expand text counts the other 30.
    const RuleDetailPanel::EntriesCard card = RuleDetailPanel::entriesCard(result, m_entriesExpanded);
    QList<RowListModel::Row> rows;
    rows.reserve(card.shownCount);
    for (qsizetype index = 0; index < card.shownCount; ++index) {
        const ScanEntry& entry = card.visible.at(index);
        const EntryTexts& texts = entryTexts(entry);
        // The entry's id keys the row, which lets the row model match old rows with new ones. The
        // bar is relative to the largest entry, so 50 MB beside a scale of 200 MB fills 0.25 of
        // the width. The last flag follows the shown rows: in a card cut to 10 it is set at index
        // 9.
        rows.append(
            RowListModel::named(entryRoles, entry.id(),
                                {
                                    {u"entryID", entry.id()},
                                    {u"name", texts.name},
                                    {u"sizeText", texts.sizeText},
                                    {u"fraction", RuleDetailPanel::barFraction(entry.size, card.rowScale)},
                                    {u"selected", selected.contains(entry.id())},
                                    {u"deleteToolTip", texts.deleteToolTip},
                                    {u"last", index == card.shownCount - 1},
                                }));
    }
    QVariantMap cardEnd{
        {QStringLiteral("expandVisible"), card.collapsed},
        {QStringLiteral("expandText"), appText(QStringLiteral("展开其余 %lld 项 · %@"),
                                               {QString::number(card.restCount), bytes(card.restBytes)})},
        {QStringLiteral("collapseVisible"), card.collapsible},
        {QStringLiteral("footnoteVisible"), card.hiddenCount >= 1},
        {QStringLiteral("footnoteText"),
         appText(QStringLiteral("其余 %lld 项共 %@(单个 < 100 MB),可用上方「全选」整组勾选"),
                 {QString::number(card.hiddenCount), bytes(card.hiddenBytes)})},
    };
    // Taken before the new values overwrite the old ones. The rows aren't part of it, since the
    // row model reports its own changes; a ticked entry alters the selection text as well and so
    // still counts as a change here.
    const bool changed = !m_present || page != m_page || cardEnd != m_cardEnd;
    m_present = true;
    m_page = page;
    m_cardEnd = cardEnd;
    if (changed)
        emit pageChanged();
    m_entries->setRows(rows);
    return changed;
}

QString RulePagePresenter::pendingEntryTitle() const
{
    return appText(QStringLiteral("删除 %@?"), {m_pendingEntry ? displayName(*m_pendingEntry) : QString()});
}

QString RulePagePresenter::pendingDockerTitle() const
{
    return appText(QStringLiteral("删除 %@?"), {m_pendingDockerItem ? m_pendingDockerItem->name : QString()});
}

// Volumes get their own warning because their data is lost for good; images and containers share
// the text saying that docker refuses to delete what is in use.
QString RulePagePresenter::pendingDockerMessage() const
{
    if (m_pendingDockerItem && m_pendingDockerItem->kind == DockerItem::Kind::volume)
        return appText(QStringLiteral("数据卷内的数据将永久丢失,无法恢复。"));
    return appText(QStringLiteral("正在被使用的资源 docker 会拒绝删除并提示失败。"));
}

void RulePagePresenter::load()
{
    // Done before the model check, so the card collapses even when there is no model to load from.
    setEntriesExpanded(false);
    if (!m_model)
        return;
    const std::optional<RuleScanResult> result = m_model->result(m_ruleID);
    // The OrbStack page asks for the inventory without looking at its entries. Other rules ask for
    // it only if a Docker usage row is among their results, so a rule with no result yet skips it.
    if (m_ruleID == orbStack) {
        m_model->refineOrbStackIfNeeded(false);
        m_model->loadDockerInventory(false);
    } else if (result && RuleDetailPanel::hasDockerBreakdown(*result)) {
        m_model->loadDockerInventory(false);
    }
    if (m_ruleID == worktrees)
        m_model->loadWorktrees(false);
    if (m_ruleID == RuleIds::claudeSessions || m_ruleID == RuleIds::codexSessions)
        m_model->loadTopSessions(m_ruleID);
}

void RulePagePresenter::goBack()
{
    // The category is read from the page map, which is empty while no result is present.
    if (m_model && m_present)
        m_model->showCategory(m_page.value(QStringLiteral("category")).toString(), true);
}

void RulePagePresenter::toggleAll()
{
    if (m_model)
        m_model->toggleRuleById(m_ruleID);
}

void RulePagePresenter::toggleEntry(const QString& entryID)
{
    if (m_model)
        m_model->toggleEntryById(m_ruleID, entryID);
}

// Copies the command held in the page map, so the text is the one the page shows. For a note such
// as "Run `tool prune` yourself" that is "tool prune".
void RulePagePresenter::copyEmbeddedCommand()
{
    if (m_page.value(QStringLiteral("hasEmbeddedCommand")).toBool())
        Pasteboard::copyText(m_page.value(QStringLiteral("embeddedCommand")).toString());
}

void RulePagePresenter::startOrbStack()
{
    if (m_model)
        m_model->startOrbStack();
}

void RulePagePresenter::runMaintenance()
{
    if (!m_model)
        return;
    if (const std::optional<MaintenanceCommand> command = MaintenanceCommands::command(m_ruleID))
        m_model->runMaintenance(*command);
}

// Stores a copy of the entry, so the dialog keeps its title and target even if a rescan replaces
// the results while it is open. An id that isn't found changes nothing and sends no signal.
void RulePagePresenter::askToDeleteEntry(const QString& entryID)
{
    const std::optional<RuleScanResult> result = m_model ? m_model->result(m_ruleID) : std::nullopt;
    if (!result)
        return;
    for (const ScanEntry& entry : result->entries) {
        if (entry.id() == entryID) {
            m_pendingEntry = entry;
            emit pendingChanged();
            return;
        }
    }
}

// The rule decides which model call removes the entry; for a rule outside these three the
// confirmation just closes. A rule that gains a delete button needs its branch here.
void RulePagePresenter::confirmEntryDelete()
{
    if (m_pendingEntry && m_model) {
        if (m_ruleID == RuleIds::ollama)
            m_model->deleteOllamaModel(*m_pendingEntry);
        else if (m_ruleID == RuleIds::simulatorDevices)
            m_model->deleteSimulator(*m_pendingEntry);
        else if (m_ruleID == RuleIds::claudeSessions)
            m_model->deleteClaudeSessions(*m_pendingEntry);
    }
    // Comes after the deletion because the calls above are handed the held entry itself. It also
    // sends the one pendingChanged that closes the question.
    cancelEntryDelete();
}

void RulePagePresenter::cancelEntryDelete()
{
    // Lets a dialog that reports a cancel after a confirm do so without a second signal.
    if (!m_pendingEntry)
        return;
    m_pendingEntry.reset();
    emit pendingChanged();
}

void RulePagePresenter::askToDeleteDockerItem(const QString& itemID)
{
    if (!m_model || !m_model->dockerInventory())
        return;
    const DockerInventory& inventory = *m_model->dockerInventory();
    // Walks the three lists through pointers, which avoids copying them, and stops at the first
    // item with the id.
    for (const QList<DockerItem>* list : {&inventory.images, &inventory.containers, &inventory.volumes}) {
        for (const DockerItem& item : *list) {
            if (item.id() == itemID) {
                m_pendingDockerItem = item;
                emit pendingChanged();
                return;
            }
        }
    }
}

// Follows the same order as the entry removal: delete with the held item first, then clear it.
void RulePagePresenter::confirmDockerDelete()
{
    if (m_pendingDockerItem && m_model)
        m_model->deleteDockerItem(*m_pendingDockerItem);
    cancelDockerDelete();
}

void RulePagePresenter::cancelDockerDelete()
{
    if (!m_pendingDockerItem)
        return;
    m_pendingDockerItem.reset();
    emit pendingChanged();
}
