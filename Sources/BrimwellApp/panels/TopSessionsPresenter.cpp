/*
 * Feeds the largest-sessions card: it combines the model's session list with the page's own ticks
 * into rows, bar texts and dialog titles, and passes removals on to the model. A single signal,
 * changed, drives it: the model's list, a new rule id and altered ticks all raise it, and the rows
 * are rebuilt in response. The counts and texts aren't stored but worked out from the list and the
 * ticks at each read.
 */
#include "panels/TopSessionsPresenter.h"

#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "model/ScanEntryDisplayName.h"
#include "panels/TopSessionSelection.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "text/PathText.h"

#include <algorithm>

namespace {

// Stands in for the model's list while there is no model, so the helpers meet an absent list and
// need no case of their own.
const std::optional<QList<ScanEntry>> noSessions;

const QStringList rowRoles{
    QStringLiteral("path"),        QStringLiteral("url"),           QStringLiteral("name"),
    QStringLiteral("fileName"),    QStringLiteral("sizeText"),      QStringLiteral("selected"),
    QStringLiteral("deleteTitle"), QStringLiteral("deleteToolTip"), QStringLiteral("last"),
};

} // namespace

TopSessionsPresenter::TopSessionsPresenter(QObject* parent)
    : QObject(parent), m_rows(new RowListModel(rowRoles, this))
{
    // Connected first, in the constructor, and Qt runs slots in the order of connection. Handlers
    // attached later therefore find the rows already up to date.
    connect(this, &TopSessionsPresenter::changed, this, &TopSessionsPresenter::refreshRows);
}

void TopSessionsPresenter::setModel(AppModel* model)
{
    // The model's signal is passed straight on as changed. Ticks survive a new list; those whose
    // file has gone simply stop counting.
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
    // Cleared directly rather than through setTicks(), which would emit changed once more and
    // before the new id has been announced.
    m_ticks.clear();
    m_rowTexts.clear();
    emit ruleIdChanged();
    emit changed();
}

bool TopSessionsPresenter::listed() const
{
    return m_model && m_model->topSessions() && !m_model->topSessions()->isEmpty();
}

// The texts are made once per entry and again when its size differs, as happens when a session
// file has grown. The reference is used up within one row, before the next lookup can move the
// hash's contents.
const TopSessionsPresenter::RowTexts& TopSessionsPresenter::rowTexts(const ScanEntry& entry)
{
    RowTexts& texts = m_rowTexts[entry.id()];
    if (texts.name.isNull() || texts.size != entry.size) {
        texts.size = entry.size;
        texts.name = displayName(entry);
        texts.fileName = PathText::lastComponent(entry.url);
        texts.sizeText = Formatting::bytes(entry.size);
        texts.deleteTitle = appText(QStringLiteral("删除 %@?"), {texts.name});
        texts.deleteToolTip = appText(QStringLiteral("删除 %@"), {texts.name});
    }
    return texts;
}

void TopSessionsPresenter::refreshRows()
{
    QList<RowListModel::Row> rows;
    // Without a listed session the rows stay empty and the model is cleared. The check also
    // guarantees that there is a last entry to compare with below.
    if (listed()) {
        const QList<ScanEntry>& sessions = *m_model->topSessions();
        rows.reserve(sessions.size());
        for (const ScanEntry& entry : sessions) {
            const RowTexts& texts = rowTexts(entry);
            rows.append(RowListModel::named(rowRoles, entry.id(),
                                            {
                                                {u"path", entry.id()},
                                                {u"url", entry.url},
                                                {u"name", texts.name},
                                                {u"fileName", texts.fileName},
                                                {u"sizeText", texts.sizeText},
                                                {u"selected", m_ticks.contains(entry.id())},
                                                {u"deleteTitle", texts.deleteTitle},
                                                {u"deleteToolTip", texts.deleteToolTip},
                                                {u"last", entry.id() == sessions.constLast().id()},
                                            }));
        }
    }
    m_rows->setRows(rows);
}

bool TopSessionsPresenter::allTicked() const
{
    return TopSessionSelection::allTicked(m_model ? m_model->topSessions() : noSessions, m_ticks);
}

// Counts listed files, not ticks: with 5 ticks of which 3 are still in the list, this gives 3, in
// line with the summed size.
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
    // An absent list reads as 0 of 0 with a size of 0.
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
    QStringList list(m_ticks.cbegin(), m_ticks.cend());
    // A hash set has no fixed order, so sorting gives callers the same list for the same ticks.
    list.sort();
    return list;
}

void TopSessionsPresenter::toggle(const QString& path)
{
    setTicks(TopSessionSelection::toggled(m_ticks, path));
}

// What the button does follows from the same test as its title, so the two agree: it clears when
// all files are ticked and otherwise ticks them all.
void TopSessionsPresenter::toggleAll()
{
    setTicks(TopSessionSelection::afterSelectAll(m_model ? m_model->topSessions() : noSessions, m_ticks));
}

void TopSessionsPresenter::deleteSelected()
{
    if (m_model) {
        // Collected into a list of its own before the removal starts, so it doesn't depend on the
        // model's list staying unchanged meanwhile.
        const QList<ScanEntry> chosen = TopSessionSelection::selected(m_model->topSessions(), m_ticks);
        m_model->deleteSessionFiles(chosen, m_ruleId);
    }
    setTicks({});
}

void TopSessionsPresenter::askToDeleteOne(const QString& path)
{
    // Dropped first, so a path that isn't listed leaves no earlier entry waiting.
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
    // Takes the held entry and clears it in one step, so it serves one removal at most. If it
    // matches the path, the entry the user was asked about is deleted, even if the list has
    // changed since; with no match, the model is given the path alone.
    const std::optional<ScanEntry> pending = std::exchange(m_pendingEntry, std::nullopt);
    if (pending && pending->url == path)
        m_model->deleteSessionFile(*pending, m_ruleId);
    else
        m_model->deleteSessionFileById(path, m_ruleId);
}

void TopSessionsPresenter::setTicks(const QSet<QString>& ticks)
{
    // Unchanged ticks end here, which spares a rebuild of the rows, for example when an empty set
    // is cleared.
    if (m_ticks == ticks)
        return;
    m_ticks = ticks;
    emit changed();
}
