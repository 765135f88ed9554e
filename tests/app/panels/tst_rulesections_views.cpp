// The Docker, largest-sessions and worktree sections of the rule page, shown over a real model: what
// each state shows, and that their buttons and confirmations reach the model (a stand-in docker behind
// an OrbStack socket, session logs in a temporary home, real git worktrees).

#include "AppModelFixture.h"
#include "DockerStandIn.h"
#include "DrawnContrast.h"
#include "ModelWatch.h"
#include "RowTables.h"
#include "SectionHarness.h"
#include "model/ScanEntryDisplayName.h"
#include "panels/DockerSectionPresenter.h"
#include "panels/NameLineLayout.h"
#include "panels/TopSessionsPresenter.h"
#include "panels/WorktreeSectionPresenter.h"
#include "platform/RevealInFinder.h"
#include "text/Formatting.h"
#include "worktrees/WorktreeDiscovery.h"

#include <QColor>
#include <QProcess>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>

// Drives the three QML sections with simulated clicks and compares what they display with expected
// Chinese or English texts, geometry and model state. Each test builds its own temporary home,
// fills it, creates an AppModel over it and opens one section in a Window. A click then travels
// from the QML item through the presenter to the model, and on to a scripted docker or git whose
// log is read back. The helpers find items by object name, and flag files in the home hold a
// command so that the state in between can be looked at.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;
using SectionHarness::shown;
using SectionHarness::Window;

namespace {

// These ids go to the model's calls as well as into the QML `ruleId` property, so both sides of a
// test have to use the same constant.
const QString orbStack = QStringLiteral("tool.orbstack");
const QString claudeRule = QStringLiteral("code.claude-sessions");
const QString codexRule = QStringLiteral("code.codex-sessions");

// A file that cannot be opened reads as an empty string. Worktrees::removals() relies on this:
// before the first removal there is no log, and that has to count as no removals.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// ---- Docker ----

const QByteArray usageReport =
    "{\"Type\":\"Images\",\"TotalCount\":\"2\",\"Size\":\"4GB\",\"Reclaimable\":\"1GB (25%)\"}\n"
    "{\"Type\":\"Containers\",\"TotalCount\":\"1\",\"Size\":\"5MB\",\"Reclaimable\":\"2MB (40%)\"}\n"
    "{\"Type\":\"Local Volumes\",\"TotalCount\":\"1\",\"Size\":\"2kB\",\"Reclaimable\":\"0B\"}\n"
    "{\"Type\":\"Build Cache\",\"TotalCount\":\"9\",\"Size\":\"300MB\",\"Reclaimable\":\"300MB\"}\n";

// The volume is 1kB here but 2kB in the usage report, so the header "1 个 · 1 KB" that
// inventorySections expects can only come from this report. The images, 4GB and 2MB, still read as
// 4 GB together, and the empty container list gives the section without rows.
const QByteArray inventoryReport =
    R"j({"Images":[{"Repository":"redis","Tag":"7","ID":"sha256:aaaabbbbccccddddeeee","Containers":"0","Size":"4GB"},)j"
    R"j({"Repository":"nginx","Tag":"1.25","ID":"sha256:1111222233334444aaaa","Containers":"1","Size":"2MB"}],)j"
    R"j("Containers":[],"Volumes":[{"Name":"data","Size":"1kB"}]})j"
    "\n";

// The docker stand-in: answers both usage reports, and prunes with a fixed freed amount, holding a
// prune until ~/docker-release exists while ~/docker-hold exists.
class Docker : public DockerStandIn
{
public:
    // Needs the home to exist already, because the commands, the socket and the disk file are all
    // placed in it. The home also has to outlive this object.
    explicit Docker(const TestSupport::TemporaryHome& home) : DockerStandIn(home)
    {
        // The quoted part of a pattern matches literally, either alone or followed by a space and
        // further arguments. So "system df -v --format x" gets the inventory and "system df
        // --format x" the usage lines. The last pattern covers the four prune commands, and only
        // that one has hold and release flags: reading the inventory is not held up while a prune
        // waits.
        install({{.pattern = "'system df -v'|'system df -v '*", .output = inventoryReport},
                 {.pattern = "'system df --format'|'system df --format '*", .output = usageReport},
                 {.pattern = "*prune*",
                  .output = "Total reclaimed space: 1.2GB\n",
                  .holdFlag = QStringLiteral("docker-hold"),
                  .releaseFlag = QStringLiteral("docker-release")}});
        createSocket();
        // A small file in the place of OrbStack's disk image, which gives the rule scan in
        // prepareDocker() something to find and break down.
        makeFile(home, QStringLiteral("Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/data.img.raw"),
                 16384);
    }

    // Lets a test tell one run of a command from two, which a plain "was it called" check would
    // miss.
    qsizetype runsOf(const QString& command) const { return runs().count(command); }
};

// Lets a held docker prune end when it goes out of scope, so the pool can drain.
struct Release
{
    // Only a reference, so the Docker has to be declared before the Release. Locals are destroyed
    // in reverse order, which then sets the flag while the Docker still exists.
    const Docker& docker;
    // Matters when a check fails halfway: the test function returns early with the hold flag still
    // in place, and the waiting prune would have nobody to end it. After a normal run the flag has
    // already been set, and setting it again changes nothing.
    ~Release() { docker.set(QStringLiteral("docker-release")); }
};

// Scans the OrbStack rule, breaks its disk down by Docker usage and reads the inventory.
void prepareDocker(AppModel& model)
{
    // The order is fixed: the breakdown works on the scan result, so the scan has to be complete
    // first.
    rescanAndWait(model, {orbStack});
    // A failed QVERIFY or QCOMPARE returns only from the function it stands in. After a helper
    // that contains such checks the caller therefore has to ask for the failure itself, or it
    // would go on with a half-prepared model. The tests below do the same after prepareDocker()
    // and the two load helpers.
    if (QTest::currentTestFailed())
        return;
    model.refineOrbStackIfNeeded(true);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isRefiningOrbStack(), 30000);
    // Makes sure that the breakdown really took place. The refining flag also goes down when it
    // produced nothing.
    QVERIFY(isBrokenDown(resultOf(model, orbStack)));
    model.loadDockerInventory(false);
    // Waits for the idle flag and for an inventory, since a load that ended without a result would
    // satisfy the flag alone.
    QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingInventory() && model.dockerInventory(), 30000);
}

// The target is the raw value the model uses for its pruning target, for example "volumes" for the
// item "pruneTarget.volumes". pruneButton() compares the same string with the model.
QQuickItem* targetRow(const Window& window, const QString& target)
{
    return window.item(QStringLiteral("pruneTarget.") + target);
}

// Keeps a lookup inside one row or card. Names such as "pruneButton" or "deleteButton" occur once
// per row, so a search of the whole window could return another row's button.
QQuickItem* within(QQuickItem* item, const QString& name)
{
    return SectionHarness::findItem(item, name);
}

// The one visible item of that name among the open dialogs.
QQuickItem* openDialogItem(const Window& window, const QString& name)
{
    // Several dialogs can hold an item of the same name, and the closed ones keep theirs. The item
    // and its parent both have to be shown for the item to count as part of an open dialog.
    for (QQuickItem* item : window.items(name)) {
        if (shown(item) && (!item->parentItem() || shown(item->parentItem())))
            return item;
    }
    // Null stands for "no open dialog has it". dialogTitle() turns that into an empty text, while
    // other callers wait for the title first and then use the pointer.
    return nullptr;
}

// Returns an empty string when no dialog is open, so comparing with QString() is how the tests
// wait for a dialog to close. A null and an empty QString compare equal, so an open dialog without
// a title would look closed as well.
QString dialogTitle(const Window& window)
{
    QQuickItem* title = openDialogItem(window, QStringLiteral("dialogTitle"));
    return title ? title->property("text").toString() : QString();
}

// ---- Sessions ----

