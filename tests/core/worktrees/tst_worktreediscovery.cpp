#include "TestSupport.h"
#include "sizing/DirectorySizer.h"
#include "worktrees/CodexWorktreeLister.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <memory>
#include <mutex>

namespace {

// Runs the real git in `folder`; false (with git's error printed) when it fails.
bool git(const QString& folder, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    // "-C" makes git act as if started in `folder`, so the working directory of the test process
    // plays no part.
    process.start(QStringLiteral("/usr/bin/git"), QStringList{QStringLiteral("-C"), folder} + arguments);
    // waitForFinished() is false when git cannot start or takes longer than 30 seconds. The exit
    // status is looked at before the exit code, because the code means nothing after a crash.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << "git" << arguments.join(QLatin1Char(' ')) << "in" << folder
                             << "failed:" << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The whole script travels as one argument, with no shell to quote for. sqlite3 creates a missing
// database file but not its folder, which must exist beforehand.
bool sqlite(const QString& database, const QString& statements)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/sqlite3"), {database, statements});
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A repository with one commit on "main".
bool makeRepository(const QString& path)
{
    // Naming the branch makes the result independent of the user's default branch setting, which
    // the "main" checkout in the fixture relies on.
    if (!QDir().mkpath(path) || !git(path, {"init", "-q", "-b", "main"}))
        return false;
    TestSupport::writeFile(path + QStringLiteral("/README"), "hello\n");
    TestSupport::writeFile(path + QStringLiteral("/sub/notes.txt"), "notes\n");
    // Committing needs an author and a committer. They come from the environment set at the start
    // of initTestCase(), so no repository can be made before that.
    return git(path, {"add", "."}) && git(path, {"commit", "-q", "-m", "first"});
}

// Commits to whatever the worktree has checked out. On a detached HEAD no branch moves along,
// which is how the fixture gets its orphan commits.
bool commitFile(const QString& worktree, const QString& name, const QByteArray& contents)
{
    TestSupport::writeFile(worktree + QLatin1Char('/') + name, contents);
    return git(worktree, {"add", name}) && git(worktree, {"commit", "-q", "-m", name});
}

// Points discovery's git at another executable while it lives.
class GitOverride
{
public:
    // An empty `binary` means that there is no git at all, as the tests without git use it. That
    // differs from the bare std::nullopt in the destructor, which ends the override.
    explicit GitOverride(const std::optional<QString>& binary)
    {
        WorktreeDiscovery::testing::overrideGitBinary(binary);
    }
    ~GitOverride() { WorktreeDiscovery::testing::overrideGitBinary(std::nullopt); }
    // A copy would lift the override when it was destroyed, while the original was still meant to
    // hold it.
    GitOverride(const GitOverride&) = delete;
    GitOverride& operator=(const GitOverride&) = delete;
};

// Returns a pointer into `list`, or null when no entry has the path. It is valid only while that
// list lives unchanged, so a temporary list must not be passed.
const WorktreeInfo* find(const QList<WorktreeInfo>& list, const QString& path)
{
    for (const WorktreeInfo& info : list) {
        if (info.path == path)
            return &info;
    }
    return nullptr;
}

// Keeps the order of the list, which the order checks below depend on.
QStringList paths(const QList<WorktreeInfo>& list)
{
    QStringList result;
    for (const WorktreeInfo& info : list)
        result.append(info.path);
    return result;
}

} // namespace

class TestWorktreeDiscovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    // Holds the lists in the order they were reported: index 0 is the list before measuring, and
    // index k has k sizes filled in. It is written during initTestCase() and only read afterwards.
    QList<QList<WorktreeInfo>> m_snapshots;

    // Turns a path relative to the fixture home into an absolute one. It works between
    // initTestCase() and cleanupTestCase(), since m_home is null outside them.
    QString at(const QString& relative) const { return m_home->filePath(relative); }

private slots:
    void initTestCase()
    {
        // These variables reach git through the inherited environment, so they must be set before
        // the first repository is made. The first one keeps the machine's system-wide git
        // configuration from changing results.
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
        qputenv("GIT_AUTHOR_NAME", "Test");
        qputenv("GIT_AUTHOR_EMAIL", "test@example.com");
        qputenv("GIT_COMMITTER_NAME", "Test");
        qputenv("GIT_COMMITTER_EMAIL", "test@example.com");
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());

