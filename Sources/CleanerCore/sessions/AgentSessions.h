#pragma once

#include "entries/ScanEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The largest session logs of the coding agents: Claude Code (".jsonl" files directly inside the
// folders of "~/.claude/projects") and Codex (".jsonl" files at any depth below "~/.codex/sessions").
// Blocks the calling thread; a missing or unreadable root gives an empty list.
namespace AgentSessions {

// At most `limit` rows, largest first (stable), of session files holding at least one byte; each has a
// literal label made by sessionLabel.
QList<ScanEntry> largestClaudeSessions(int limit);
QList<ScanEntry> largestCodexSessions(int limit);

// The label of a session row: the shown working directory when the log records one, else the file
// name without its last extension; then " · " and the UTC day of `modified` (yyyy-MM-dd) when known.
QString sessionLabel(const std::optional<QString>& cwd, const QString& fileName,
                     const std::optional<QDateTime>& modified);

// Moves one session file to the Trash; true on success.
bool remove(const QString& path);

} // namespace AgentSessions
