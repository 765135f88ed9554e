#pragma once

// The coding-agent session logs of the rule page and their fields: the list of the largest session
// files of the shown agent rule, the removal of one or several of them, and the removal of one Claude
// Code project's logs. The blocking core calls run on the pool; their values come back to the UI
// thread, and the outcome line and the rescans go through the host. AppModel holds one and shows its
// fields as its own.

#include "entries/ScanEntry.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ModelHost;

class SessionActions : public QObject
{
    Q_OBJECT

public:
    explicit SessionActions(ModelHost& host, QObject* parent = nullptr);

    // The largest session files of the shown agent rule; absent while a load runs and before the first.
    const std::optional<QList<ScanEntry>>& topSessions() const { return m_topSessions; }
    bool isLoadingTopSessions() const { return m_isLoadingTopSessions; }

    // Moves the project's logs to the Trash; its logs leave topSessions at once and the list is
    // fetched again when the removal ends.
    void deleteClaudeSessions(const ScanEntry& entry);
    void loadTopSessions(const QString& ruleID);
    void deleteSessionFile(const ScanEntry& entry, const QString& ruleID);
    void deleteSessionFiles(const QList<ScanEntry>& entries, const QString& ruleID);
    // The removals above for rows of topSessions, by path; an unknown path does nothing.
    void deleteSessionFileById(const QString& entryID, const QString& ruleID);
    void deleteSessionFilesByIds(const QStringList& entryIDs, const QString& ruleID);

signals:
    void topSessionsChanged();
    void isLoadingTopSessionsChanged();

private:
    // Lists the sessions again and shows them in the spring, unless a load for another rule has
    // started meanwhile; `done` follows.
    void refreshTopSessions(const QString& ruleID, std::function<void()> done = {});

    void setTopSessions(const std::optional<QList<ScanEntry>>& sessions);
    void setIsLoadingTopSessions(bool loading);
    // In place (always notifies).
    void removeTopSessionsWithPaths(const QSet<QString>& paths);

    ModelHost& m_host;
    std::optional<QList<ScanEntry>> m_topSessions;
    // The rule whose list the last load asked for.
    QString m_topSessionsRuleID;
    bool m_isLoadingTopSessions = false;
};