        // alpha: a remote and five linked worktrees, one of them among Codex's own.
        const QString alpha = at("src/alpha");
        QVERIFY(makeRepository(alpha));
        // The remote's address leads nowhere. That is enough, since hasRemote is expected to be
        // true merely because a remote is configured.
        QVERIFY(git(alpha, {"remote", "add", "origin", at("nowhere/alpha.git")}));
        QVERIFY(QDir().mkpath(at(".codex/worktrees/1111")));
        QVERIFY(
            git(alpha, {"worktree", "add", "-q", "-b", "feature", at(".codex/worktrees/1111/alpha-clean")}));
        QVERIFY(git(alpha, {"worktree", "add", "-q", "-b", "dirty", at("wt/alpha-dirty")}));
        // One changed tracked file and one untracked file make the 2 dirty files expected below.
        TestSupport::writeFile(at("wt/alpha-dirty/README"), "changed\n");
        TestSupport::writeFile(at("wt/alpha-dirty/new.txt"), "new\n");
        // Detached, so the two commits that follow belong to no branch and must be counted as
        // orphans.
        QVERIFY(git(alpha, {"worktree", "add", "-q", "--detach", at("wt/alpha-detached")}));
        QVERIFY(commitFile(at("wt/alpha-detached"), "one.txt", "1\n"));
        QVERIFY(commitFile(at("wt/alpha-detached"), "two.txt", "2\n"));
        QVERIFY(git(alpha, {"worktree", "add", "-q", "-b", "big", at("wt/alpha-big")}));
        // The 300,000 bytes make this the largest worktree by far, which finalSizesAreTheSizers()
        // relies on to know the first entry. The commit lies on branch "big", so it is no orphan.
        QVERIFY(commitFile(at("wt/alpha-big"), "big.bin", QByteArray(300000, 'b')));
        QVERIFY(git(alpha, {"worktree", "add", "-q", "-b", "gone", at("wt/alpha-gone")}));
        // Deleting the folder directly leaves git's record of it in place. `git worktree list`
        // still names it, and discovery has to drop it.
        QVERIFY(QDir(at("wt/alpha-gone")).removeRecursively());

        // solo: only the main working tree. bare: a bare repository with a worktree of its own.
        QVERIFY(makeRepository(at("src/solo")));
        QVERIFY(git(at("src"), {"clone", "-q", "--bare", alpha, at("src/bare.git")}));
        // "main" can be checked out here because the bare repository has no working tree that
        // holds it already. The worktree must not be listed, as there is no main working tree to
        // give as its parent.
        QVERIFY(git(at("src/bare.git"), {"worktree", "add", "-q", at("wt/bare-wt"), "main"}));

        // beta: named by no seed, found through its worktree under "~/.codex/worktrees".
        const QString beta = at("src/beta");
        QVERIFY(makeRepository(beta));
        QVERIFY(QDir().mkpath(at(".codex/worktrees/2222")));
        QVERIFY(git(beta, {"worktree", "add", "-q", "-b", "codex", at(".codex/worktrees/2222/beta")}));
        // Lies outside Codex's folder, so it can be found only by asking beta, which in turn is
        // known only through the worktree above.
        QVERIFY(git(beta, {"worktree", "add", "-q", "-b", "other", at("wt/beta-other")}));

        // Pointer files that lead nowhere, and one whose repository has vanished.
        TestSupport::writeFile(at(".codex/worktrees/3333/fake/.git"),
                               ("gitdir: \t " + at("ghost/.git/worktrees/fake") + " \n").toUtf8());
        // This entry and those after it must add nothing to the list: a .git that is a folder, a
        // folder without .git, a text without "gitdir:", a path without "/.git/worktrees/", bytes
        // that are not valid UTF-8, and a plain file where a folder is expected.
        QVERIFY(QDir().mkpath(at(".codex/worktrees/3333/folder/.git")));
        QVERIFY(QDir().mkpath(at(".codex/worktrees/3333/empty")));
        TestSupport::writeFile(at(".codex/worktrees/3333/nogitdir/.git"), "hello\n");
        TestSupport::writeFile(at(".codex/worktrees/3333/nomarker/.git"), "gitdir: /x/y/.git\n");
        TestSupport::writeFile(at(".codex/worktrees/3333/invalid/.git"),
                               "gitdir: /x/\xff\xfe/.git/worktrees/invalid\n");
        TestSupport::writeFile(at(".codex/worktrees/README"), "not a folder\n");

