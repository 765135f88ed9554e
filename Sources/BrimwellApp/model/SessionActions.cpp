/*
 * Keeps the list of the largest agent session files and removes sessions from it, singly, in
 * batches or by project. Each removal takes its rows out of the list at once on the UI thread,
 * then hands the blocking call to the host's background job. When the job ends, its callback
 * records the outcome, asks for a rescan of the rule and fetches the list again, so the list ends
 * up matching the disk whether or not the removal worked. A load clears the list first, while a
 * refresh keeps the old rows until the new ones arrive.
 */
#include "model/SessionActions.h"

#include "model/ModelHost.h"
#include "model/ScanEntryDisplayName.h"
#include "model/SetAndNotify.h"
#include "rules/RuleIds.h"
#include "sessions/AgentSessions.h"
#include "sessions/ClaudeProjects.h"
#include "text/PathText.h"
#include "text/SaturatingMath.h"

namespace {

constexpr int sessionListLimit = 10;

QList<ScanEntry> largestSessions(const QString& ruleID)
{
    // Every id other than the Claude rule's gets the Codex listing; there is no empty result for
    // an unknown rule.
    if (ruleID == RuleIds::claudeSessions)
        return AgentSessions::largestClaudeSessions(sessionListLimit);
    return AgentSessions::largestCodexSessions(sessionListLimit);
}

// A removal of a Claude Code project's logs moves the logs directly inside its folder.
bool isLogOfProject(const ScanEntry& session, const ScanEntry& project)
{
    // Trailing slashes go before the comparison, so a project "/p/a/" is matched as "/p/a"; the
    // size check keeps a lone "/" from becoming empty.
    QString folder = project.id();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return PathText::deletingLastComponent(session.id()) == folder;
}

// Tally of a batch removal, filled on the pool and read on the UI thread. Its default of no bytes
// and no failures would read as a run without errors, so a job that throws needs its own value.
struct BatchOutcome
{
    qint64 freedBytes = 0;
    qint64 failures = 0;
};

} // namespace

SessionActions::SessionActions(ModelHost& host, QObject* parent) : QObject(parent), m_host(host) {}

// ---- Setters ----

void SessionActions::setTopSessions(const std::optional<QList<ScanEntry>>& sessions)
{
    // Equal rows may have been listed through another folder: the folders of the newest listing are kept.
    const bool changed = m_topSessions != sessions;
    m_topSessions = sessions;
    if (changed)
        emit topSessionsChanged();
}

void SessionActions::setIsLoadingTopSessions(bool loading)
{
    setAndNotify(this, &SessionActions::isLoadingTopSessionsChanged, m_isLoadingTopSessions, loading);
}

void SessionActions::removeTopSessionsWithPaths(const QSet<QString>& paths)
{
    if (m_topSessions)
        m_topSessions->removeIf([&](const ScanEntry& entry) { return paths.contains(entry.id()); });
    emit topSessionsChanged();
}

// ---- Claude Code projects ----

void SessionActions::deleteClaudeSessions(const ScanEntry& entry)
{
    const QString name = displayName(entry);
    // The project's logs leave the largest sessions at once, like removed session files; the list is
    // fetched again when they have moved, so a log that stayed comes back.
    QSet<QString> logs;
    // An absent list counts as empty here: no rows are dropped and no signal goes out, but the
    // removal still runs.
    for (const ScanEntry& session : m_topSessions.value_or(QList<ScanEntry>{})) {
        if (isLogOfProject(session, entry))
            logs.insert(session.id());
    }
    if (!logs.isEmpty()) {
        ModelHost::SpringScope spring(m_host);
        removeTopSessionsWithPaths(logs);
    }
    // The lambdas hold copies, since the caller's entry may be gone when they run. A throw in the
    // removal arrives as `false`, so it is reported like a failed one.
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [entry] { return ClaudeProjects::removeSessions(entry); },
        [this, name, size = entry.size](bool removed) {
            m_host.setLastSummary(removed ? ActionSummary::cleaned(size, true, 0)
                                          : ActionSummary::claudeSessionsDeleteFailed(name));
            m_host.rescanRules({RuleIds::claudeSessions});
            refreshTopSessions(RuleIds::claudeSessions);
        });
}

// ---- Largest session files ----

