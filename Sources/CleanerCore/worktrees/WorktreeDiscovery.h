#pragma once

#include "worktrees/WorktreeInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finds the linked git worktrees that coding agents left behind. Seeds are the folders the agents
// worked in (the Codex state database and the Claude Code project logs); git names each seed's main
// repository and that repository's linked worktrees; the pointer files under "~/.codex/worktrees" add
// the rest. Each worktree is then described (branch, changed files, branchless commits, remote) and
// measured. Nothing throws: a failing tool or file gives an absent value, 0, false or an empty list.
//
// Texts read from the database, the logs and the pointer files reach git only as separate arguments.
namespace WorktreeDiscovery {

// The largest ".git" pointer file read (one "gitdir:" line with a path); a larger one is skipped.
inline constexpr qint64 pointerFileByteLimit = 64 * 1024;

// What `git status --porcelain=v2 --branch` says about a worktree.
struct Status
{
    std::optional<QString> branch;
    qint64 dirtyFiles = 0;

    bool operator==(const Status&) const = default;
};

// The git state of one worktree.
struct State
{
    std::optional<QString> branch;
    qint64 dirtyFiles = 0;
    qint64 orphanCommits = 0;

    bool operator==(const State&) const = default;
};

// Runs the whole discovery, blocking. `onUpdate` first receives every worktree without sizes, then the
// list again each time one more worktree has been measured; each list is complete and in display order.
// It is called at least once (with an empty list when nothing is found), never two calls at once, and
// possibly from worker threads. Returns after the last call.
void discover(const std::function<void(const QList<WorktreeInfo>&)>& onUpdate);

// The last list that `discover` delivered (every worktree measured).
QList<WorktreeInfo> discoverAll();

// The working directories recorded in the Codex state database, raw, in the order sqlite3 gives them;
// empty at once when "~/.codex/state_5.sqlite" is not a regular file.
QStringList codexSessionSeeds();

// The seeds worth asking git about: absolute, not "/" or the home folder, outside the temporary and
// the agents' own folders, first occurrence only, and an existing directory. Returns absolute paths.
QStringList filteredSeeds(const QStringList& seeds, const QString& home);

// The working folder of the main repository that `folder` belongs to; absent for a folder outside any
// repository, a bare repository, or when git gives no answer.
std::optional<QString> mainRepo(const QString& folder);

// The linked worktree paths of `git worktree list --porcelain` output (the main working tree dropped).
QStringList parseWorktreeList(const QString& text);

// Branch and number of reported entries of `git status --porcelain=v2 --branch` output.
Status parseStatusV2(const QString& text);

// Branch, changed files and branchless commits of the worktree at `path`.
State collectState(const QString& path);

// Measured worktrees first, largest first; the others after them, in their order in the list.
QList<WorktreeInfo> sortedForDisplay(const QList<WorktreeInfo>& worktrees);

// The git executable: the first of "/usr/bin/git" and "/opt/homebrew/bin/git" that is executable,
// looked up once per process; absent when there is none.
std::optional<QString> gitBinary();

namespace testing {
// Makes `gitBinary()` answer `binary` (an inner absent value: no git) instead of the looked-up
// executable; an outer absent value restores the lookup.
void overrideGitBinary(const std::optional<std::optional<QString>>& binary);
} // namespace testing

} // namespace WorktreeDiscovery