// Eleven Claude Code logs in two projects ("s1" … "s11", 1100 … 100 bytes of padding: the list of ten
// leaves out the smallest) and two Codex logs.
void writeSessions(const TestSupport::TemporaryHome& home)
{
    // Each log starts with the same 25-byte line, so the padding alone decides the order: s1 has
    // 25 + 1100 = 1125 bytes and s11 has 25 + 100 = 125. That makes s1 the first row and s11 the
    // one that does not fit into the list of ten.
    for (int index = 1; index <= 11; ++index) {
        // Odd numbers go to alpha and even ones to beta, six and five logs. Neighbours in size lie
        // in different projects, so the expected order only comes out when the projects are merged
        // before sorting.
        const QString project =
            index % 2 ? QStringLiteral("-Users-me-alpha") : QStringLiteral("-Users-me-beta");
        TestSupport::writeFile(
            home.filePath(QStringLiteral(".claude/projects/%1/s%2.jsonl").arg(project).arg(index)),
            "{\"cwd\":\"/Users/me/work\"}\n" + QByteArray((12 - index) * 100, 'c'));
    }
    // The one argument fills both places of the pattern: index 2 becomes "05/02/rollout-2.jsonl"
    // with 600 bytes.
    for (int index = 1; index <= 2; ++index)
        makeFile(home, QStringLiteral(".codex/sessions/2024/05/0%1/rollout-%1.jsonl").arg(index),
                 index * 300);
}

// The paths keep the model's order, largest first, so index 0 belongs to the first row. While the
// model has no list the result is empty, the same as for an empty list. Where that difference
// matters, the tests check topSessions() itself.
QStringList sessionPaths(const AppModel& model)
{
    QStringList paths;
    if (model.topSessions()) {
        for (const ScanEntry& entry : *model.topSessions())
            paths.append(entry.url);
    }
    return paths;
}

// Reads the C++ presenter from the root item's "presenter" property. The cast gives null when the
// section has a presenter of another type, so the tests verify the pointer before they use it.
template <typename Presenter> Presenter* presenterOf(const Window& window)
{
    return qobject_cast<Presenter*>(window.root()->property("presenter").value<QObject*>());
}

// The paths ticked in the presenter, in path order and not in the order of the rows. They are held
// apart from the model's list, so a path can stay here after its session has left the list.
// Expects the root to have a presenter.
QStringList ticks(const Window& window)
{
    return window.root()->property("presenter").value<QObject*>()->property("ticks").toStringList();
}

// A missing item gives a text with its name in it, so a failed comparison says what was not found
// instead of crashing on a null pointer. Where rows repeat a name, the result is the first row's
// text.
QString textOf(const Window& window, const QString& name)
{
    QQuickItem* item = window.item(name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// ---- Worktrees ----

bool git(const QString& folder, const QStringList& arguments)
{
    // Runs the real git for preparing repositories, not the wrapper, so the setup leaves no trace
    // in the removal log. The name and address are passed on the command line because a commit
    // needs them and the test must not depend on the user's git configuration.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/git"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("user.name=Test"), QStringLiteral("-c"),
                              QStringLiteral("user.email=test@example.com"), QStringLiteral("-C"), folder} +
                      arguments);
    // A start failure or a timeout makes waitForFinished() return false. The exit code means
    // something only after a normal exit, so the exit status is checked before it.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A repository "~/src/alpha" without a remote and three linked worktrees below "~/.codex/worktrees":
// "clean", "dirty" (an untracked file) and "orphan" (a detached HEAD with a commit on no branch).
// Discovery's git is a wrapper that logs every "worktree remove" to "~/git.log" and holds it while
// "~/git-hold" exists, until "~/git-release" exists.
class Worktrees
{
public:
    // Keeps a reference to the home and replaces the git of the whole process, so only one
    // Worktrees may be alive at a time. The override has to be in place before the model looks for
    // worktrees.
    explicit Worktrees(const TestSupport::TemporaryHome& home) : m_home(home)
    {
        const QByteArray h = home.path().toUtf8();
        const QString wrapper = home.filePath(QStringLiteral("bin/git"));
        // The script joins its arguments with spaces, so "worktree remove" is found even behind
        // options such as -C. A removal is logged first and held afterwards, which lets a test see
        // it in the log while it is still waiting. Each call, held or not, ends in the real git
        // with its arguments unchanged, so the worktrees really disappear.
        TestSupport::writeScript(wrapper, "case \"$*\" in *'worktree remove'*)\n  echo \"$*\" >> '" + h +
                                              "/git.log'\n  if [ -e '" + h + "/git-hold' ]; then\n" +
                                              "    while [ ! -e '" + h +
                                              "/git-release' ]; do sleep 0.05; done\n  fi;;\nesac\n"
                                              "exec /usr/bin/git \"$@\"\n");
        WorktreeDiscovery::testing::overrideGitBinary(std::optional<QString>(wrapper));
    }
    ~Worktrees()
    {
        // Releases a removal that still waits in the wrapper, for instance after a failed check,
        // so that it does not keep looping. This comes before the override is cleared and while
        // the home still exists.
        TestSupport::writeFile(m_home.filePath(QStringLiteral("git-release")));
        // The override outlives this object unless it is cleared, and later tests would then be
        // pointed at a script in a deleted home.
        WorktreeDiscovery::testing::overrideGitBinary(std::nullopt);
    }

    // Returns false at the first git command that fails, so the callers verify the result before
    // they load anything. The steps build on one another: a worktree can only be added once the
    // repository has a commit.
    bool create() const
    {
        const QString repo = m_home.filePath(QStringLiteral("src/alpha"));
        // The branch name is given explicitly so that it does not depend on the machine's default
        // for new repositories.
        if (!QDir().mkpath(repo) || !git(repo, {"init", "-q", "-b", "main"}))
            return false;
        TestSupport::writeFile(repo + QStringLiteral("/README"), "hello\n");
        if (!git(repo, {"add", "."}) || !git(repo, {"commit", "-q", "-m", "first"}) ||
            !git(repo, {"worktree", "add", "-q", "-b", "c", path("clean")}) ||
            !git(repo, {"worktree", "add", "-q", "-b", "d", path("dirty")}) ||
            !git(repo, {"worktree", "add", "-q", "--detach", path("orphan")}))
            return false;
        // The file stays untracked, which is the one uncommitted change in the badge. Its 5000
        // bytes make this the largest of the three worktrees, and worktreeStates() relies on that
        // for the row order.
        TestSupport::writeFile(path("dirty") + QStringLiteral("/scratch.txt"), QByteArray(5000, 'd'));
        TestSupport::writeFile(path("orphan") + QStringLiteral("/extra.txt"), "extra\n");
        // The file is committed and not just written: "orphan" then has no open change, only a
        // commit that no branch contains, and gets exactly one badge.
        return git(path("orphan"), {"add", "extra.txt"}) &&
               git(path("orphan"), {"commit", "-q", "-m", "extra"});
    }

    // Where a worktree lies, also before it is created: "clean" gives
    // "~/.codex/worktrees/1111/clean". The last part is the name the row shows.
    QString path(const QString& name) const
    {
        // Each worktree has its own parent folder. Only the three names are known. Another name
        // gets an empty folder part, so a new worktree needs an entry here.
        static const QMap<QString, QString> folders{{"clean", "1111"}, {"dirty", "2222"}, {"orphan", "3333"}};
        return m_home.filePath(QStringLiteral(".codex/worktrees/") + folders.value(name) + QLatin1Char('/') +
                               name);
    }
    // One entry per removal, holding the whole argument line, so a test can look for "--force" or
    // a path in it. The empty part behind the last line break is skipped and does not count as a
    // removal.
    QStringList removals() const
    {
        return readAll(m_home.filePath(QStringLiteral("git.log")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Has to be called before the removal starts, because the wrapper looks for this file once,
    // when it is called. The held removal goes on when "git-release" appears, written by the test
    // or by the destructor.
    void hold() const { TestSupport::writeFile(m_home.filePath(QStringLiteral("git-hold"))); }

private:
    // Not owned. The tests declare the home first, so it is still there when the destructor writes
    // its release file.
    const TestSupport::TemporaryHome& m_home;
};

// Loads the largest sessions of `ruleID` and waits for the list.
void loadSessionsAndWait(AppModel& model, const QString& ruleID)
{
    model.loadTopSessions(ruleID);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions() && model.topSessions(), 30000);
}

// `count` is the number of linked worktrees. The repository's own checkout is not among them:
// create() leaves one repository and three worktrees, and the tests expect 3.
void loadWorktreesAndWait(AppModel& model, qsizetype count)
{
    model.loadWorktrees(false);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees() && model.worktrees(), 30000);
    QCOMPARE(model.worktrees()->size(), count);
    // Sizes arrive with later snapshots of the same discovery.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(model.worktrees()->cbegin(), model.worktrees()->cend(),
                                         [](const WorktreeInfo& info) { return info.size.has_value(); }),
                             30000);
}

