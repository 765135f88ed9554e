#pragma once

// Keeps a full scan busy after every rule's result has arrived: a worktree pointer file below
// ~/.codex/worktrees makes the scan's worktree discovery ask git about its repository, and
// discovery's git is a wrapper that waits until the hold is released, then runs the real git. A
// scan ends only when discovery has, so the views can be looked at while the scan runs.
//
// Declare it after the pool drain and before the model: it releases git when it goes, so the
// drain's wait for the discovery task ends.

#include "TestSupport.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QFile>

class ScanHold
{
public:
    explicit ScanHold(const TestSupport::TemporaryHome& home) : m_home(home)
    {
        const QString repo = home.filePath(QStringLiteral("src/held"));
        QDir().mkpath(repo);
        TestSupport::writeFile(home.filePath(QStringLiteral(".codex/worktrees/a1/held/.git")),
                               "gitdir: " + repo.toUtf8() + "/.git/worktrees/held\n");
        const QString wrapper = home.filePath(QStringLiteral("bin/held-git"));
        TestSupport::writeScript(wrapper, "while [ ! -e '" + releaseFile().toUtf8() +
                                              "' ]; do sleep 0.05; done\nexec /usr/bin/git \"$@\"\n");
        WorktreeDiscovery::testing::overrideGitBinary(std::optional<QString>(wrapper));
    }
    ~ScanHold()
    {
        release();
        WorktreeDiscovery::testing::overrideGitBinary(std::nullopt);
    }
    ScanHold(const ScanHold&) = delete;
    ScanHold& operator=(const ScanHold&) = delete;

    // Lets discovery's git run, so the scan can end.
    void release() const { TestSupport::writeFile(releaseFile()); }

private:
    QString releaseFile() const { return m_home.filePath(QStringLiteral("git-release")); }

    const TestSupport::TemporaryHome& m_home;
};