void SessionActions::loadTopSessions(const QString& ruleID)
{
    // Recorded before the job starts: a refresh that ends later compares its own rule with this
    // one and drops its rows when they differ.
    m_topSessionsRuleID = ruleID;
    setTopSessions(std::nullopt);
    setIsLoadingTopSessions(true);
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [ruleID] { return largestSessions(ruleID); },
        [this](const QList<ScanEntry>& sessions) {
            // The list is set before the flag falls, so a listener to the flag already finds the
            // rows. If the listing throws, an empty list arrives and the loading state still ends.
            setTopSessions(sessions);
            setIsLoadingTopSessions(false);
        });
}

void SessionActions::refreshTopSessions(const QString& ruleID, std::function<void()> done)
{
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [ruleID] { return largestSessions(ruleID); },
        [this, ruleID, done](const QList<ScanEntry>& sessions) {
            // The page may show another rule's list by now: that list stays.
            if (m_topSessionsRuleID == ruleID) {
                // The scope closes with this block, so `done` runs outside the spring.
                ModelHost::SpringScope spring(m_host);
                setTopSessions(sessions);
            }
            // Called even when the rows were dropped for another rule, but not once this object is
            // destroyed.
            if (done)
                done();
        });
}

void SessionActions::deleteSessionFile(const ScanEntry& row, const QString& ruleID)
{
    const ScanEntry entry = row; // the row may be an element of the list shortened below
    const QString name = displayName(entry);
    {
        // The inner block ends the spring as soon as the row's removal has been announced, before
        // the background job is queued.
        ModelHost::SpringScope spring(m_host);
        removeTopSessionsWithPaths({entry.id()});
    }
    m_host.runInBackground(
        this, AppModelPriority::userInitiated, [entry] { return AgentSessions::remove(entry); },
        [this, name, ruleID, size = entry.size](bool removed) {
            m_host.setLastSummary(removed ? ActionSummary::cleaned(size, true, 0)
                                          : ActionSummary::claudeSessionsDeleteFailed(name));
            // Runs after a failure too: the row was taken out before the outcome was known, and
            // the refresh brings back a file that stayed.
            m_host.rescanRules({ruleID});
            refreshTopSessions(ruleID);
        });
}

void SessionActions::deleteSessionFiles(const QList<ScanEntry>& rows, const QString& ruleID)
{
    const QList<ScanEntry> entries = rows; // the rows may be the list shortened below
    // Without rows no job starts and the last outcome line stays as it is.
    if (entries.isEmpty())
        return;
    QSet<QString> paths;
    for (const ScanEntry& entry : entries)
        paths.insert(entry.id());
    {
        ModelHost::SpringScope spring(m_host);
        removeTopSessionsWithPaths(paths);
    }
    m_host.runInBackground(
        this, AppModelPriority::userInitiated,
        [entries] {
            BatchOutcome outcome;
            // One failure does not stop the batch. With sizes 100, 200 and 300 and the second
            // removal failing, the outcome is 400 bytes and 1 failure.
            for (const ScanEntry& entry : entries) {
                if (AgentSessions::remove(entry))
                    outcome.freedBytes = saturatingAdd(outcome.freedBytes, entry.size);
                else
                    ++outcome.failures;
            }
            return outcome;
        },
        [this, ruleID](const BatchOutcome& outcome) {
            m_host.setLastSummary(ActionSummary::cleaned(outcome.freedBytes, true, outcome.failures));
            m_host.rescanRules({ruleID});
            refreshTopSessions(ruleID);
        },
        [count = qint64(entries.size())] {
            return BatchOutcome{0, count};
        });
}

// ---- By path ----

void SessionActions::deleteSessionFileById(const QString& entryID, const QString& ruleID)
{
    if (!m_topSessions)
        return;
    for (const ScanEntry& entry : *m_topSessions) {
        if (entry.id() == entryID) {
            deleteSessionFile(entry, ruleID);
            // Must leave the loop here: the call above has shortened the list being iterated, so
            // its iterators no longer hold.
            return;
        }
    }
}

void SessionActions::deleteSessionFilesByIds(const QStringList& entryIDs, const QString& ruleID)
{
    if (!m_topSessions)
        return;
    // As a set, repeated ids select a row once, and ids without a row drop out. For rows a, b, c
    // the ids b, a, b, z give a, b, in list order.
    const QSet<QString> wanted(entryIDs.cbegin(), entryIDs.cend());
    QList<ScanEntry> entries;
    for (const ScanEntry& entry : *m_topSessions) {
        if (wanted.contains(entry.id()))
            entries.append(entry);
    }
    deleteSessionFiles(entries, ruleID);
}
