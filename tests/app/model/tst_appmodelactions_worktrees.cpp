// The worktree list and removal and the maintenance commands, driven through AppModel with real git
// worktrees (git wrapped by a script that records the removals) and a stand-in login shell.

#include "AppModelFixture.h"
#include "system/MaintenanceCommands.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace AppModelFixture;

namespace {

// Each test builds its own temporary home, drives an AppModel through an asynchronous action,
// waits for the matching flag to clear, then checks both the model's state and the files on disk.
// Worktree tests go through Worktrees::create() and loadAndWait(), and read back from git.log what
// discovery's git was asked to do. Maintenance tests put a scripted shell into ActionTools and
// read shell.log in the same way. Declaration order matters: locals are destroyed in reverse, so
// the model goes first, then the helper objects, then the PoolDrain, and the home last.
const QString worktreeRule = QStringLiteral("tool.codex-worktrees");
const QString pnpm = QStringLiteral("pm.pnpm");

// Calls /usr/bin/git directly rather than the wrapper, so the commands that build the fixture
// never appear in git.log. The identity is passed with -c because a commit fails without one and
// the machine's own configuration can't be relied on.
bool git(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/git"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("user.name=Test"), QStringLiteral("-c"),
                              QStringLiteral("user.email=test@example.com"), QStringLiteral("-C"), folder} +
                      arguments);
    // A git that fails to start or runs longer than 30 seconds fails here too. The exit status is
    // tested before the exit code because the code means nothing after a crash.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << "git" << arguments.join(QLatin1Char(' '))
                             << "failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