        // gamma lies in a folder whose seeds are ignored, so its worktree must stay unseen.
        QVERIFY(makeRepository(at("Library/Application Support/gamma")));
        QVERIFY(git(at("Library/Application Support/gamma"),
                    {"worktree", "add", "-q", "-b", "hidden", at("wt/gamma-hidden")}));

        // Codex's database and Claude Code's logs name alpha several times, plus seeds to ignore.
        QStringList rows{alpha,
                         alpha,
                         "/",
                         m_home->path(),
                         "/tmp/x",
                         at("Library/Application Support/gamma"),
                         "~/Library/Application Support/gamma",
                         "/tmp/..",
                         "relative/dir",
                         at("src/missing"),
                         at("src/solo"),
                         at("src/bare.git"),
                         at("wt/bare-wt"),
                         at("wt/alpha-dirty"),
                         at("src/alpha/sub")};
        QString statements = QStringLiteral("CREATE TABLE threads (id INTEGER PRIMARY KEY, cwd TEXT);"
                                            "INSERT INTO threads (cwd) VALUES (NULL);");
        // Paths are placed between single quotes as they are, so a row must not contain one.
        for (const QString& row : rows)
            statements += QStringLiteral("INSERT INTO threads (cwd) VALUES ('%1');").arg(row);
        // The .codex folder exists by now because the worktrees were created below it. The row
        // with a NULL cwd checks that an unset folder does not turn into an empty seed.
        QVERIFY(sqlite(at(".codex/state_5.sqlite"), statements));
        TestSupport::writeFile(at(".claude/projects/-src-alpha/a.jsonl"),
                               ("{\"type\":\"user\",\"cwd\":\"" + alpha + "\"}\n").toUtf8());
        TestSupport::writeFile(at(".claude/projects/-src-alpha-sub/b.jsonl"),
                               ("{\"cwd\": \"" + alpha + "/sub\"}\n").toUtf8());