// The worktree row whose name line reads `name`.
QQuickItem* worktreeRow(const Window& window, const QString& name)
{
    // Compares the text property, which holds the full name even when the row elides it on screen.
    // That is why the 60-character names can be looked up too. Expects the row's delegate to
    // exist, and returns null once a removed row has left the view.
    for (QQuickItem* row : window.items(QStringLiteral("worktreeRow"))) {
        QQuickItem* label = SectionHarness::findItem(row, QStringLiteral("worktreeName"));
        if (label && label->property("text").toString() == name)
            return row;
    }
    return nullptr;
}

QStringList badgeTexts(QQuickItem* row)
{
    // Collects the text of each direct child, so a badge made of a single label gives one entry.
    // The list comes out in badge order and can be compared as a whole, which also catches an
    // extra badge.
    QStringList texts;
    for (QQuickItem* badge : SectionHarness::findItems(row, QStringLiteral("worktreeBadge"))) {
        const QList<QQuickItem*> children = badge->childItems();
        for (QQuickItem* child : children)
            texts.append(child->property("text").toString());
    }
    return texts;
}

using TestSupport::composite;
using TestSupport::drawnContrast;

// Returns the colour with its alpha. Translucent fills have to be blended with what lies below
// them before a contrast is worked out, as capsulesReadable() does.
QColor colorOf(const QObject* item, const char* property = "color")
{
    return item->property(property).value<QColor>();
}

// The first text item inside `item` (its label).
QQuickItem* labelOf(QQuickItem* item)
{
    // Goes through the children depth first and takes the first one with both a "text" and a
    // "truncated" property. The second property tells a text element from controls such as
    // buttons, which have a text but do not elide it themselves.
    for (QQuickItem* child : item->childItems()) {
        if (child->property("text").isValid() && child->property("truncated").isValid())
            return child;
        if (QQuickItem* found = labelOf(child))
            return found;
    }
    return nullptr;
}

// The largest-sessions card of the Claude Code rule over a home with session logs, in the order a
// test needs them: the home and its logs before the model, the model before the card.
struct SessionCard
{
    // A member whose only work is in its constructor. It puts the writing of the logs between the
    // home and the model in the member list, where a plain function call could not stand.
    struct Logs
    {
        explicit Logs(const TestSupport::TemporaryHome& home) { writeSessions(home); }
    };

    // Members are built from top to bottom and destroyed from bottom to top. The window goes
    // first, then the model it shows, then the drain, and the home with its files last. Moving a
    // member changes both orders.
    TestSupport::TemporaryHome home;
    PoolDrain drain;
    Logs logs{home};
    AppModel model;
    Window window{&model, QStringLiteral("TopSessionsCard"),
                  QStringLiteral("ruleId: \"%1\"").arg(claudeRule)};
};

} // namespace

