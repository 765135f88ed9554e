#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One linked git worktree as discovery reports it. All fields are set when the record is made.
struct WorktreeInfo
{
    // The worktree folder (absolute path).
    QString path;
    // The worktree folder's own name (last component of `path`).
    QString repoName;
    // The working folder of the main repository (absolute path).
    QString parentRepo;
    // The branch of the worktree's HEAD; absent for a detached HEAD or when git gives no answer.
    std::optional<QString> branch;
    // Allocated bytes of the folder, every hard link counted; absent until measured.
    std::optional<qint64> size;
    // Newest modification inside the folder; absent until measured or when it holds no file.
    std::optional<QDateTime> lastModified;
    // Changed, staged, conflicted and untracked paths that git status reports.
    qint64 dirtyFiles = 0;
    // Commits reachable from HEAD but from no local or remote-tracking branch.
    qint64 orphanCommits = 0;
    // The main repository has at least one remote.
    bool hasRemote = false;

    // Identity: the path text.
    QString id() const { return path; }
    // Removing it would lose work (changed files or branchless commits); it is removed with force.
    bool isRisky() const;
};