        // Detects whether discover() ever runs its callback twice at the same time. The lock
        // covers just the flags and is released during the append; holding it throughout would
        // make overlapping calls wait for each other and hide what is being tested.
        std::mutex lock;
        bool overlapping = false;
        bool inside = false;
        WorktreeDiscovery::discover([&](const QList<WorktreeInfo>& list) {
            {
                std::lock_guard guard(lock);
                // Finding `inside` already set means that another call has entered and not yet
                // left. `overlapping` then stays true for the rest of the run.
                overlapping = overlapping || inside;
                inside = true;
            }
            m_snapshots.append(list);
            std::lock_guard guard(lock);
            inside = false;
        });
        QVERIFY(!overlapping);
    }

    // From here on at() must not be called, since it would go through a null pointer.
    void cleanupTestCase() { m_home.reset(); }

    // Seeds are returned as stored: relative paths, "~" and folders that discovery ignores are
    // still among them, so that filtering is a later step. Duplicates are already merged: alpha
    // was inserted twice and appears once.
    void codexSeedsComeFromTheDatabase()
    {
        const QStringList seeds = WorktreeDiscovery::codexSessionSeeds();
        QVERIFY(seeds.contains(at("src/alpha")));
        QCOMPARE(seeds.count(at("src/alpha")), 1);
        QVERIFY(seeds.contains(QStringLiteral("relative/dir")));
        QVERIFY(seeds.contains(at("Library/Application Support/gamma")));
        QVERIFY(seeds.contains(QStringLiteral("~/Library/Application Support/gamma")));
        QVERIFY(!seeds.contains(QString()));
    }

    void foundOnceEach()
    {
        QVERIFY(!m_snapshots.isEmpty());
        const QStringList found = paths(m_snapshots.last());
        const QStringList expected{at(".codex/worktrees/1111/alpha-clean"),
                                   at("wt/alpha-dirty"),
                                   at("wt/alpha-detached"),
                                   at("wt/alpha-big"),
                                   at(".codex/worktrees/2222/beta"),
                                   at("wt/beta-other"),
                                   at(".codex/worktrees/3333/fake")};
        // A set leaves the order open but would hide duplicates, so the size is compared as well.
        // alpha-clean puts that to the test, being reachable both through alpha's own list and
        // through its pointer file.
        QCOMPARE(QSet<QString>(found.begin(), found.end()), QSet<QString>(expected.begin(), expected.end()));
        QCOMPARE(found.size(), expected.size());
    }

    // Risk follows from changed files or orphan commits. Having no remote is not enough, as both
    // of beta's worktrees show.
    void describesEachWorktree_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("branch"); // empty: absent
        QTest::addColumn<qint64>("dirtyFiles");
        QTest::addColumn<qint64>("orphanCommits");
        QTest::addColumn<bool>("hasRemote");
        QTest::addColumn<bool>("risky");
        QTest::newRow("clean, also a pointer file") << ".codex/worktrees/1111/alpha-clean"
                                                    << "alpha-clean"
                                                    << "src/alpha"
                                                    << "feature" << qint64(0) << qint64(0) << true << false;
        QTest::newRow("modified and untracked") << "wt/alpha-dirty"
                                                << "alpha-dirty"
                                                << "src/alpha"
                                                << "dirty" << qint64(2) << qint64(0) << true << true;
        QTest::newRow("detached with two commits") << "wt/alpha-detached"
                                                   << "alpha-detached"
                                                   << "src/alpha"
                                                   << "" << qint64(0) << qint64(2) << true << true;
        // This worktree also has a commit of its own, but branch "big" keeps it reachable, so
        // nothing counts as orphaned.
        QTest::newRow("commit on its branch") << "wt/alpha-big"
                                              << "alpha-big"
                                              << "src/alpha"
                                              << "big" << qint64(0) << qint64(0) << true << false;
        QTest::newRow("pointer file only") << ".codex/worktrees/2222/beta"
                                           << "beta"
                                           << "src/beta"
                                           << "codex" << qint64(0) << qint64(0) << false << false;
        QTest::newRow("sibling of a pointer-file worktree")
            << "wt/beta-other"
            << "beta-other"
            << "src/beta"
            << "other" << qint64(0) << qint64(0) << false << false;
        // No git can answer for this one. The parent is the pointer's path up to
        // "/.git/worktrees/", so "ghost/.git/worktrees/fake" gives "ghost"; the branch stays
        // absent and the counts stay 0.
        QTest::newRow("repository vanished") << ".codex/worktrees/3333/fake"
                                             << "fake"
                                             << "ghost"
                                             << "" << qint64(0) << qint64(0) << false << false;
    }
    void describesEachWorktree()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, branch);
        QFETCH(qint64, dirtyFiles);
        QFETCH(qint64, orphanCommits);
        QFETCH(bool, hasRemote);
        QFETCH(bool, risky);
        QVERIFY(!m_snapshots.isEmpty());
        const WorktreeInfo* info = find(m_snapshots.last(), at(path));
        // Stops the row here when the worktree was not found; the lines below would otherwise
        // dereference null.
        QVERIFY(info);
        QCOMPARE(info->id(), at(path));
        QCOMPARE(info->repoName, name);
        QCOMPARE(info->parentRepo, at(parent));
        // An empty cell stands for a detached HEAD or an unknown branch, which must be an absent
        // value and not an empty string.
        QCOMPARE(info->branch, branch.isEmpty() ? std::nullopt : std::optional<QString>(branch));
        QCOMPARE(info->dirtyFiles, dirtyFiles);
        QCOMPARE(info->orphanCommits, orphanCommits);
        QCOMPARE(info->hasRemote, hasRemote);
        QCOMPARE(info->isRisky(), risky);
    }

    void firstListIsInDiscoveryOrderWithoutSizes()
    {
        QVERIFY(!m_snapshots.isEmpty());
        const QList<WorktreeInfo>& first = m_snapshots.first();
        for (const WorktreeInfo& info : first) {
            // The first list is reported before anything is measured, so callers can show the
            // worktrees at once and fill in sizes as they come.
            QVERIFY(!info.size);
            QVERIFY(!info.lastModified);
        }
        // alpha's worktrees in git's order, then the two reached only through pointer files, then the
        // worktree found by asking beta.
        QString listing;
        // Git is asked for the order instead of writing it down here, so the test does not depend
        // on how git sorts its worktrees.
        QVERIFY(git(at("src/alpha"), {"worktree", "list", "--porcelain"}, &listing));
        QStringList alpha;
        for (const QString& path : WorktreeDiscovery::parseWorktreeList(listing)) {
            if (QFileInfo::exists(path))
                alpha.append(path);
        }
        // Clean, dirty, detached and big. The main working tree exists too, so a count of 4 also
        // shows that parseWorktreeList() leaves it out; alpha-gone is dropped by the check for
        // existence.
        QCOMPARE(alpha.size(), 4);
        const QStringList order = paths(first);
        QCOMPARE(order.size(), 7);
        QCOMPARE(order.mid(0, 4), alpha);
        const QStringList pointers = order.mid(4, 2);
        // The order of these two is not fixed by the test, so they are compared as a set within
        // positions 4 and 5.
        QCOMPARE(QSet<QString>(pointers.begin(), pointers.end()),
                 (QSet<QString>{at(".codex/worktrees/2222/beta"), at(".codex/worktrees/3333/fake")}));
        QCOMPARE(order.at(6), at("wt/beta-other"));
    }

    void oneListPerMeasuredWorktree()
    {
        QVERIFY(!m_snapshots.isEmpty());
        const QList<WorktreeInfo>& first = m_snapshots.first();
        // One list before measuring and one after each worktree: 7 worktrees give 8 lists.
        QCOMPARE(m_snapshots.size(), 1 + first.size());
        const QStringList discoveryOrder = paths(first);
        QHash<QString, qint64> measured;
        for (qsizetype k = 1; k < m_snapshots.size(); ++k) {
            const QList<WorktreeInfo>& list = m_snapshots.at(k);
            QCOMPARE(list.size(), first.size());
            // Exactly one more worktree has a size, and earlier sizes stay.
            qsizetype withSize = 0;
            for (const WorktreeInfo& info : list) {
                if (!info.size)
                    continue;
                ++withSize;
                // A size that has been reported once must be the same in each later list, so
                // entries never change under a user who has already seen them.
                if (measured.contains(info.path))
                    QCOMPARE(*info.size, measured.value(info.path));
                measured.insert(info.path, *info.size);
            }
            // Together with the comparison above, this shows that list k adds a single new size to
            // those of list k - 1.
            QCOMPARE(withSize, k);
            // Measured first, largest first (ties in discovery order); the rest in discovery order.
            for (qsizetype i = 0; i < list.size(); ++i) {
                // Sized entries fill the first k places. A sized entry followed by an unsized one
                // therefore needs no further check, and an unsized one can only be followed by
                // another unsized one.
                QCOMPARE(list.at(i).size.has_value(), i < k);
                if (i + 1 >= list.size())
                    continue;
                const WorktreeInfo& a = list.at(i);
                const WorktreeInfo& b = list.at(i + 1);
                const bool inDiscoveryOrder = discoveryOrder.indexOf(a.path) < discoveryOrder.indexOf(b.path);
                if (a.size && b.size)
                    QVERIFY(*a.size > *b.size || (*a.size == *b.size && inDiscoveryOrder));
                else if (!a.size)
                    QVERIFY(inDiscoveryOrder);
            }
        }
        QCOMPARE(measured.size(), first.size());
    }

    void finalSizesAreTheSizers()
    {
        QVERIFY(!m_snapshots.isEmpty());
        const QList<WorktreeInfo>& last = m_snapshots.last();
        const QStringList roots = paths(last);
        // Measures the same folders again, in the order of the last list, so result i belongs to
        // entry i. This holds only while no test changes the shared worktrees after
        // initTestCase().
        const QList<DirectoryStats> stats = DirectorySizer::stats(roots, false);
        for (qsizetype i = 0; i < last.size(); ++i) {
            QCOMPARE(last.at(i).size, std::optional<qint64>(stats.at(i).bytes));
            QCOMPARE(last.at(i).lastModified, stats.at(i).newestModification);
        }
        QCOMPARE(last.first().path, at("wt/alpha-big"));
    }

    // Runs the whole discovery a second time. The lists can be compared in order because size
    // decides first and discovery order settles ties.
    void discoverAllGivesTheLastList()
    {
        const QList<WorktreeInfo> all = WorktreeDiscovery::discoverAll();
        QCOMPARE(paths(all), paths(m_snapshots.last()));
        for (const WorktreeInfo& info : all)
            QVERIFY(info.size);
    }

    // A folder inside a working tree leads up to its root, and a linked worktree leads to the
    // repository it belongs to. A bare repository has no main working tree, so it and its worktree
    // yield no value, just like a folder that is missing or outside git.
    void mainRepoOfRealFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected"); // empty: absent
        QTest::newRow("main working tree") << "src/alpha"
                                           << "src/alpha";
        QTest::newRow("folder inside it") << "src/alpha/sub"
                                          << "src/alpha";
        QTest::newRow("linked worktree") << "wt/alpha-dirty"
                                         << "src/alpha";
        QTest::newRow("bare repository") << "src/bare.git"
                                         << "";
        QTest::newRow("worktree of a bare repository") << "wt/bare-wt"
                                                       << "";
        QTest::newRow("outside any repository") << "Library"
                                                << "";
        QTest::newRow("missing folder") << "src/missing"
                                        << "";
    }
    void mainRepoOfRealFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        const std::optional<QString> repo = WorktreeDiscovery::mainRepo(at(folder));
        QCOMPARE(repo, expected.isEmpty() ? std::nullopt : std::optional<QString>(at(expected)));
    }

    void withoutGitPointerFilesStillCount()
    {
        GitOverride noGit(std::nullopt);
        qsizetype calls = 0;
        QList<WorktreeInfo> last;
        WorktreeDiscovery::discover([&](const QList<WorktreeInfo>& list) {
            ++calls;
            last = list;
        });
        const QStringList found = paths(last);
        // Just the worktrees with a usable pointer file in Codex's folder remain. Those under wt/
        // are known only to git and disappear with it.
        QCOMPARE(QSet<QString>(found.begin(), found.end()),
                 (QSet<QString>{at(".codex/worktrees/1111/alpha-clean"), at(".codex/worktrees/2222/beta"),
                                at(".codex/worktrees/3333/fake")}));
        // One list before measuring plus one for each of the three worktrees: sizes do not depend
        // on git.
        QCOMPARE(calls, 4);
        for (const WorktreeInfo& info : last) {
            QVERIFY(!info.branch);
            QCOMPARE(info.dirtyFiles, 0);
            QCOMPARE(info.orphanCommits, 0);
            QVERIFY(!info.hasRemote);
            QVERIFY(info.size);
        }
        // The parent is still known, because it is read from the pointer file and not asked of
        // git.
        QCOMPARE(find(last, at(".codex/worktrees/1111/alpha-clean"))->parentRepo, at("src/alpha"));
        // Without git the removal must fail and leave the folder alone; it must not fall back to
        // deleting the files itself.
        QVERIFY(!CodexWorktreeLister::remove(*find(last, at(".codex/worktrees/2222/beta")), false));
        QVERIFY(QFileInfo::exists(at(".codex/worktrees/2222/beta")));
    }

    void nothingToFind_data()
    {
        QTest::addColumn<bool>("withGit");
        QTest::newRow("with git") << true;
        QTest::newRow("without git") << false;
    }
    void nothingToFind()
    {
        QFETCH(bool, withGit);
        // Discovery looks in this new home for as long as the object lives, so the fixture in
        // m_home does not show up.
        TestSupport::TemporaryHome empty;
        QVERIFY(empty.isValid());
        // GitOverride can be neither copied nor moved, so emplace() builds it in place. Declaring
        // it outside the condition keeps the override until the test ends.
        std::optional<GitOverride> noGit;
        if (!withGit)
            noGit.emplace(std::nullopt);
        QList<QList<WorktreeInfo>> lists;
        WorktreeDiscovery::discover([&](const QList<WorktreeInfo>& list) { lists.append(list); });
        // An empty result is still reported once, so a caller waiting for a list gets one.
        QCOMPARE(lists.size(), 1);
        QVERIFY(lists.first().isEmpty());
        QVERIFY(WorktreeDiscovery::codexSessionSeeds().isEmpty());
    }

    void relativePointerFileResolvesAgainstItsFolder()
    {
        TestSupport::TemporaryHome home;
        QVERIFY(home.isValid());
        const QString repository = home.filePath("src/rel");
        const QString worktree = home.filePath(".codex/worktrees/5555/relwt");
        QVERIFY(makeRepository(repository));
        QVERIFY(QDir().mkpath(home.filePath(".codex/worktrees/5555")));
        QVERIFY(git(repository, {"worktree", "add", "-q", "-b", "rel", worktree}));
        // Replaces the absolute path that git wrote. From relwt the four ".." lead through 5555,
        // worktrees and .codex to the home, and from there to src/rel; taken from the test's
        // working directory the path would lead elsewhere.
        TestSupport::writeFile(worktree + "/.git", "gitdir: ../../../../src/rel/.git/worktrees/relwt\n");
        QList<WorktreeInfo> last;
        WorktreeDiscovery::discover([&](const QList<WorktreeInfo>& list) { last = list; });
        const WorktreeInfo* info = find(last, worktree);
        QVERIFY(info);
        QCOMPARE(info->parentRepo, repository);
        // The branch comes from git, so this also shows that the worktree still works with the
        // relative pointer.
        QCOMPARE(info->branch, std::optional<QString>(QStringLiteral("rel")));
    }

    void home() { QCOMPARE(CodexWorktreeLister::home(), at(".codex/worktrees")); }

    void remove_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("removed");
        QTest::newRow("clean without force") << "clean" << false << true;
        QTest::newRow("changed without force is refused") << "dirty" << false << false;
        QTest::newRow("changed with force") << "dirty" << true << true;
        QTest::newRow("detached with commits, forced") << "detached" << true << true;
        QTest::newRow("locked") << "locked" << false << false;
        // Git wants --force twice for a locked worktree. A forced removal passes it once, so the
        // lock still protects the folder.
        QTest::newRow("locked, forced") << "locked" << true << false;
    }
    void remove()
    {
        QFETCH(QString, kind);
        QFETCH(bool, force);
        QFETCH(bool, removed);
        // The row's tag gives each case a repository of its own. Some tags contain spaces, so
        // removal is tried on such paths too.
        const QString base = at(QStringLiteral("removal/") + QString::fromLatin1(QTest::currentDataTag()));
        const QString repo = base + QStringLiteral("/repo");
        const QString path = base + QStringLiteral("/wt-") + kind;
        QVERIFY(makeRepository(repo));
        if (kind == QStringLiteral("detached")) {
            QVERIFY(git(repo, {"worktree", "add", "-q", "--detach", path}));
            QVERIFY(commitFile(path, "a.txt", "a\n"));
        } else {
            QVERIFY(git(repo, {"worktree", "add", "-q", "-b", "topic", path}));
        }
        if (kind == QStringLiteral("dirty"))
            TestSupport::writeFile(path + QStringLiteral("/new.txt"), "new\n");
        if (kind == QStringLiteral("locked"))
            QVERIFY(git(repo, {"worktree", "lock", path}));

        // Filled by hand with no count of changed files, so refusing the changed worktree cannot
        // rest on dirtyFiles and has to come from git.
        WorktreeInfo info;
        info.path = path;
        info.repoName = QFileInfo(path).fileName();
        info.parentRepo = repo;
        QCOMPARE(CodexWorktreeLister::remove(info, force), removed);
        QCOMPARE(QFileInfo::exists(path), !removed);
        // Removing a worktree must leave its branch, and so the commits on it, in the repository.
        // The detached case never created the branch.
        if (kind != QStringLiteral("detached"))
            QVERIFY(git(repo, {"rev-parse", "--verify", "-q", "refs/heads/topic"}));
    }

    void removeArgumentsAndLeftoverFolder_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("plain") << false << "-C|/r/main|worktree|remove|/w/a b|";
        QTest::newRow("forced") << true << "-C|/r/main|worktree|remove|--force|/w/a b|";
    }
    void removeArgumentsAndLeftoverFolder()
    {
        QFETCH(bool, force);
        QFETCH(QString, arguments);
        TestSupport::TemporaryHome home;
        QVERIFY(home.isValid());
        // A git that succeeds but leaves the folder in place.
        const QString log = home.filePath("arguments.log");
        TestSupport::writeScript(
            home.filePath("git"),
            QStringLiteral("for a in \"$@\"; do printf '%s|' \"$a\"; done > '%1'\nexit 0\n")
                .arg(log)
                .toUtf8());
        GitOverride standIn(home.filePath("git"));
        QVERIFY(QDir().mkpath(home.filePath("w/a b")));
        WorktreeInfo info;
        info.path = home.filePath("w/a b");
        info.parentRepo = QStringLiteral("/r/main");
        // Git reports success here, yet the result must be false: the folder still exists, and
        // that counts for more than the exit code.
        QVERIFY(!CodexWorktreeLister::remove(info, force));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // "/w/a b" in the table is a placeholder for the real path, which is known only once the
        // home has been created.
        QCOMPARE(QString::fromUtf8(file.readAll()), QString(arguments).replace("/w/a b", info.path));
    }
};

QTEST_GUILESS_MAIN(TestWorktreeDiscovery)
#include "tst_worktreediscovery.moc"
