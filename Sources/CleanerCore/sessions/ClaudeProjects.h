#pragma once

#include "entries/ScanEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Claude Code keeps one folder per project under "~/.claude/projects", with the session logs (files
// ending exactly in ".jsonl") directly inside it. Everything here reads the file system afresh, blocks
// the calling thread and never fails loudly: a failure gives an empty list, nothing or false.
namespace ClaudeProjects {

// How much of a log is ever read.
inline constexpr qint64 headByteLimit = 262144;

// "~/.claude/projects" with the home folder expanded.
QString root();

// One row per project folder (not a link) whose session logs hold more than 0 bytes: the folder's
// path, the sum of the logs' lengths (regular files only, links not followed: what a removal would
// move) and, when the newest log records a working directory, a literal label with it ("~" for the
// home part). Each row records the projects folder as listed (`parentFolder`). Measured in parallel;
// largest first, stable.
QList<ScanEntry> sessionEntries();

// The raw working directory recorded in each project's newest log, in root listing order; duplicates
// kept, folders without one left out.
QStringList workspaceSeeds();

// Moves every session log directly inside the folder of a project row to the Trash: the regular files
// named "*.jsonl". The folder is reached through the one recorded when the row was listed
// (`parentFolder`); another folder in that place (a link, or a folder moved in) is refused as ESTALE.
// Subfolders, links and other items stay, also when named like a log, and so does the folder; names
// that do not survive the round trip through text are never listed and never moved. A project folder
// that is itself a link is not followed. True when every move succeeded (also when there was nothing
// to move); false when the folder was refused or cannot be listed, or a move failed (the other logs
// are still moved), with the first reason in `errorMessage` when given.
bool removeSessions(const ScanEntry& project, QString* errorMessage = nullptr);

// The first `bytes` bytes of a file as text, invalid UTF-8 (also a character cut at the limit)
// replaced by U+FFFD; nothing when the file is not a regular file (a link is not followed, a named
// pipe is never waited for), cannot be opened or read, or is empty.
std::optional<QString> head(const QString& path, qint64 bytes);

// The first "cwd" value in a JSON Lines text, found by a character scan (any line, any depth): after
// the quoted key, ":" and white space are skipped, then a quoted value is taken, a backslash making
// the next character literal. Nothing when the key is missing, not followed by a quoted text, the
// value is left open or empty.
std::optional<QString> firstCwd(const QString& text);

// A working directory as shown: "~" for the home folder when the value is the home folder or lies
// below it (`PathText::abbreviatingHome`); any other value unchanged.
QString displayWorkingDirectory(const QString& cwd);

// The newest of `files` (in listing order) by modification date: a later file replaces the candidate
// only when strictly newer; an unreadable date counts as the distant past. Nothing for no files.
std::optional<QString> newestSessionFile(const QStringList& files);

} // namespace ClaudeProjects
