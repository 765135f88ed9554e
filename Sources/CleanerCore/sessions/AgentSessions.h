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
// literal label made by sessionLabel and records the folder listed (`parentFolder`). Session files are
// regular files, measured without following links; links (also to folders) are never entered or
// listed, and names that do not survive the round trip through text are left out.
QList<ScanEntry> largestClaudeSessions(int limit);
QList<ScanEntry> largestCodexSessions(int limit);

// The label of a session row: the shown working directory when the log records one, else the file
// name without its last extension; then " · " and the UTC day of `modified` (yyyy-MM-dd) when known.
QString sessionLabel(const std::optional<QString>& cwd, const QString& fileName,
                     const std::optional<QDateTime>& modified);

// Moves the session file of one row to the Trash through the folder recorded when the row was listed
// (see Cleaner::remove: another folder in that place is refused as ESTALE); true on success, else the
// reason in `errorMessage` when given.
bool remove(const ScanEntry& row, QString* errorMessage = nullptr);

} // namespace AgentSessions