// Qt Test calls the private slots on its own, and a slot with the suffix "_data" supplies the rows
// for the test of the same name. Tests share no objects, but language and the Finder and git
// overrides belong to the process and have to be put back.
class TestRuleSectionsViews : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Most expected texts are Chinese, and this also
    // undoes the English set by a row that ran before.
    void init()
    {
        Localization::setLanguage(AppLanguage::chinese);
        failOnRowTableMismatch();
    }
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    // ---- Docker ----

    void deepCleanRows()
    {
        // These locals depend on their order. The window refers to the model, and the model works
        // on files in the home, so reverse destruction has to remove the window first and the home
        // last.
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        AppModel model;
        prepareDocker(model);
        if (QTest::currentTestFailed())
            return;
        Window window(&model, QStringLiteral("DockerSection"));
        QVERIFY(window.root());

        // The hint is docker's own "Reclaimable" text without the percentage: "1GB (25%)" becomes
        // "可回收 1GB", and "300MB" stays as it is. Only the volumes carry the caution badge.
        const QList<std::tuple<QString, bool, QString>> expected{
            {"build-cache", false, "可回收 300MB"},
            {"images", false, "可回收 1GB"},
            {"containers", false, "可回收 2MB"},
            {"volumes", true, ""}, // docker printed "0B": no hint
        };
        for (const auto& [target, caution, hint] : expected) {
            QQuickItem* row = targetRow(window, target);
            QVERIFY2(row, qPrintable(target));
            QCOMPARE(shown(within(row, QStringLiteral("cautionBadge"))), caution);
            QQuickItem* hintText = within(row, QStringLiteral("reclaimHint"));
            QCOMPARE(shown(hintText), !hint.isEmpty());
            // The text is compared for the hidden hint too, so the volumes row has to have an
            // empty text and not just an invisible one.
            QCOMPARE(hintText->property("text").toString(), hint);
            // The button does not depend on the hint: the volumes can be pruned although docker
            // reports nothing to reclaim for them.
            QVERIFY(within(row, QStringLiteral("pruneButton"))->isEnabled());
        }
    }

    void pruneButton_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("command");

        QTest::newRow("build cache at once") << "build-cache" << false << false << "builder prune -f";
        QTest::newRow("images at once") << "images" << false << false << "image prune -af";
        QTest::newRow("containers at once") << "containers" << false << false << "container prune -f";
        QTest::newRow("volumes confirmed") << "volumes" << true << true << "volume prune -af";
        // An empty command means that no docker call may follow.
        QTest::newRow("volumes cancelled") << "volumes" << true << false << "";
    }

    // Three targets are pruned by the click itself, and the volumes only after a dialog. A row
    // therefore either goes straight to the checks of the running prune or passes through the
    // dialog first.
    void pruneButton()
    {
        QFETCH(QString, target);
        QFETCH(bool, asks);
        QFETCH(bool, confirm);
        QFETCH(QString, command);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        AppModel model;
        prepareDocker(model);
        if (QTest::currentTestFailed())
            return;
        Window window(&model, QStringLiteral("DockerSection"));
        // Taken after the preparation, which has already run docker for the usage and the
        // inventory. Only the difference from here on says something about the click.
        const qsizetype runsBefore = docker.runs().size();

        window.click(within(targetRow(window, target), QStringLiteral("pruneButton")));
        if (asks) {
            // While the dialog is asking, the model must not have started anything.
            QVERIFY(!model.pruningTarget());
            QTRY_COMPARE(dialogTitle(window), QStringLiteral("删除所有未被容器挂载的数据卷?"));
            QQuickItem* button = openDialogItem(window, confirm ? QStringLiteral("dialogConfirm")
                                                                : QStringLiteral("dialogCancel"));
            QVERIFY(button);
            if (confirm)
                QCOMPARE(button->property("text").toString(), QStringLiteral("删除未使用数据卷"));
            window.click(button);
            QTRY_COMPARE(dialogTitle(window), QString());
            // The card's flag has to go down with the dialog on both ways out. If it stayed set,
            // the dialog and the property behind it would disagree.
            QVERIFY(
                !window.item(QStringLiteral("dockerActionsCard"))->property("confirmVolumePrune").toBool());
        }
        if (command.isEmpty()) {
            QVERIFY(!model.pruningTarget());
            // Compares the total number of runs, so a cancelled prune may not cause any docker
            // call at all, not even a new reading of the inventory.
            QCOMPARE(docker.runs().size(), runsBefore);
            return;
        }
        // Checked without waiting: the click itself sets the target, and the rows take their
        // spinner and disabled buttons from this state.
        QVERIFY(model.pruningTarget());
        QCOMPARE(rawValue(*model.pruningTarget()), target);
        QTRY_VERIFY_WITH_TIMEOUT(!model.pruningTarget(), 30000);
        QCOMPARE(docker.runsOf(command), 1);
        // A finished prune makes the model read the inventory again. The test waits for that so
        // the reading does not run on into the teardown.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingInventory(), 30000);
    }

    // Holds the images prune halfway to look at the rows during it, then releases it and checks
    // that everything returns to its former state without needless changes in the row models.
    void whilePruning()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        // Declared after the drain and the Docker, so it is destroyed before both. A failed check
        // below then still lets the held prune end.
        Release release{docker};
        AppModel model;
        prepareDocker(model);
        if (QTest::currentTestFailed())
            return;
        Window window(&model, QStringLiteral("DockerSection"));
        auto* presenter = presenterOf<DockerSectionPresenter>(window);
        QVERIFY(presenter);
        ModelWatch watch(presenter);
        docker.set(QStringLiteral("docker-hold"));

        window.click(within(targetRow(window, QStringLiteral("images")), QStringLiteral("pruneButton")));
        QVERIFY(model.pruningTarget());
        // The running target shows a spinner in place of its button. The other three keep their
        // buttons, but disabled, since one prune at a time is allowed.
        for (const QString target : {"build-cache", "images", "containers", "volumes"}) {
            QQuickItem* row = targetRow(window, target);
            const bool running = target == QStringLiteral("images");
            QCOMPARE(shown(within(row, QStringLiteral("pruneSpinner"))), running);
            QCOMPARE(shown(within(row, QStringLiteral("pruneButton"))), !running);
            QVERIFY(!within(row, QStringLiteral("pruneButton"))->isEnabled());
        }
        // A prune also blocks the delete buttons of single items. The list must not be empty, or
        // the loop below would pass without checking anything.
        const QList<QQuickItem*> deletes = window.items(QStringLiteral("itemDeleteButton"));
        QVERIFY(!deletes.isEmpty());
        for (QQuickItem* button : deletes)
            QVERIFY(!button->isEnabled());

        docker.set(QStringLiteral("docker-release"));
        QTRY_VERIFY_WITH_TIMEOUT(!model.pruningTarget(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingInventory(), 30000);
        // The button is enabled again through a binding that follows the model, so this waits
        // instead of checking once.
        QTRY_VERIFY(
            within(targetRow(window, QStringLiteral("volumes")), QStringLiteral("pruneButton"))->isEnabled());
        QVERIFY(!shown(within(targetRow(window, QStringLiteral("images")), QStringLiteral("pruneSpinner"))));
        for (QQuickItem* button : window.items(QStringLiteral("itemDeleteButton")))
            QVERIFY(button->isEnabled());
        // The inventory read again after the prune is the same: no section and no row announces.
        QCOMPARE(presenter->sections()->count(), 3);
        QCOMPARE(watch.take(presenter->sections()), QStringList());
        // Each section row carries its own item model in the "items" role. A change inside a
        // section would show there and not in the sections model, so both levels are checked.
        for (int section = 0; section < 3; ++section)
            QCOMPARE(
                watch.take(
                    presenter->sections()->value(section, QStringLiteral("items")).value<RowListModel*>()),
                QStringList());
    }

    // Follows the sections from their initial state through two toggles to a change of rule and
    // back.
    void inventorySections()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        AppModel model;
        prepareDocker(model);
        if (QTest::currentTestFailed())
            return;
        Window window(&model, QStringLiteral("DockerSection"));

        struct Expected
        {
            QString key;
            QString header;
            bool open;
            int rows;
        };
        // The starting state: sections with items are open and the one without is closed. Here
        // `open` and `rows` are checked separately, because an open section without rows shows no
        // row area either.
        const QList<Expected> start{{"images", "2 个 · 4 GB", true, 2},
                                    {"containers", "0 个 · 零 KB", false, 0},
                                    {"volumes", "1 个 · 1 KB", true, 1}};
        for (const Expected& section : start) {
            QQuickItem* card = window.item(QStringLiteral("inventorySection.") + section.key);
            QVERIFY2(card, qPrintable(section.key));
            QCOMPARE(within(card, QStringLiteral("sectionHeaderText"))->property("text").toString(),
                     section.header);
            QCOMPARE(card->property("expanded").toBool(), section.open);
            QCOMPARE(shown(within(card, QStringLiteral("sectionRows"))), section.open && section.rows > 0);
            int rows = 0;
            // Counts only visible names, since a closed section may keep its items in the tree.
            for (QQuickItem* child : SectionHarness::findItems(card, QStringLiteral("itemName")))
                rows += child->isVisible() ? 1 : 0;
            QCOMPARE(rows, section.rows);
        }
        // Largest first, as the inventory lists them.
        QCOMPARE(window.items(QStringLiteral("itemName")).first()->property("text").toString(),
                 QStringLiteral("redis:7"));

        // The headers toggle their sections; the state stays when the section shows another rule.
        window.click(within(window.item(QStringLiteral("inventorySection.containers")),
                            QStringLiteral("sectionHeader")));
        window.click(
            within(window.item(QStringLiteral("inventorySection.images")), QStringLiteral("sectionHeader")));
        QTRY_VERIFY(!shown(
            within(window.item(QStringLiteral("inventorySection.images")), QStringLiteral("sectionRows"))));
        // An empty section can be opened as well: it counts as expanded although it has no rows to
        // show.
        QVERIFY(window.item(QStringLiteral("inventorySection.containers"))->property("expanded").toBool());
        // The chevron points to 0 degrees when closed and 90 when open. The test waits for the
        // final angle, so a turn that takes time does not disturb it.
        QTRY_COMPARE(within(window.item(QStringLiteral("inventorySection.images")), QStringLiteral("chevron"))
                         ->rotation(),
                     0.0);
        QTRY_COMPARE(
            within(window.item(QStringLiteral("inventorySection.containers")), QStringLiteral("chevron"))
                ->rotation(),
            90.0);
        // Two changes in a row lead away from the rule and back. Images were closed by hand and
        // volumes never touched, so the checks after this tell a kept state from one reset to the
        // defaults, in which images would be open.
        window.root()->setProperty("ruleId", QStringLiteral("tool.docker"));
        window.root()->setProperty("ruleId", orbStack);
        QVERIFY(!window.item(QStringLiteral("inventorySection.images"))->property("expanded").toBool());
        QVERIFY(window.item(QStringLiteral("inventorySection.volumes"))->property("expanded").toBool());
    }

    // The section does not delete an item itself. It emits a signal with the item's id and leaves
    // the rest to whoever listens.
    void deleteButtonNamesTheItem()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        AppModel model;
        prepareDocker(model);
        if (QTest::currentTestFailed())
            return;
        Window window(&model, QStringLiteral("DockerSection"));
        // The signal is declared in QML and has no C++ member to point to, so the spy has to use
        // the string form with the exact signature.
        QSignalSpy requested(window.root(), SIGNAL(deleteRequested(QString)));

        // The id consists of the kind and the name, "volume:data", and serves both as the end of
        // the row's object name and as the signal's argument.
        QQuickItem* volume = window.item(QStringLiteral("inventoryRow.volume:data"));
        QVERIFY(volume);
        window.click(within(volume, QStringLiteral("itemDeleteButton")));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toString(), QStringLiteral("volume:data"));
        // Only naming it: nothing is removed yet.
        QVERIFY(!docker.runs().contains(QStringLiteral("volume rm data")));
        QCOMPARE(model.dockerInventory()->volumes.size(), 1);
    }

    // ---- Largest sessions ----

    void sessionsBeforeTheList()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        AppModel model;
        Window window(&model, QStringLiteral("TopSessionsCard"),
                      QStringLiteral("ruleId: \"%1\"").arg(claudeRule));
        // Started with the window already open, so the checks that follow see the loading state
        // before the result can be delivered.
        model.loadTopSessions(claudeRule);

        QVERIFY(shown(window.item(QStringLiteral("sessionsLoading"))));
        QVERIFY(!shown(window.item(QStringLiteral("sessionSelectionBar"))));
        QVERIFY(window.items(QStringLiteral("sessionRow")).isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions(), 30000);
        QVERIFY(!shown(window.item(QStringLiteral("sessionsLoading"))));
        QVERIFY(shown(window.item(QStringLiteral("sessionSelectionBar"))));
        // Ten rows for eleven logs: the smallest is left out.
        QCOMPARE(window.items(QStringLiteral("sessionRow")).size(), 10);
        QCOMPARE(textOf(window, QStringLiteral("sessionSelectAllButton")), QStringLiteral("全选"));
        QVERIFY(!shown(window.item(QStringLiteral("sessionDeleteSelectedButton"))));
        QCOMPARE(textOf(window, QStringLiteral("sessionSelectionText")),
                 QStringLiteral("已选 0/10 项 · 零 KB"));
        QCOMPARE(textOf(window, QStringLiteral("sessionFileName")), QStringLiteral("s1.jsonl"));
    }

    void sessionTicks()
    {
        SessionCard card;
        AppModel& model = card.model;
        Window& window = card.window;
        loadSessionsAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        const QStringList paths = sessionPaths(model);
        QList<QQuickItem*> rows = window.items(QStringLiteral("sessionRow"));
        QCOMPARE(rows.size(), 10);

        // A row press ticks it (the reveal button does not).
        QList<QString> revealed;
        // Records the path instead of opening a Finder window. The handler refers to a local list,
        // so it has to be taken out again before this test ends, which happens right after the
        // click.
        FinderReveal::setHandlerForTesting([&](const QString& path) { revealed.append(path); });
        window.hover(rows.first());
        window.click(within(rows.first(), QStringLiteral("revealButton")));
        FinderReveal::setHandlerForTesting({});
        QCOMPARE(revealed, QList<QString>{paths.first()});
        QVERIFY(ticks(window).isEmpty());

        auto* presenter = presenterOf<TopSessionsPresenter>(window);
        QVERIFY(presenter);
        // Created after the reveal click and before the first tick, so the changes it reports
        // belong to the ticks alone.
        ModelWatch watch(presenter);
        // The point 40 from the left edge and at half height lies on the body of the row, away
        // from its buttons, whose clicks do something else.
        window.click(rows.first(), QPointF(40, rows.first()->height() / 2));
        QCOMPARE(ticks(window), QStringList{paths.first()});
        // Only the pressed row changes, and only its tick.
        QCOMPARE(watch.take(presenter->rows()), QStringList{"change 0 selected"});
        QVERIFY(rows.first()->property("selected").toBool());
        QVERIFY(shown(window.item(QStringLiteral("sessionDeleteSelectedButton"))));
        QVERIFY(textOf(window, QStringLiteral("sessionSelectionText"))
                    .startsWith(QStringLiteral("已选 1/10 项 · ")));

        window.click(window.item(QStringLiteral("sessionSelectAllButton")));
        // The ticks come sorted by path, the list by size. By size the projects alternate (s1 in
        // alpha, s2 in beta, s3 in alpha), while by path all of alpha comes first, so the two can
        // only be compared after sorting.
        QStringList sorted = paths;
        sorted.sort();
        QCOMPARE(ticks(window), sorted);
        QCOMPARE(textOf(window, QStringLiteral("sessionSelectAllButton")), QStringLiteral("取消全选"));
        window.click(window.item(QStringLiteral("sessionSelectAllButton")));
        QVERIFY(ticks(window).isEmpty());
        QCOMPARE(textOf(window, QStringLiteral("sessionSelectAllButton")), QStringLiteral("全选"));

        // Ticking every row one by one also reads "取消全选".
        rows = window.items(QStringLiteral("sessionRow"));
        for (QQuickItem* row : rows)
            window.click(row, QPointF(40, row->height() / 2));
        QCOMPARE(textOf(window, QStringLiteral("sessionSelectAllButton")), QStringLiteral("取消全选"));

        // Another rule's page starts without ticks.
        window.root()->setProperty("ruleId", codexRule);
        // The model still holds the list of the first rule at this point. The ticks go because of
        // the change of rule, not because a new list arrived.
        QVERIFY(ticks(window).isEmpty());
    }

    void batchRemoval_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    // Ticks two sessions, presses the button of the selection bar and answers its dialog either
    // way.
    void batchRemoval()
    {
        QFETCH(bool, confirm);

        SessionCard card;
        AppModel& model = card.model;
        Window& window = card.window;
        loadSessionsAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        const QStringList paths = sessionPaths(model);
        auto* presenter = presenterOf<TopSessionsPresenter>(window);
        QVERIFY(presenter);
        ModelWatch watch(presenter);
        const QList<QQuickItem*> rows = window.items(QStringLiteral("sessionRow"));
        // The first and the third row are not neighbours, so their removal cannot be reported as
        // one continuous range.
        window.click(rows.at(0), QPointF(40, rows.at(0)->height() / 2));
        window.click(rows.at(2), QPointF(40, rows.at(2)->height() / 2));
        // Read before the removal, while both entries are still at their places in the list. The
        // dialog has to name exactly this sum.
        const qint64 bytes = model.topSessions()->at(0).size + model.topSessions()->at(2).size;

        window.click(window.item(QStringLiteral("sessionDeleteSelectedButton")));
        QTRY_COMPARE(dialogTitle(window),
                     QStringLiteral("删除所选 2 个会话,共 %1?").arg(Formatting::bytes(bytes)));
        window.click(openDialogItem(window, confirm ? QStringLiteral("dialogConfirm")
                                                    : QStringLiteral("dialogCancel")));
        QTRY_COMPARE(dialogTitle(window), QString());

        if (!confirm) {
            QCOMPARE(ticks(window).size(), 2);
            QCOMPARE(sessionPaths(model), paths);
            QVERIFY(QFile::exists(paths.at(0)));
            return;
        }
        // The ticks go at once; the model takes both files off its list and moves them away.
        QVERIFY(ticks(window).isEmpty());
        // Checked without waiting: the entries leave the list when the removal starts, before the
        // files are gone from the disk.
        QVERIFY(!sessionPaths(model).contains(paths.at(0)));
        QVERIFY(!sessionPaths(model).contains(paths.at(2)));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(paths.at(0)) && !QFile::exists(paths.at(2)), 30000);
        // Ten entries minus two would leave eight. Nine shows that the list was loaded again: of
        // the eleven logs nine remain, and s11, which did not fit before, moves up.
        QTRY_VERIFY_WITH_TIMEOUT(
            !model.isLoadingTopSessions() && model.topSessions() && model.topSessions()->size() == 9, 30000);
        QTRY_COMPARE(window.items(QStringLiteral("sessionRow")).size(), 9);
        QCOMPARE(presenter->rows()->count(), 9);
        // The rows have to change one by one. A reset would rebuild every row, although most of
        // them stay.
        QVERIFY(!watch.take(presenter->rows()).contains(QStringLiteral("reset")));
    }

    // Deletes a ticked row with its own button and not through the selection bar, which leaves the
    // tick behind.
    void singleRemovalKeepsTheTick()
    {
        SessionCard card;
        AppModel& model = card.model;
        Window& window = card.window;
        loadSessionsAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        const QString first = sessionPaths(model).first();
        QQuickItem* row = window.items(QStringLiteral("sessionRow")).first();
        window.click(row, QPointF(40, row->height() / 2));

        window.hover(row);
        window.click(within(row, QStringLiteral("deleteButton")));
        QCOMPARE(ticks(window), QStringList{first}); // the delete button does not toggle
        QTRY_COMPARE(dialogTitle(window),
                     QStringLiteral("删除 %1?").arg(displayName(model.topSessions()->first())));
        window.click(openDialogItem(window, QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(dialogTitle(window), QString());

        // Off the list at once, so both counts of the bar drop by one; the tick stays and counts for nothing.
        QVERIFY(!sessionPaths(model).contains(first));
        QCOMPARE(ticks(window), QStringList{first});
        // The ten listed sessions minus the removed one give 9. The remaining tick names a path
        // that is no longer listed, so it adds neither to the count nor to the bytes.
        QCOMPARE(textOf(window, QStringLiteral("sessionSelectionText")),
                 QStringLiteral("已选 0/9 项 · 零 KB"));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(first), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions() && model.topSessions(), 30000);
    }

    // A reload that empties the list while the dialog is open does not swallow the confirmed removal.
    void singleRemovalDuringReload()
    {
        SessionCard card;
        AppModel& model = card.model;
        Window& window = card.window;
        loadSessionsAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        const QString first = sessionPaths(model).first();
        QQuickItem* row = window.items(QStringLiteral("sessionRow")).first();
        window.hover(row);
        window.click(within(row, QStringLiteral("deleteButton")));
        QTRY_VERIFY(!dialogTitle(window).isEmpty());

        // The reload empties the list at once; the confirm button is pressed before the reload can
        // deliver (no event is processed in between).
        QQuickItem* confirm = openDialogItem(window, QStringLiteral("dialogConfirm"));
        // Looked up before the reload, so that nothing stands between emptying the list and
        // confirming.
        QVERIFY(confirm);
        model.loadTopSessions(claudeRule);
        QVERIFY(!model.topSessions());
        // Emits the button's signal directly. A simulated mouse click could process events and let
        // the reload deliver first, and then the list would no longer be empty at the moment that
        // matters.
        QVERIFY(QMetaObject::invokeMethod(confirm, "clicked"));
        // The file goes although the list was empty when the button was pressed, so the dialog has
        // to remember the entry it asked about and not look it up again.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(first), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions() && model.topSessions(), 30000);
    }

    // ---- Worktrees ----

    void worktreeStates()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));

        // Before any discovery: nothing.
        QVERIFY(!shown(window.item(QStringLiteral("worktreeCheckingRow"))));
        QVERIFY(!shown(window.item(QStringLiteral("worktreeEmptyState"))));
        QVERIFY(!shown(window.item(QStringLiteral("worktreeSummary"))));

        model.loadWorktrees(false);
        QVERIFY(shown(window.item(QStringLiteral("worktreeCheckingRow"))));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees(), 30000);
        // Also waits for the sizes, which the chips, the card header and the order of the rows
        // depend on.
        loadWorktreesAndWait(model, 3);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!shown(window.item(QStringLiteral("worktreeCheckingRow"))));

        QStringList chips;
        // A chip's text is its first child.
        for (QQuickItem* chip : window.items(QStringLiteral("summaryChip")))
            chips.append(chip->childItems().first()->property("text").toString());
        // One chip per state: "clean" can go without loss, "dirty" and "orphan" are the two at
        // risk.
        QCOMPARE(chips.size(), 2);
        QVERIFY(chips.at(0).startsWith(QStringLiteral("可安全删除 1 个 · ")));
        QVERIFY(chips.at(1).startsWith(QStringLiteral("有丢失风险 2 个 · ")));

        const QList<QQuickItem*> cards = window.items(QStringLiteral("worktreeRepoCard"));
        // All three worktrees belong to the same repository and share one card.
        QCOMPARE(cards.size(), 1);
        QCOMPARE(within(cards.first(), QStringLiteral("repoName"))->property("text").toString(),
                 QStringLiteral("alpha"));
        QCOMPARE(within(cards.first(), QStringLiteral("repoPath"))->property("text").toString(),
                 QStringLiteral("~/src/alpha"));
        QVERIFY(within(cards.first(), QStringLiteral("repoHeaderText"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("3 个 · ")));

        QCOMPARE(badgeTexts(worktreeRow(window, QStringLiteral("clean"))), QStringList{"可安全删除"});
        QCOMPARE(badgeTexts(worktreeRow(window, QStringLiteral("dirty"))), QStringList{"1 个改动没提交"});
        QCOMPARE(badgeTexts(worktreeRow(window, QStringLiteral("orphan"))), QStringList{"1 个提交只在这里"});
        QQuickItem* orphan = worktreeRow(window, QStringLiteral("orphan"));
        // A detached HEAD has no branch name, so the chip shows a fixed text in its place.
        QCOMPARE(within(orphan, QStringLiteral("branchText"))->property("text").toString(),
                 QStringLiteral("无分支"));
        QCOMPARE(within(worktreeRow(window, QStringLiteral("clean")), QStringLiteral("branchText"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("c"));
        QCOMPARE(within(orphan, QStringLiteral("worktreePath"))->property("text").toString(),
                 QStringLiteral("~/.codex/worktrees/3333/orphan"));
        // The dirty worktree holds the largest file: it comes first in the card.
        QCOMPARE(window.items(QStringLiteral("worktreeName")).first()->property("text").toString(),
                 QStringLiteral("dirty"));
    }

    // A chip takes the width of its text: the branch names, "无分支" and "No branch" show whole where
    // the line has room, also beside two badges; a line without room takes width from the chip first,
    // and gives it back when the room returns.
    void branchChipsShowTheirWholeText_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("detached");
        QTest::newRow("chinese") << AppLanguage::chinese << QString::fromUtf8("无分支");
        QTest::newRow("english") << AppLanguage::english << QStringLiteral("No branch");
    }
    void branchChipsShowTheirWholeText()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, detached);
        // Replaces the Chinese set by init(), and has to happen before the model and the window
        // produce their texts.
        Localization::setLanguage(language);
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        // The detached worktree also has an uncommitted file: two badges beside its chip.
        TestSupport::writeFile(worktrees.path(QStringLiteral("orphan")) + QStringLiteral("/scratch.txt"),
                               "x\n");
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        loadWorktreesAndWait(model, 3);
        if (QTest::currentTestFailed())
            return;

        const QMap<QString, QString> expected{{"clean", "c"}, {"dirty", "d"}, {"orphan", detached}};
        // Used twice, at the first width and after the return to it. A failed check inside leaves
        // only the lambda, so the test asks for the failure after the first call.
        const auto checkWhole = [&] {
            window.settle();
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                QQuickItem* row = worktreeRow(window, it.key());
                QVERIFY2(row, qPrintable(it.key()));
                QQuickItem* chip = within(row, QStringLiteral("branchChip"));
                QQuickItem* label = within(row, QStringLiteral("branchText"));
                QVERIFY(chip && label);
                QCOMPARE(label->property("text").toString(), it.value());
                QVERIFY2(!label->property("truncated").toBool(), qPrintable(it.value()));
                // Half a unit is allowed for rounding in the layout. The width is checked besides
                // "truncated" so that a label that is slightly too narrow is noticed as well.
                QVERIFY2(label->width() >= label->implicitWidth() - 0.5,
                         qPrintable(QStringLiteral("%1: %2 of %3")
                                        .arg(it.value())
                                        .arg(label->width())
                                        .arg(label->implicitWidth())));
                // Label and chip have their own coordinates, so the label's rectangle is mapped
                // into the chip before the edges are compared.
                const QRectF inChip =
                    label->mapRectToItem(chip, QRectF(0, 0, label->width(), label->height()));
                QVERIFY(inChip.right() <= chip->width());
                // The chip follows the name at the line's spacing: the spare width stays at the end.
                QQuickItem* name = within(row, QStringLiteral("worktreeName"));
                // The chip has to begin 6 after the end of the name. If the spare width of the
                // line went to the name, the chip would move away from it.
                QVERIFY(std::abs(chip->x() - (name->x() + name->width() + 6)) < 1);
            }
        };
        checkWhole();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(badgeTexts(worktreeRow(window, QStringLiteral("orphan"))).size(), 2);

        const qreal width = window.root()->width();
        // Too narrow for the name, the chip and two badges together.
        window.root()->setWidth(300);
        window.settle();
        QQuickItem* chip =
            within(worktreeRow(window, QStringLiteral("orphan")), QStringLiteral("branchChip"));
        // "naturalWidth" is the width the chip would take with room enough, so being below it
        // means that the chip has given way.
        QVERIFY(chip->width() < chip->property("naturalWidth").toReal());
        // The chip shrinks to 40 at most, or not at all if it is narrower by nature: a natural
        // width of 70 may go down to 40, one of 30 stays at 30. The half is for rounding.
        QVERIFY(chip->width() >= std::min(40.0, chip->property("naturalWidth").toReal()) - 0.5);

        window.root()->setWidth(width);
        checkWhole();
    }

    // A long worktree name, a long branch and a risk badge in a row of the right-hand panel's width:
    // the name keeps its width while the chip gives way (down to its minimum), then the name and the
    // path elide; nothing of the name line reaches the reveal button, the size text or the delete
    // button, which keep their whole width.
    void longNamesLeaveTheSizeAndDeleteButton_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("branch");
        QTest::newRow("chinese") << AppLanguage::chinese << QString::fromUtf8("1 个改动没提交")
                                 << QString::fromUtf8(
                                        "app-长名字的工作副本-先保住名字的宽度再让分支标签让位-🚀-"
                                        "session-importer-backfilled")
                                 << QString::fromUtf8("codex/工作副本-流式导入会话日志-and-backpressure");
        QTest::newRow("english") << AppLanguage::english << QStringLiteral("1 uncommitted change")
                                 << QStringLiteral(
                                        "refactor-the-session-importer-to-stream-large-logs-in-chunks")
                                 << QStringLiteral("codex/session-importer-streaming-and-backpressure");
    }
    void longNamesLeaveTheSizeAndDeleteButton()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, badge);
        QFETCH(QString, name);
        QFETCH(QString, branch);
        Localization::setLanguage(language);
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        // size() counts UTF-16 units, in which the rocket takes two. Both rows come to 60, so they
        // press on the line with names of the same length.
        QCOMPARE(name.size(), 60);
        const QString folder = home.filePath(QStringLiteral(".codex/worktrees/4444/") + name);
        QVERIFY(
            git(home.filePath(QStringLiteral("src/alpha")), {"worktree", "add", "-q", "-b", branch, folder}));
        // An untracked file gives the worktree its single risk badge, which takes part in the
        // width calculation at the end.
        TestSupport::writeFile(folder + QStringLiteral("/notes.txt"), "draft\n");
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        loadWorktreesAndWait(model, 4);
        if (QTest::currentTestFailed())
            return;
        window.root()->setWidth(540);
        window.settle();

        QQuickItem* row = worktreeRow(window, name);
        QVERIFY(row);
        QCOMPARE(row->width(), 540.0);
        QCOMPARE(badgeTexts(row), QStringList{badge});
        // The parts lie in different nested items. Mapping each into the row gives rectangles that
        // can be compared with one another.
        const auto rect = [row](QQuickItem* item) {
            return item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height()));
        };

        QQuickItem* size = within(row, QStringLiteral("rowSize"));
        QVERIFY(size && shown(size));
        QVERIFY(!size->property("truncated").toBool());
        QVERIFY2(size->width() >= size->implicitWidth() - 0.5,
                 qPrintable(QStringLiteral("%1 of %2").arg(size->width()).arg(size->implicitWidth())));
        // The parts that must not lose any width to the name line.
        QList<QQuickItem*> right{within(row, QStringLiteral("revealButton")), size,
                                 within(row, QStringLiteral("deleteButton"))};
        for (QQuickItem* item : right) {
            QVERIFY(item);
            QVERIFY2(rect(item).right() <= row->width() + 0.5, qPrintable(item->objectName()));
        }

        QList<QQuickItem*> nameLine{
            within(row, QStringLiteral("worktreeName")), within(row, QStringLiteral("branchChip")),
            within(row, QStringLiteral("worktreePath")), within(row, QStringLiteral("worktreeAge"))};
        nameLine.append(SectionHarness::findItems(row, QStringLiteral("worktreeBadge")));
        for (QQuickItem* part : nameLine) {
            QVERIFY(part);
            // Compares each part of the name line with each part on the right. Rectangles that
            // merely touch do not intersect, so parts may stand edge to edge.
            for (QQuickItem* item : right) {
                QVERIFY2(!rect(part).intersects(rect(item)),
                         qPrintable(QStringLiteral("%1 (%2 to %3) overlaps %4 (%5 to %6)")
                                        .arg(part->objectName())
                                        .arg(rect(part).left())
                                        .arg(rect(part).right())
                                        .arg(item->objectName())
                                        .arg(rect(item).left())
                                        .arg(rect(item).right())));
            }
        }

        QQuickItem* nameText = within(row, QStringLiteral("worktreeName"));
        QVERIFY(nameText->property("truncated").toBool());
        QVERIFY(within(row, QStringLiteral("worktreePath"))->property("truncated").toBool());
        // The name gives up width only once the chip is down to its minimum.
        QQuickItem* chip = within(row, QStringLiteral("branchChip"));
        const qreal chipWhole = chip->property("naturalWidth").toReal();
        // A chip that is narrower by nature than the minimum stays at its own width, so the
        // smaller of the two is the lowest value it can reach.
        const qreal chipMinimum = std::min(NameLineLayout::chipMinimumWidth, chipWhole);
        QVERIFY2(std::abs(chip->width() - chipMinimum) < 0.5,
                 qPrintable(QStringLiteral("the name is %1 of %2 while the chip keeps %3 of %4")
                                .arg(nameText->width())
                                .arg(nameText->implicitWidth())
                                .arg(chip->width())
                                .arg(chipWhole)));
        QVERIFY(within(row, QStringLiteral("branchText"))->property("truncated").toBool());
        // The name takes what the badge and the chip leave of its line.
        QQuickItem* line = within(row, QStringLiteral("worktreeNameLine"));
        const qreal badgeWidth =
            SectionHarness::findItems(row, QStringLiteral("worktreeBadge")).first()->width();
        // Two gaps of 6 separate the name, the chip and the badge. A line of 300 with a chip of 40
        // and a badge of 90 would leave 300 - 6 - 40 - 6 - 90 = 158 for the name. This holds for
        // exactly one badge, which was checked above.
        QVERIFY2(
            std::abs(nameText->width() - (line->width() - 6 - chip->width() - 6 - badgeWidth)) < 1,
            qPrintable(
                QStringLiteral("the name is %1 of a %2 line").arg(nameText->width()).arg(line->width())));
    }

    // A repository with a long name: the path gives way first, then the name; neither reaches the
    // card's count and total, which keep their whole width.
    void longRepositoryNameLeavesTheTotal()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        const QString repo = home.filePath(
            QStringLiteral("src/customer-portal-and-billing-service-monorepo-with-shared-tooling"));
        QVERIFY(QDir().mkpath(repo) && git(repo, {"init", "-q", "-b", "main"}));
        TestSupport::writeFile(repo + QStringLiteral("/README"), "hello\n");
        QVERIFY(git(repo, {"add", "."}) && git(repo, {"commit", "-q", "-m", "first"}));
        // One linked worktree is enough to give the repository a card. The test builds its own
        // repository instead of calling create(), because the long name has to be that of the
        // repository folder.
        QVERIFY(git(repo, {"worktree", "add", "-q", "-b", "w",
                           home.filePath(QStringLiteral(".codex/worktrees/5555/portal"))}));
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        loadWorktreesAndWait(model, 1);
        if (QTest::currentTestFailed())
            return;
        window.root()->setWidth(540);
        window.settle();

        QQuickItem* card = window.item(QStringLiteral("worktreeRepoCard"));
        QVERIFY(card);
        const auto rect = [card](QQuickItem* item) {
            return item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height()));
        };
        QQuickItem* total = within(card, QStringLiteral("repoHeaderText"));
        QVERIFY(total);
        // The total has to keep its full width, not merely stay inside the card.
        QVERIFY(total->width() >= total->implicitWidth() - 0.5);
        QVERIFY(rect(total).right() <= card->width());
        for (const QString name : {"repoName", "repoPath"}) {
            QQuickItem* part = within(card, name);
            QVERIFY(part);
            // Name and path may reach the left edge of the total but not cross it.
            QVERIFY2(rect(part).right() <= rect(total).left(),
                     qPrintable(QStringLiteral("%1 ends at %2, the total begins at %3")
                                    .arg(name)
                                    .arg(rect(part).right())
                                    .arg(rect(total).left())));
        }
        // The path gave up its width before the name did.
        QVERIFY(within(card, QStringLiteral("repoName"))->property("truncated").toBool());
        // Together with the elided name this shows the order: the path is down to nothing while
        // the name still has some width. If both shrank together, a part of the path would be
        // left.
        QVERIFY2(within(card, QStringLiteral("repoPath"))->width() < 0.5,
                 qPrintable(QString::number(within(card, QStringLiteral("repoPath"))->width())));
    }

    // The green and orange capsules (summary chips, risk badges, the detached branch chip) keep a
    // contrast ratio of at least 4.5 between their text and their fill, in both schemes.
    void capsulesReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void capsulesReadable()
    {
        QFETCH(bool, dark);
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"), {}, dark);
        loadWorktreesAndWait(model, 3);
        if (QTest::currentTestFailed())
            return;
        window.settle();

        const QColor background = window.window()->color();
        QQuickItem* card = window.item(QStringLiteral("worktreeRepoCard"));
        QVERIFY(card);
        // The card's colour may be translucent, so the colour really seen is the card blended over
        // the window background. The badges on the card are then measured against this result.
        const QColor onCard = composite(colorOf(card), background);
        // What the fill of each capsule lies on.
        QList<std::pair<QQuickItem*, QColor>> capsules;
        for (QQuickItem* chip : window.items(QStringLiteral("summaryChip")))
            capsules.append({chip, background});
        for (QQuickItem* badge : window.items(QStringLiteral("worktreeBadge")))
            capsules.append({badge, onCard});
        capsules.append(
            {within(worktreeRow(window, QStringLiteral("orphan")), QStringLiteral("branchChip")), onCard});
        // Two summary chips, one badge for each of the three worktrees and the detached branch
        // chip. The count keeps the loop from passing over a list that is too short.
        QCOMPARE(capsules.size(), 2 + 3 + 1);

        for (const auto& [capsule, surface] : capsules) {
            QVERIFY(capsule);
            QQuickItem* label = labelOf(capsule);
            QVERIFY(label);
            // The capsule's fill is blended with its surface first, since the text is read against
            // the mixture and not against the raw colour.
            const QColor fill = composite(colorOf(capsule), surface);
            const double ratio = drawnContrast(colorOf(label), fill);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 is %4")
                                                  .arg(label->property("text").toString(),
                                                       colorOf(label).name(), fill.name())
                                                  .arg(ratio)));
        }
    }

    // After a discovery without results the list exists but is empty. That differs from the time
    // before any discovery, when worktreeStates() expects no empty state to be shown.
    void noWorktrees()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        model.loadWorktrees(false);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees() && model.worktrees(), 30000);
        QVERIFY(shown(window.item(QStringLiteral("worktreeEmptyState"))));
        QVERIFY(!shown(window.item(QStringLiteral("worktreeCheckingRow"))));
        QVERIFY(window.items(QStringLiteral("worktreeRepoCard")).isEmpty());
    }

    void worktreeRemoval_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("forced");

        // create() makes a repository without a remote, so both messages about a loss end with
        // this sentence. The message for the safe removal does not have it.
        const QString noRemote = QStringLiteral("\n这个仓库没有配远端,也就没有别处的备份。");
        QTest::newRow("safe")
            << "clean" << true << "删除"
            << "没有没提交的改动,提交也都在分支上。删掉这个工作副本不会丢任何东西——分支本身不会被删。"
            << false;
        QTest::newRow("at risk, forced")
            << "dirty" << true << "强制删除(丢弃未保存工作)"
            << "删掉之后这些东西找不回来:1 个改了还没提交的文件。" + noRemote << true;
        // This row ends at the cancelled dialog, so its last value, `forced`, is not looked at.
        QTest::newRow("cancelled") << "orphan" << false << "强制删除(丢弃未保存工作)"
                                   << "删掉之后这些东西找不回来:1 个只存在于这里的提交(不在任何分支上)。" +
                                          noRemote
                                   << false;
    }

    void worktreeRemoval()
    {
        QFETCH(QString, name);
        QFETCH(bool, confirm);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(bool, forced);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        auto* presenter = presenterOf<WorktreeSectionPresenter>(window);
        QVERIFY(presenter);
        ModelWatch watch(presenter);
        loadWorktreesAndWait(model, 3);
        if (QTest::currentTestFailed())
            return;
        // The card and its row model only came into being with the load, after the watch was
        // created. Refreshing comes before clearing, so what is recorded later concerns the
        // removal alone.
        watch.refresh();
        QCOMPARE(presenter->groups()->count(), 1);
        // Each repository has its own row model, which the presenter hands out by the repository's
        // path.
        RowListModel* cardRows =
            presenter->rows(presenter->groups()->value(0, QStringLiteral("repoPath")).toString());
        QVERIFY(cardRows);
        // The rows are ordered by size, so the position is looked up and not assumed. It is needed
        // below to recognise the removal of exactly this row.
        const int place = cardRows->indexOf(worktrees.path(name));
        QVERIFY(place >= 0);
        watch.clear();

        QQuickItem* row = worktreeRow(window, name);
        QVERIFY(row);
        window.hover(row);
        window.click(within(row, QStringLiteral("deleteButton")));
        QTRY_COMPARE(dialogTitle(window), QStringLiteral("删除 worktree %1?").arg(name));
        QCOMPARE(openDialogItem(window, QStringLiteral("dialogMessage"))->property("text").toString(),
                 message);
        QCOMPARE(openDialogItem(window, QStringLiteral("dialogConfirm"))->property("text").toString(),
                 button);
        window.click(openDialogItem(window, confirm ? QStringLiteral("dialogConfirm")
                                                    : QStringLiteral("dialogCancel")));
        QTRY_COMPARE(dialogTitle(window), QString());

        if (!confirm) {
            // Cancelling may neither mark a worktree as being removed nor call git for it.
            QVERIFY(!model.removingWorktreeID());
            QVERIFY(worktrees.removals().isEmpty());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!model.removingWorktreeID(), 30000);
        // Also catches a confirmation that did nothing: the wait before it would pass at once if
        // no removal had started, but then the log would be empty.
        QCOMPARE(worktrees.removals().size(), 1);
        // Only the worktree at risk is removed with "--force"; for the safe one git's own check
        // for open changes stays in effect.
        QCOMPARE(worktrees.removals().first().contains(QStringLiteral("--force")), forced);
        QVERIFY(worktrees.removals().first().contains(worktrees.path(name)));
        QTRY_VERIFY(!worktreeRow(window, name));
        QCOMPARE(window.items(QStringLiteral("worktreeRow")).size(), 2);
        // The card keeps its other rows: the removed one goes.
        QVERIFY(watch.take(cardRows).contains(QStringLiteral("remove %1-%1").arg(place)));
        // Checks the outer model as well: the card has to stay, not be taken out and put back with
        // two rows.
        QVERIFY(!watch.take(presenter->groups()).contains(QStringLiteral("remove 0-0")));
    }

    // The removal that is confirmed is the one the dialog showed: a snapshot that arrives while the
    // dialog is open and finds the worktree at risk does not turn the plain removal into a forced one.
    void confirmedRemovalIsTheOneShown()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        loadWorktreesAndWait(model, 3);
        if (QTest::currentTestFailed())
            return;

        QQuickItem* row = worktreeRow(window, QStringLiteral("clean"));
        QVERIFY(row);
        window.hover(row);
        window.click(within(row, QStringLiteral("deleteButton")));
        QTRY_COMPARE(openDialogItem(window, QStringLiteral("dialogConfirm"))->property("text").toString(),
                     QStringLiteral("删除"));

        // Written while the dialog is open. It turns the worktree from safe to at risk after the
        // user has read the text for a safe one.
        const QString work = worktrees.path(QStringLiteral("clean")) + QStringLiteral("/unsaved.txt");
        TestSupport::writeFile(work, "work in progress\n");
        model.loadWorktrees(true);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees(), 30000);
        const auto now = std::find_if(
            model.worktrees()->cbegin(), model.worktrees()->cend(),
            [&](const WorktreeInfo& info) { return info.path == worktrees.path(QStringLiteral("clean")); });
        QVERIFY(now != model.worktrees()->cend());
        // Makes sure that the model has noticed the new file. Without this the test could pass on
        // an outdated snapshot and say nothing about the case.
        QVERIFY(now->isRisky());

        window.click(openDialogItem(window, QStringLiteral("dialogConfirm")));
        // Waits for the log entry too, since the removing id is also empty before a removal
        // begins.
        QTRY_VERIFY_WITH_TIMEOUT(!model.removingWorktreeID() && !worktrees.removals().isEmpty(), 30000);
        QVERIFY(!worktrees.removals().first().contains(QStringLiteral("--force")));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingWorktrees(), 30000);
        // Without "--force" git refuses to remove a worktree that holds an untracked file, so the
        // plain removal fails and the new work stays on the disk.
        QVERIFY(QFile::exists(work));
    }

    void whileRemoving()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Worktrees worktrees(home);
        QVERIFY(worktrees.create());
        AppModel model;
        Window window(&model, QStringLiteral("WorktreeSection"));
        loadWorktreesAndWait(model, 3);
        if (QTest::currentTestFailed())
            return;
        // Set after the load. The wrapper holds only removals, so the discovery would not be
        // affected, but the file has to exist before the confirmation starts one.
        worktrees.hold();

        QQuickItem* row = worktreeRow(window, QStringLiteral("clean"));
        window.hover(row);
        window.click(within(row, QStringLiteral("deleteButton")));
        QTRY_VERIFY(openDialogItem(window, QStringLiteral("dialogConfirm")));
        window.click(openDialogItem(window, QStringLiteral("dialogConfirm")));
        // The id of a worktree is its path. It is set by the confirmation itself and stays set
        // while the wrapper holds git.
        QCOMPARE(model.removingWorktreeID(), std::optional<QString>(worktrees.path(QStringLiteral("clean"))));

        // The row being removed swaps its button for a spinner. The others keep a visible but
        // disabled button until the removal has ended.
        for (const QString name : {"clean", "dirty", "orphan"}) {
            QQuickItem* each = worktreeRow(window, name);
            const bool removing = name == QStringLiteral("clean");
            QCOMPARE(shown(within(each, QStringLiteral("removingSpinner"))), removing);
            QCOMPARE(shown(within(each, QStringLiteral("deleteButton"))), !removing);
            if (!removing)
                QVERIFY(!within(each, QStringLiteral("deleteButton"))->isEnabled());
        }

        // Ends the wrapper's waiting loop. Should a check above fail first, the destructor of
        // Worktrees writes the same file.
        TestSupport::writeFile(home.filePath(QStringLiteral("git-release")));
        QTRY_VERIFY_WITH_TIMEOUT(!model.removingWorktreeID(), 30000);
        QTRY_VERIFY(!worktreeRow(window, QStringLiteral("clean")));
        // The buttons of the remaining rows come back, so another removal can follow.
        QVERIFY(within(worktreeRow(window, QStringLiteral("dirty")), QStringLiteral("deleteButton"))
                    ->isEnabled());
    }
};

// Supplies main() with an application object and runs the slots. The test class is declared in a
// source file and not in a header, so the generated meta-object code has to be included below it.
QTEST_MAIN(TestRuleSectionsViews)
#include "tst_rulesections_views.moc"
