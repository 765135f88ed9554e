/*
 * Presents the model's top sessions as rows and keeps the ticks set on them. Apart from the row
 * count, what the views read is worked out from the model and the ticks at each call, and
 * changed() tells them to read again. Deleting a single session takes two steps: askToDeleteOne()
 * remembers the entry and deleteOne() uses it up.
 */
#include "TopSessionsPresenter.h"

#include "AppModel.h"
#include "AppText.h"
#include "Formatting.h"
#include "ModelBinding.h"
#include "PathText.h"
#include "ScanEntryDisplayName.h"
#include "TopSessionSelection.h"

#include <algorithm>

namespace {

// Used where there is no model: an absent list, not an empty one. It has static lifetime, so the
// references bound to it below stay valid.
const std::optional<QList<ScanEntry>> noSessions;

} // namespace

TopSessionsPresenter::TopSessionsPresenter(QObject* parent) : QObject(parent)
{
    // Connected in the constructor, hence ahead of outside listeners; Qt calls direct connections
    // in the order they were made, so the row count is already current when those hear changed().
    // A change of ticks alone leaves the count as it was and sends no rowCountChanged().
    connect(this, &TopSessionsPresenter::changed, this, [this] {
        const int count = listed() ? int(m_model->topSessions()->size()) : 0;
        if (count != m_rowCount) {
            m_rowCount = count;
            emit rowCountChanged();
        }
    });
}

void TopSessionsPresenter::setModel(AppModel* model)
{
    if (!rebindModel(m_model, model, this, {&AppModel::topSessionsChanged}, &TopSessionsPresenter::changed))
        return;
    emit modelChanged();
    emit changed();
}

void TopSessionsPresenter::setRuleId(const QString& id)
{
    if (m_ruleId == id)
        return;
    m_ruleId = id;
    // Cleared directly and not through setTicks(), which would emit changed() itself: this way it
    // goes out once, after ruleIdChanged().
    m_ticks.clear();
    emit ruleIdChanged();
    emit changed();
}

// No model, no list and an empty list all count as not listed. A true result is what lets rows()
// and the row count dereference both the model and the list.
bool TopSessionsPresenter::listed() const
{
    return m_model && m_model->topSessions() && !m_model->topSessions()->isEmpty();
}

QVariantList TopSessionsPresenter::rows() const
{
    QVariantList list;
    if (!listed())
        return list;
    const QList<ScanEntry>& sessions = *m_model->topSessions();
    for (const ScanEntry& entry : sessions) {
        const QString name = displayName(entry);
        list.append(QVariantMap{
            {QStringLiteral("id"), entry.id()},
            {QStringLiteral("url"), entry.url},
            {QStringLiteral("name"), name},
            {QStringLiteral("fileName"), PathText::lastComponent(entry.url)},
            {QStringLiteral("sizeText"), Formatting::bytes(entry.size)},
            {QStringLiteral("selected"), m_ticks.contains(entry.id())},
            {QStringLiteral("deleteTitle"), appText(QStringLiteral("删除 %@?"), {name})},
            {QStringLiteral("deleteToolTip"), appText(QStringLiteral("删除 %@"), {name})},
            {QStringLiteral("last"), entry.id() == sessions.constLast().id()},
        });
    }
    return list;
}

bool TopSessionsPresenter::allTicked() const
{
    return TopSessionSelection::allTicked(m_model ? m_model->topSessions() : noSessions, m_ticks);
}

// Counts the entries found for the ticks, not the ticks themselves, so a tick whose session has
// left the list adds nothing.
int TopSessionsPresenter::selectedCount() const
{
    return int(TopSessionSelection::selected(m_model ? m_model->topSessions() : noSessions, m_ticks).size());
}

QString TopSessionsPresenter::selectAllTitle() const
{
    return allTicked() ? appText(QStringLiteral("取消全选")) : appText(QStringLiteral("全选"));
}

QString TopSessionsPresenter::barText() const
{
    const std::optional<QList<ScanEntry>>& sessions = m_model ? m_model->topSessions() : noSessions;
    // The arguments fill the placeholders in order: selected count, total count, selected size.
    // Without a list the total is 0.
    return appText(QStringLiteral("已选 %lld/%lld 项 · %@"),
                   {QString::number(selectedCount()), QString::number(sessions ? sessions->size() : 0),
                    Formatting::bytes(TopSessionSelection::selectedBytes(sessions, m_ticks))});
}

QString TopSessionsPresenter::batchTitle() const
{
    const std::optional<QList<ScanEntry>>& sessions = m_model ? m_model->topSessions() : noSessions;
    return appText(QStringLiteral("删除所选 %lld 个会话,共 %@?"),
                   {QString::number(selectedCount()),
                    Formatting::bytes(TopSessionSelection::selectedBytes(sessions, m_ticks))});
}

QStringList TopSessionsPresenter::ticks() const
{
    // A QSet has no fixed order, so sorting makes equal ticks give equal lists.
    QStringList list(m_ticks.cbegin(), m_ticks.cend());
    list.sort();
    return list;
}

void TopSessionsPresenter::toggle(const QString& path)
{
    setTicks(TopSessionSelection::toggled(m_ticks, path));
}

void TopSessionsPresenter::toggleAll()
{
    setTicks(TopSessionSelection::afterSelectAll(m_model ? m_model->topSessions() : noSessions, m_ticks));
}

void TopSessionsPresenter::deleteSelected()
{
    if (m_model) {
        // Collected into a list of its own before the ticks are cleared, because the choice is
        // read from them. The ticks go even when there is no model to delete with.
        const QList<ScanEntry> chosen = TopSessionSelection::selected(m_model->topSessions(), m_ticks);
        m_model->deleteSessionFiles(chosen, m_ruleId);
    }
    setTicks({});
}

// Keeps a copy of the whole entry, so deleteOne() can still act on it if the model's list changes
// between question and answer. The reset comes first, so a path that is not found leaves no entry
// pending from an earlier question.
void TopSessionsPresenter::askToDeleteOne(const QString& path)
{
    m_pendingEntry.reset();
    if (!m_model || !m_model->topSessions())
        return;
    for (const ScanEntry& entry : *m_model->topSessions()) {
        if (entry.url == path) {
            m_pendingEntry = entry;
            return;
        }
    }
}

void TopSessionsPresenter::deleteOne(const QString& path)
{
    if (!m_model)
        return;
    // Taking the entry out empties the slot whichever branch follows, so one question serves one
    // deletion at most. If nothing is pending, or the path differs from the one asked about, the
    // model gets only the path.
    const std::optional<ScanEntry> pending = std::exchange(m_pendingEntry, std::nullopt);
    if (pending && pending->url == path)
        m_model->deleteSessionFile(*pending, m_ruleId);
    else
        m_model->deleteSessionFileById(path, m_ruleId);
}

void TopSessionsPresenter::setTicks(const QSet<QString>& ticks)
{
    // Equal ticks send no signal, for example when an empty selection is cleared again.
    if (m_ticks == ticks)
        return;
    m_ticks = ticks;
    emit changed();
}