QString readAll(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as an empty string, so a log nobody has written yet looks
    // the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A repository "~/src/alpha" with four linked worktrees below "~/.codex/worktrees": "clean", "dirty"
// (an untracked file), "orphan" (a detached HEAD with a commit on no branch) and "locked". Discovery's
// git is a wrapper that appends the arguments of every "worktree remove" to "~/git.log".
class Worktrees
{
public:
    explicit Worktrees(const TestSupport::TemporaryHome& home) : m_home(home)
    {
        // The script logs before it hands over to the real git, so a removal that git refuses is
        // recorded as well. The exec with "$@" keeps the argument boundaries and passes git's exit
        // code straight back to the caller.
        const QString wrapper = home.filePath(QStringLiteral("bin/git"));
        TestSupport::writeScript(wrapper, "case \"$*\" in *'worktree remove'*) echo \"$*\" >> '" +
                                              home.filePath(QStringLiteral("git.log")).toUtf8() +
                                              "';; esac\nexec /usr/bin/git \"$@\"\n");
        // The override lives outside this object, so the destructor has to take it back. Otherwise
        // later tests would keep running this test's wrapper.
        WorktreeDiscovery::testing::overrideGitBinary(std::optional<QString>(wrapper));
    }
    ~Worktrees() { WorktreeDiscovery::testing::overrideGitBinary(std::nullopt); }

    bool create() const
    {
        const QString repo = this->repo();
        if (!QDir().mkpath(repo) || !git(repo, {"init", "-q", "-b", "main"}))
            return false;
        TestSupport::writeFile(repo + QStringLiteral("/README"), "hello\n");
        // The first commit has to exist before the worktrees are added, since each of them checks
        // it out.
        if (!git(repo, {"add", "."}) || !git(repo, {"commit", "-q", "-m", "first"}))
            return false;
        // Git refuses to check out one branch in two worktrees, so three of them get a branch of
        // their own, and "orphan" gets a detached HEAD.
        if (!git(repo, {"worktree", "add", "-q", "-b", "c", path("clean")}) ||
            !git(repo, {"worktree", "add", "-q", "-b", "d", path("dirty")}) ||
            !git(repo, {"worktree", "add", "-q", "--detach", path("orphan")}) ||
            !git(repo, {"worktree", "add", "-q", "-b", "l", path("locked")}) ||
            !git(repo, {"worktree", "lock", path("locked")}))
            return false;
        TestSupport::writeFile(path("dirty") + QStringLiteral("/scratch.txt"), QByteArray(5000, 'd'));
        TestSupport::writeFile(path("orphan") + QStringLiteral("/extra.txt"), "extra\n");
        // With HEAD detached, this commit moves no branch, so it would be reachable from none once
        // the worktree is gone.
        return git(path("orphan"), {"add", "extra.txt"}) &&
               git(path("orphan"), {"commit", "-q", "-m", "extra"});
    }

    QString repo() const { return m_home.filePath(QStringLiteral("src/alpha")); }
    // Each worktree sits in a numbered folder of its own: path("dirty") gives
    // ".codex/worktrees/2222/dirty" below the home. A name missing from the map gets an empty
    // folder part instead of an error.
    QString path(const QString& name) const
    {
        static const QMap<QString, QString> folders{
            {"clean", "1111"}, {"dirty", "2222"}, {"orphan", "3333"}, {"locked", "4444"}};
        return m_home.filePath(QStringLiteral(".codex/worktrees/") + folders.value(name) + QLatin1Char('/') +
                               name);
    }
    // One element per logged removal, in the order they ran, such as "-C <repo> worktree remove
    // <path>". Without a log the list is empty.
    QStringList removals() const
    {
        return readAll(m_home.filePath(QStringLiteral("git.log")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    // Held by reference, so the home must be declared before this object and outlive it.
    const TestSupport::TemporaryHome& m_home;
};

// Returns a copy, which a test may alter without touching the model. An empty result means either
// that no list is loaded or that the path isn't in it, so a test for absence should also check the
// list's size.
std::optional<WorktreeInfo> listed(const AppModel& model, const QString& path)
{
    if (!model.worktrees())
        return std::nullopt;
    for (const WorktreeInfo& worktree : *model.worktrees()) {
        if (worktree.path == path)
            return worktree;
    }
    return std::nullopt;
}

QStringList entryPaths(const RuleScanResult& result)
{
    QStringList paths;
    for (const ScanEntry& entry : result.entries)
        paths.append(entry.url);
    // Sorted so that comparisons don't depend on the order of the entries.
    paths.sort();
    return paths;
}

// A failing check in here returns from this helper alone, not from the test. Callers therefore
// have to ask QTest::currentTestFailed() before they dereference anything from the list.
void loadAndWait(AppModel& model)
{
    model.loadWorktrees(false);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees() && model.worktrees(), 30000);
    // The four linked worktrees; the main checkout in src/alpha is not counted.
    QCOMPARE(model.worktrees()->size(), 4);
}

// A stand-in login shell: records its arguments in ~/shell.log, holds while ~/shell-hold exists until
// ~/shell-release exists, and exits with `status`.
QString installShell(const TestSupport::TemporaryHome& home, int status)
{
    const QString shell = home.filePath(QStringLiteral("bin/shell"));
    const QByteArray h = home.path().toUtf8();
    // The arguments are logged before the hold begins, so the existence of shell.log tells a test
    // that the shell is running. Without shell-hold the script goes straight to its exit.
    TestSupport::writeScript(shell, "echo \"$*\" >> '" + h +
                                        "/shell.log'\n"
                                        "if [ -e '" +
                                        h +
                                        "/shell-hold' ]; then\n"
                                        "  while [ ! -e '" +
                                        h +
                                        "/shell-release' ]; do sleep 0.05; done\n"
                                        "fi\n"
                                        "exit " +
                                        QByteArray::number(status) + "\n");
    return shell;
}

// Lets a held shell end when it goes out of scope, so the pool can drain.
struct Release
{
    const TestSupport::TemporaryHome& home;
    ~Release() { TestSupport::writeFile(home.filePath(QStringLiteral("shell-release"))); }
};

} // namespace

class TestAppModelActionsWorktrees : public QObject
{
    Q_OBJECT

private slots:
    // Each discovery emits the loading signal twice, once on and once off, so the count shows how
    // many ran: 2 after the first two calls, still 2 once a list is present, and 4 after the
    // forced load.
    void loadingDiscoversOnceUnlessForced()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        QSignalSpy loading(&model, &AppModel::isLoadingWorktreesChanged);

        model.loadWorktrees(false);
        model.loadWorktrees(false); // already running
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees(), 30000);
        QCOMPARE(loading.count(), 2);
        model.loadWorktrees(false); // the list is present
        QCOMPARE(loading.count(), 2);
        model.loadWorktrees(true);
        // The flag is already up when loadWorktrees() returns, so the wait below can't pass before
        // the discovery has started.
        QVERIFY(model.isLoadingWorktrees());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees(), 30000);
        QCOMPARE(loading.count(), 4);
        QVERIFY(!model.lastSummary());
    }

    // "force" stands both for the expected isRisky() and for --force on the git command line. The
    // locked worktree has no row because its removal is refused.
    void removal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("force");

        QTest::newRow("clean") << "clean" << true << false;
        QTest::newRow("clean, never measured") << "clean" << false << false;
        QTest::newRow("dirty file") << "dirty" << true << true;
        QTest::newRow("commit on no branch") << "orphan" << true << true;
    }

    void removal()
    {
        QFETCH(QString, name);
        QFETCH(bool, measured);
        QFETCH(bool, force);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        loadAndWait(model);
        if (QTest::currentTestFailed())
            return;
        const QString path = worktrees.path(name);
        std::optional<WorktreeInfo> worktree = listed(model, path);
        QVERIFY(worktree);
        QCOMPARE(worktree->isRisky(), force);
        QVERIFY(worktree->size.value_or(0) > 0);
        // A worktree without a size must be reported as freeing 0 bytes, even though its files do
        // take up space.
        const qint64 size = measured ? *worktree->size : 0;
        if (!measured)
            worktree->size.reset();
        // No scan has run, so this rule result comes from loading the worktrees. The removal has
        // to shrink both the list and this result.
        QVERIFY(entryPaths(resultOf(model, worktreeRule)).contains(path));

        QSignalSpy loading(&model, &AppModel::isLoadingWorktreesChanged);
        // Records whether the model was animating at each change of the list. The single true
        // expected below means one change, made within an animation.
        QList<bool> listAnimated;
        connect(&model, &AppModel::worktreesChanged, this, [&] { listAnimated.append(model.animated()); });
        model.removeWorktree(*worktree);
        QCOMPARE(model.removingWorktreeID(), std::optional<QString>(path));
        QTRY_VERIFY_WITH_TIMEOUT(!model.removingWorktreeID(), 30000);

        QCOMPARE(model.lastSummary(),
                 std::optional<ActionSummary>(ActionSummary::worktreeRemoved(name, size)));
        QVERIFY(!QFileInfo::exists(path));
        // Comparing the whole list proves that git was asked once, from the main repository, and
        // with --force only for the risky worktrees.
        QCOMPARE(worktrees.removals(), QStringList{"-C " + worktrees.repo() + " worktree remove " +
                                                   (force ? "--force " : "") + path});
        QVERIFY(!listed(model, path));
        QCOMPARE(model.worktrees()->size(), 3);
        QCOMPARE(listAnimated, QList<bool>{true});
        const QStringList remaining = entryPaths(resultOf(model, worktreeRule));
        QCOMPARE(remaining.size(), 3);
        QVERIFY(!remaining.contains(path));
        // Neither a rescan nor a new discovery follows.
        QCoreApplication::processEvents();
        // The spy was created after the first load, so any signal here would come from a discovery
        // set off by the removal.
        QCOMPARE(loading.count(), 0);
        QVERIFY(!model.isBusy());
        QCOMPARE(model.results().size(), 1);
    }

    void secondRemovalWhileOneRunsDoesNothing()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        loadAndWait(model);
        if (QTest::currentTestFailed())
            return;

        // Both calls are made without returning to the event loop, so the first removal is still
        // marked as running when the second arrives. The second is dropped, not queued: the log
        // ends with one line and "dirty" survives.
        model.removeWorktree(*listed(model, worktrees.path("clean")));
        model.removeWorktree(*listed(model, worktrees.path("dirty")));
        QCOMPARE(model.removingWorktreeID(), std::optional<QString>(worktrees.path("clean")));
        QTRY_VERIFY_WITH_TIMEOUT(!model.removingWorktreeID(), 30000);
        QCOMPARE(worktrees.removals().size(), 1);
        QVERIFY(QFileInfo::exists(worktrees.path("dirty")));
        QVERIFY(listed(model, worktrees.path("dirty")));
        QVERIFY(!listed(model, worktrees.path("clean")));
    }

    // Git won't remove a locked worktree unless --force is given twice, so this removal fails for
    // real. The model then reloads the list, since what it holds may no longer match the disk.
    void refusedRemovalRediscoversOnce()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        loadAndWait(model);
        if (QTest::currentTestFailed())
            return;
        const QString path = worktrees.path("locked");
        QSignalSpy loading(&model, &AppModel::isLoadingWorktreesChanged);

        model.removeWorktree(*listed(model, path));
        QTRY_VERIFY_WITH_TIMEOUT(!model.removingWorktreeID(), 30000);
        QCOMPARE(model.lastSummary(),
                 std::optional<ActionSummary>(ActionSummary::worktreeRemoveFailed(QStringLiteral("locked"))));
        // One forced discovery: the loading flag turns on and off once.
        QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 2, 30000);
        QVERIFY(!model.isLoadingWorktrees());
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(listed(model, path));
        QCOMPARE(model.worktrees()->size(), 4);
        // The wrapper logs refused attempts too, so a count of one shows that the removal wasn't
        // retried.
        QCOMPARE(worktrees.removals().size(), 1);
    }

    void maintenanceOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("shellThere");
        QTest::addColumn<bool>("succeeds");

        QTest::newRow("exits with 0") << 0 << true << true;
        QTest::newRow("exits with 1") << 1 << true << false;
        // The status is unused in this row, as no script is installed and the shell's path leads
        // to nothing.
        QTest::newRow("missing shell") << 0 << false << false;
    }

    void maintenanceOutcome()
    {
        QFETCH(int, status);
        QFETCH(bool, shellThere);
        QFETCH(bool, succeeds);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        const QString shell =
            shellThere ? installShell(home, status) : home.filePath(QStringLiteral("bin/none"));
        AppModel model;
        ActionTools tools = ActionTools::standard();
        tools.maintenanceShell = shell;
        model.setActionToolsForTesting(tools);
        const MaintenanceCommand command = *MaintenanceCommands::command(pnpm);

        model.runMaintenance(command);
        QCOMPARE(model.runningCommandRuleID(), std::optional<QString>(pnpm));
        // A running command is tracked apart from isBusy(), which is why a scan can run beside it.
        QVERIFY(!model.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!model.runningCommandRuleID(), 30000);
        QCOMPARE(model.lastSummary(),
                 std::optional<ActionSummary>(succeeds ? ActionSummary::maintenanceRan(command.command)
                                                       : ActionSummary::maintenanceFailed(command.command)));
        // The exact match also shows that the shell was started once.
        if (shellThere)
            QCOMPARE(readAll(home.filePath(QStringLiteral("shell.log"))), "-l -c " + command.command + "\n");
        // Only the command's own rule is rescanned.
        QTRY_VERIFY_WITH_TIMEOUT(model.result(pnpm), 30000);
        // The wait above applies to every row, so the rescan is expected after a failed command as
        // well.
        QCOMPARE(model.results().size(), 1);
    }

    void maintenanceGuards()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        // Declared after the PoolDrain so that it is destroyed first. If a check fails while the
        // shell is held, the release file is still written before the drain, and the script's loop
        // can end.
        Release release{home};
        const QString shell = installShell(home, 0);
        AppModel model;
        ActionTools tools = ActionTools::standard();
        tools.maintenanceShell = shell;
        model.setActionToolsForTesting(tools);
        const MaintenanceCommand pnpmCommand = *MaintenanceCommands::command(pnpm);
        const MaintenanceCommand brewCommand = *MaintenanceCommands::command(QStringLiteral("pm.homebrew"));

        // Refused while a full scan runs.
        model.scan();
        model.runMaintenance(pnpmCommand);
        // The refused command is not kept for later: shell.log holds a single line at the end of
        // the test.
        QVERIFY(!model.runningCommandRuleID());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);

        // Refused while another command runs; a full scan may still start.
        TestSupport::writeFile(home.filePath(QStringLiteral("shell-hold")));
        model.runMaintenance(pnpmCommand);
        model.runMaintenance(brewCommand);
        QCOMPARE(model.runningCommandRuleID(), std::optional<QString>(pnpm));
        // Waits until the shell has really started, so the scan below overlaps a live command and
        // not just a pending one.
        QTRY_VERIFY(QFileInfo::exists(home.filePath(QStringLiteral("shell.log"))));
        model.scan();
        QVERIFY(model.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        // The whole scan has come and gone while the shell was held, and the command must still be
        // marked as running.
        QCOMPARE(model.runningCommandRuleID(), std::optional<QString>(pnpm));
        TestSupport::writeFile(home.filePath(QStringLiteral("shell-release")));
        QTRY_VERIFY_WITH_TIMEOUT(!model.runningCommandRuleID(), 30000);
        QCOMPARE(model.lastSummary(),
                 std::optional<ActionSummary>(ActionSummary::maintenanceRan(pnpmCommand.command)));
        QCOMPARE(readAll(home.filePath(QStringLiteral("shell.log"))), "-l -c " + pnpmCommand.command + "\n");
    }
};

// Runs on a QCoreApplication, so the tests need an event loop but no display.
QTEST_GUILESS_MAIN(TestAppModelActionsWorktrees)
#include "tst_appmodelactions_worktrees.moc"
