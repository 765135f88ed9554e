// The OrbStack start, the Docker inventory, prunes and item removals, simulator devices and Ollama
// models, driven through AppModel with stand-in scripts for docker, open, xcrun and ollama.

#include "AppModelFixture.h"
#include "DockerStandIn.h"
#include "devices/SimulatorDeviceName.h"
#include "docker/DockerItemRemover.h"
#include "model/ScanEntryDisplayName.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace AppModelFixture;

namespace {

// Runs AppModel's actions against scripts in a temporary home and checks the outcome of each. A
// test writes its scripts, hands their paths to the model where needed, starts one action and lets
// the event loop run until a flag clears or a summary appears. It then compares the summary, the
// commands the scripts logged and the rules that were rescanned. Files in the home steer the
// docker script, making it fail, hold or go on, and a recording clock replaces the long waits of
// the OrbStack start.
const QString orbStack = QStringLiteral("tool.orbstack");
const QString dockerDesktop = QStringLiteral("tool.docker");
const QString simulators = QStringLiteral("xcode.simulator-devices");
const QString ollama = QStringLiteral("tool.ollama");

// One JSON object per line, whereas the verbose report below is a single object holding lists.
const QByteArray usageReport =
    "{\"Type\":\"Images\",\"TotalCount\":\"2\",\"Size\":\"4kB\",\"Reclaimable\":\"1kB (25%)\"}\n"
    "{\"Type\":\"Volumes\",\"TotalCount\":\"1\",\"Size\":\"2kB\",\"Reclaimable\":\"0B\"}\n";

// Gives the report with redis or, as it looks after the removal, with nginx alone. The volume is
// the same in both.
QByteArray inventoryReport(bool withRedis)
{
    QByteArray images =
        R"j({"Repository":"nginx","Tag":"1.25","ID":"sha256:1111222233334444aaaa","Containers":"1","Size":"2MB"})j";
    if (withRedis)
        images +=
            R"j(,{"Repository":"redis","Tag":"7","ID":"sha256:aaaabbbbccccddddeeee","Containers":"0","Size":"4GB"})j";
    return "{\"Images\":[" + images +
           "],\"Containers\":[],\"Volumes\":[{\"Name\":\"data\",\"Size\":\"1kB\"}]}\n";
}

// The docker stand-in: answers both usage reports, removes redis from the verbose report on "rmi",
// prunes with a fixed freed amount, fails while ~/docker-fail (every run) or ~/docker-rmi-fail exists,
// and holds a prune until ~/docker-release exists while ~/docker-hold exists.
class Docker : public DockerStandIn
{
public:
    explicit Docker(const TestSupport::TemporaryHome& home) : DockerStandIn(home)
    {
        // The 0 in rewrites is the position of the verbose report in this list. After a successful
        // rmi that answer is replaced by the report without redis, so the verbose entry has to
        // stay first.
        install({{.pattern = "'system df -v'|'system df -v '*", .output = inventoryReport(true)},
                 {.pattern = "'system df --format'|'system df --format '*", .output = usageReport},
                 {.pattern = "rmi|'rmi '*",
                  .failFlag = QStringLiteral("docker-rmi-fail"),
                  .rewrites = 0,
                  .rewrite = inventoryReport(false)},
                 {.pattern = "*prune*",
                  .output = "Deleted: x\nTotal reclaimed space: 1.2GB\n",
                  .holdFlag = QStringLiteral("docker-hold"),
                  .releaseFlag = QStringLiteral("docker-release")}},
                QStringLiteral("docker-fail"));
    }
};

// Lets a held docker prune end when it goes out of scope, so the pool can drain.
struct Release
{
    // Only a reference, so the Docker object must be declared before this one and outlive it.
    const Docker& docker;
    // A destructor also runs when a failed check leaves the test early, which would otherwise
    // leave the script waiting for the file.
    ~Release() { docker.set(QStringLiteral("docker-release")); }
};

// A clock that records the waits of the OrbStack start instead of waiting.
struct RecordingClock
{
    // Guards sleeps alone. settles is written and read without a lock, so the after hook has to
    // run in the thread that reads the list.
    QMutex mutex;
    QList<qint64> sleeps;
    QList<qint64> settles;

    // Returns a copy made under the lock, so the caller can compare it while the work may still be
    // adding waits.
    QList<qint64> sleepsSoFar()
    {
        QMutexLocker lock(&mutex);
        return sleeps;
    }
};

// Starts from the standard tools and replaces the launcher and both ways of waiting. The lambdas
// share ownership of the clock, so it stays valid for as long as any copy of the tools exists.
ActionTools toolsWith(const std::shared_ptr<RecordingClock>& clock, const QString& launcher)
{
    ActionTools tools = ActionTools::standard();
    tools.launcher = launcher;
    // Records the duration and returns at once, so 40 waits of 1000 ms cost the test no real time.
    tools.sleep = [clock](std::chrono::milliseconds duration) {
        QMutexLocker lock(&clock->mutex);
        clock->sleeps.append(duration.count());
    };
    // Still goes through the event loop with 0 ms, so the follow-up runs after the caller has
    // returned, as it would after a real delay, and is dropped if the context object is destroyed
    // first.
    tools.after = [clock](std::chrono::milliseconds duration, QObject* context, std::function<void()> then) {
        clock->settles.append(duration.count());
        QTimer::singleShot(0, context, std::move(then));
    };
    return tools;
}

// False both when no inventory is stored and when the image is not listed; tests that need the
// difference ask dockerInventory() itself.
bool inventoryHas(const AppModel& model, const QString& name)
{
    if (!model.dockerInventory())
        return false;
    const QList<DockerItem>& images = model.dockerInventory()->images;
    return std::any_of(images.cbegin(), images.cend(),
                       [&](const DockerItem& item) { return item.name == name; });
}

// The same image as in the report: "4GB" becomes 4,000,000,000 bytes, and the ref is the first 12
// digits after "sha256:".
DockerItem redisImage()
{
    DockerItem item;
    item.kind = DockerItem::Kind::image;
    item.name = QStringLiteral("redis:7");
    item.size = 4'000'000'000;
    item.ref = QStringLiteral("aaaabbbbcccc");
    return item;
}

// A missing file reads as empty text, which lets a polling comparison wait until a script has
// written its log.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The QTRY macros used throughout keep the event loop running while they wait, so the results of
// background work can reach the model.
class TestAppModelActionsDocker : public QObject
{
    Q_OBJECT

private slots:
    // A job whose core work breaks off (here the wait between two socket tests throws) still ends:
    // its flag clears and the follow-up runs, so the button never stays spinning.
    void orbStackStartEndsWhenItsWorkThrows()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        const QString launcher = home.filePath(QStringLiteral("bin/open"));
        TestSupport::writeScript(launcher, "exit 0\n");

        AppModel model;
        auto clock = std::make_shared<RecordingClock>();
        ActionTools tools = toolsWith(clock, launcher);
        // Replaces the recording wait. This home has no docker socket, so the start does reach
        // this call.
        tools.sleep = [](std::chrono::milliseconds) { throw std::runtime_error("interrupted"); };
        model.setActionToolsForTesting(tools);

        model.startOrbStack();
        QVERIFY(model.isStartingOrbStack());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isStartingOrbStack(), 10000);
        // The 2000 ms settling time is still requested after the exception, which shows that the
        // follow-up was not skipped.
        QCOMPARE(clock->settles, QList<qint64>{2000});
        QTRY_VERIFY(!model.isRefiningOrbStack() && !model.isLoadingInventory());
    }

    // With the socket there, no wait is needed; without it, the start gives up after 40 waits of
    // one second.
    void orbStackStart_data()
    {
        QTest::addColumn<bool>("socketThere");
        QTest::addColumn<QList<qint64>>("sleeps");

        QTest::newRow("socket already there") << true << QList<qint64>{};
        // The parentheses matter: they make 40 elements of value 1000, while braces would make a
        // list of the two numbers 40 and 1000.
        QTest::newRow("socket never appears") << false << QList<qint64>(40, 1000);
    }

    // Scans OrbStack's rule while docker is out of reach, then starts OrbStack and checks the
    // waits, the single launch and what the follow-up loads.
    void orbStackStart()
    {
        QFETCH(bool, socketThere);
        QFETCH(QList<qint64>, sleeps);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        // Gives the OrbStack rule a file to find, so there is a result that can later be broken
        // down.
        makeFile(home, QStringLiteral("Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/data.img.raw"),
                 16384);
        const QString launcher = home.filePath(QStringLiteral("bin/open"));
        // Appends one line per launch, so a second launch would show up in the log.
        TestSupport::writeScript(launcher, "echo \"$*\" >> '" +
                                               home.filePath(QStringLiteral("open.log")).toUtf8() + "'\n");

        AppModel model;
        auto clock = std::make_shared<RecordingClock>();
        model.setActionToolsForTesting(toolsWith(clock, launcher));
        // The disk rows of OrbStack, scanned while docker cannot be reached: no breakdown yet.
        rescanAndWait(model, {orbStack});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!isBrokenDown(resultOf(model, orbStack)));
        QVERIFY(docker.runs().isEmpty());
        // Created only after the first scan, which had to find docker unreachable.
        if (socketThere)
            docker.createSocket();

        QSignalSpy refining(&model, &AppModel::isRefiningOrbStackChanged);
        model.startOrbStack();
        // The flag is set before startOrbStack returns; the second press is refused on its
        // account.
        QVERIFY(model.isStartingOrbStack());
        model.startOrbStack(); // a second press while starting does nothing
        QTRY_VERIFY_WITH_TIMEOUT(!model.isStartingOrbStack(), 20000);

        QCOMPARE(clock->sleepsSoFar(), sleeps);
        QCOMPARE(clock->settles, QList<qint64>{2000});
        // Polled, because the launcher is a separate process. The exact text also proves that only
        // one launch took place.
        QTRY_COMPARE(readAll(home.filePath(QStringLiteral("open.log"))), QStringLiteral("-a OrbStack\n"));
        QVERIFY(!model.lastSummary());
        // The forced refinement and the forced inventory load follow in both cases.
        QVERIFY(refining.count() >= 1);
        QTRY_VERIFY(!model.isRefiningOrbStack() && !model.isLoadingInventory());
        if (socketThere) {
            QVERIFY(isBrokenDown(resultOf(model, orbStack)));
            QVERIFY(inventoryHas(model, QStringLiteral("redis:7")));
            // A single verbose run means that the follow-up loaded the inventory once.
            QCOMPARE(docker.runsStartingWith(QStringLiteral("system df -v")), 1);
        } else {
            // Without a socket the follow-up still ends, but docker is never run and no inventory
            // is stored.
            QVERIFY(!isBrokenDown(resultOf(model, orbStack)));
            QVERIFY(!model.dockerInventory());
            QVERIFY(docker.runs().isEmpty());
        }
    }

    // With false, loadDockerInventory fetches only when no fetch is running and no inventory is
    // stored; three calls therefore lead to one docker run.
    void inventoryIsFetchedOnce()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        docker.createSocket();
        AppModel model;
        QList<bool> animated;
        connect(&model, &AppModel::dockerInventoryChanged, this, [&] { animated.append(model.animated()); });

        model.loadDockerInventory(false);
        QVERIFY(model.isLoadingInventory());
        model.loadDockerInventory(false); // a fetch is running
        QTRY_VERIFY(!model.isLoadingInventory());
        QVERIFY(inventoryHas(model, QStringLiteral("redis:7")));
        model.loadDockerInventory(false); // the inventory is present
        QVERIFY(!model.isLoadingInventory());
        QCOMPARE(docker.runsStartingWith(QStringLiteral("system df -v")), 1);
        // A single change, and it carries the animation marker.
        QCOMPARE(animated, QList<bool>{true});
    }

    // A forced load that fails must not leave the old inventory standing as if it were current.
    void failedFetchClearsTheInventory()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        docker.createSocket();
        AppModel model;
        model.loadDockerInventory(false);
        QTRY_VERIFY(!model.isLoadingInventory());
        QVERIFY(model.dockerInventory());

        // Set only after the first load has succeeded, so there is an inventory to lose.
        docker.set(QStringLiteral("docker-fail"));
        // True fetches again although an inventory is already stored.
        model.loadDockerInventory(true);
        QVERIFY(model.isLoadingInventory());
        QTRY_VERIFY(!model.isLoadingInventory());
        QVERIFY(!model.dockerInventory());
    }

    // The command column is the complete argument line that the docker script is expected to log.
    void pruneOutcome_data()
    {
        QTest::addColumn<DockerPruneTarget>("target");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("command");

        QTest::newRow("build cache") << DockerPruneTarget::buildCache << false << "builder prune -f";
        QTest::newRow("volumes") << DockerPruneTarget::volumes << false << "volume prune -af";
        QTest::newRow("failing images") << DockerPruneTarget::images << true << "image prune -af";
    }

    // Runs one prune to its end and checks the summary, the new inventory and the rescan that
    // follow it.
    void pruneOutcome()
    {
        QFETCH(DockerPruneTarget, target);
        QFETCH(bool, fails);
        QFETCH(QString, command);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        docker.createSocket();
        makeFile(home, QStringLiteral("Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/data.img.raw"),
                 16384);
        // This flag fails every docker run, so the fetch after the prune fails too and the
        // inventory ends up absent.
        if (fails)
            docker.set(QStringLiteral("docker-fail"));
        AppModel model;

        model.prune(target);
        // The target is stored before prune() returns and cleared when the command has ended.
        QCOMPARE(model.pruningTarget(), std::optional<DockerPruneTarget>(target));
        QTRY_VERIFY(!model.pruningTarget());
        // The freed amount is the text "1.2GB" from the script's "Total reclaimed space" line, not
        // a number that was formatted again.
        QCOMPARE(model.lastSummary(),
                 std::optional<ActionSummary>(fails ? ActionSummary::dockerPruneFailed(target)
                                                    : ActionSummary::dockerPruned(target, "1.2GB")));
        // The inventory is fetched again (stored absent when docker fails) and OrbStack's rule rescanned.
        QTRY_COMPARE(docker.runsStartingWith(QStringLiteral("system df -v")), 1);
        QTRY_VERIFY(!model.isLoadingInventory());
        QCOMPARE(model.dockerInventory().has_value(), !fails);
        QTRY_VERIFY(model.result(orbStack));
        // The prune is the first docker command of all; the usage reports come after it.
        QCOMPARE(docker.runs().first(), command);
    }

    // Checks that requests made at the wrong time are dropped, first during a scan and then during
    // a prune that is held open.
    void pruneGuards()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        docker.createSocket();
        // Declared after the drain, so it is destroyed before it and a held prune can end in time.
        Release release{docker};
        AppModel model;

        // A running scan refuses a prune.
        model.scan();
        QVERIFY(model.isBusy());
        model.prune(DockerPruneTarget::images);
        QVERIFY(!model.pruningTarget());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        // The scan runs docker as well, so later counts are measured from here.
        const qsizetype runsAfterScan = docker.runs().size();
        QCOMPARE(docker.runsStartingWith(QStringLiteral("image prune")), 0);

        // A running prune refuses a second prune and every item removal.
        docker.set(QStringLiteral("docker-hold"));
        // The script holds this prune until the release file exists, so the two requests below are
        // sure to meet a running prune.
        model.prune(DockerPruneTarget::buildCache);
        model.prune(DockerPruneTarget::volumes);
        QCOMPARE(model.pruningTarget(), std::optional<DockerPruneTarget>(DockerPruneTarget::buildCache));
        model.deleteDockerItem(redisImage());
        // Exactly one more run than after the scan: the build cache prune.
        QTRY_COMPARE(docker.runs().size(), runsAfterScan + 1);
        docker.set(QStringLiteral("docker-release"));
        QTRY_VERIFY(!model.pruningTarget());
        QCOMPARE(model.lastSummary(), std::optional<ActionSummary>(ActionSummary::dockerPruned(
                                          DockerPruneTarget::buildCache, "1.2GB")));
        QTRY_VERIFY(!model.isLoadingInventory());
        // Counted again after the release, when a queued request would have had its turn: refused
        // requests are dropped, not kept for later.
        QCOMPARE(docker.runsStartingWith(QStringLiteral("builder prune")), 1);
        QCOMPARE(docker.runsStartingWith(QStringLiteral("volume prune")), 0);
        QCOMPARE(docker.runsStartingWith(QStringLiteral("rmi")), 0);
    }

    void itemRemoval_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("removed") << false;
        QTest::newRow("refused") << true;
    }

    // Removes redis from a loaded inventory and records each inventory change on the way, once
    // with success and once with docker refusing.
    void itemRemoval()
    {
        QFETCH(bool, fails);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        Docker docker(home);
        docker.createSocket();
        if (fails)
            docker.set(QStringLiteral("docker-rmi-fail"));
        AppModel model;
        model.loadDockerInventory(false);
        QTRY_VERIFY(!model.isLoadingInventory());
        QVERIFY(inventoryHas(model, QStringLiteral("redis:7")));
        // The image list is not in the order of the report: nginx comes first there, but redis,
        // the larger one, is first here.
        const DockerItem redis = model.dockerInventory()->images.first();
        QCOMPARE(redis.name, QStringLiteral("redis:7"));

        // What each inventory change shows: redis still listed, in the spring, while a fetch runs.
        struct Change
        {
            bool hasRedis, animated, fetching;
            // QCOMPARE on the lists below needs the elements to be comparable.
            bool operator==(const Change&) const = default;
        };
        QList<Change> changes;
        // Connected after the first load, so only changes caused by the removal are recorded.
        connect(&model, &AppModel::dockerInventoryChanged, this, [&] {
            changes.append({inventoryHas(model, QStringLiteral("redis:7")), model.animated(),
                            model.isLoadingInventory()});
        });

        model.deleteDockerItem(redis);
        // Removing an item does not count as a prune.
        QVERIFY(!model.pruningTarget());
        QTRY_VERIFY(model.lastSummary());
        QCOMPARE(*model.lastSummary(),
                 fails ? ActionSummary::dockerItemDeleteFailed(QStringLiteral("redis:7"))
                       : ActionSummary::dockerItemDeleted(QStringLiteral("redis:7"), redis.size));
        QTRY_VERIFY(!model.isLoadingInventory());
        QTRY_VERIFY(model.result(orbStack) && model.result(dockerDesktop));
        QCOMPARE(docker.runsStartingWith(QStringLiteral("rmi aaaabbbbcccc")), 1);
        // The load at the start and one fetch after the removal, whether or not docker agreed.
        QCOMPARE(docker.runsStartingWith(QStringLiteral("system df -v")), 2);
        // On refusal only the new fetch changes the inventory, and it still lists redis. On
        // success the row disappears at once, before any fetch runs, and the fetch then confirms
        // it.
        if (fails)
            QCOMPARE(changes, (QList<Change>{{true, true, true}}));
        else
            QCOMPARE(changes, (QList<Change>{{false, true, false}, {false, true, true}}));
    }

    // Paths from which no device id or model name can be taken. The second one has 7 digits in its
    // first group where an id has 8.
    void rowsWithoutIdentifierDoNothing_data()
    {
        QTest::addColumn<bool>("simulator");
        QTest::addColumn<QString>("relative");

        QTest::newRow("simulator folder that is no device id")
            << true << "Library/Developer/CoreSimulator/Devices/not-a-device";
        QTest::newRow("simulator id one digit short")
            << true << "Library/Developer/CoreSimulator/Devices/1234567-ABCD-ABCD-ABCD-1234567890AB";
        QTest::newRow("ollama blob") << false << ".ollama/models/blobs/sha256-0123";
        QTest::newRow("ollama models folder") << false << ".ollama/models";
    }

    // Hands such an entry to the matching delete call and checks that no tool runs, no summary is
    // set and nothing is rescanned.
    void rowsWithoutIdentifierDoNothing()
    {
        QFETCH(bool, simulator);
        QFETCH(QString, relative);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        const QString tool = home.filePath(QStringLiteral("bin/tool"));
        // The log file exists only if the tool was started, so its absence is the proof.
        TestSupport::writeScript(tool,
                                 "echo ran > '" + home.filePath(QStringLiteral("tool.log")).toUtf8() + "'\n");
        AppModel model;
        ActionTools tools = ActionTools::standard();
        tools.simulatorTool = tool;
        tools.ollamaCandidates = {tool};
        model.setActionToolsForTesting(tools);
        QSignalSpy summaries(&model, &AppModel::lastSummaryChanged);
        QSignalSpy results(&model, &AppModel::resultsChanged);

        const ScanEntry entry{home.filePath(relative), 4096, std::nullopt};
        if (simulator)
            model.deleteSimulator(entry);
        else
            model.deleteOllamaModel(entry);
        // Something that must not happen cannot be polled for. The pool is emptied and pending
        // events are delivered first, so a late effect would be seen by the checks below.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(summaries.count(), 0);
        QCOMPARE(results.count(), 0);
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("tool.log"))));
    }

    // Each action is tried with exit status 0 and 1. The command is the same in both cases; only
    // the summary differs.
    void deviceAndModelRemoval_data()
    {
        QTest::addColumn<bool>("simulator");
        QTest::addColumn<int>("status");
        QTest::addColumn<ActionSummary>("summary");
        QTest::addColumn<QString>("arguments");

        const QString udid = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        QTest::newRow("simulator removed")
            << true << 0 << ActionSummary::simulatorDeleted("iPhone 15", 8192) << "simctl delete " + udid;
        QTest::newRow("simulator refused")
            << true << 1 << ActionSummary::simulatorDeleteFailed("iPhone 15") << "simctl delete " + udid;
        // The name is put together from the end of the manifest path: "llama3/8b" becomes
        // "llama3:8b".
        QTest::newRow("model removed")
            << false << 0 << ActionSummary::ollamaModelDeleted("llama3:8b", 8192) << "rm llama3:8b";
        QTest::newRow("model refused")
            << false << 1 << ActionSummary::ollamaModelDeleteFailed("llama3:8b") << "rm llama3:8b";
    }

    // One script plays both tools; it logs its arguments and exits with the row's status.
    void deviceAndModelRemoval()
    {
        QFETCH(bool, simulator);
        QFETCH(int, status);
        QFETCH(ActionSummary, summary);
        QFETCH(QString, arguments);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        const QString tool = home.filePath(QStringLiteral("bin/tool"));
        TestSupport::writeScript(tool, "echo \"$*\" > '" +
                                           home.filePath(QStringLiteral("tool.log")).toUtf8() + "'\nexit " +
                                           QByteArray::number(status) + "\n");
        // The folder name is the device id that simctl is given, while the name in the summary
        // comes from the plist below.
        const QString device = home.filePath(
            QStringLiteral("Library/Developer/CoreSimulator/Devices/0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
        TestSupport::writeFile(device + QStringLiteral("/device.plist"),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>name</key><string>iPhone 15</string></dict></plist>\n");
        const QString manifest =
            home.filePath(QStringLiteral(".ollama/models/manifests/registry.ollama.ai/library/llama3/8b"));
        TestSupport::writeFile(manifest, "{}");

        AppModel model;
        ActionTools tools = ActionTools::standard();
        tools.simulatorTool = tool;
        tools.ollamaCandidates = {tool};
        model.setActionToolsForTesting(tools);
        // The size is set by hand to 8192, and the success summaries report exactly this amount as
        // freed.
        ScanEntry entry{simulator ? device : manifest, 8192, std::nullopt};
        if (simulator)
            entry.deviceName = SimulatorDeviceName::read(device); // as the scan keeps it
        if (simulator)
            model.deleteSimulator(entry);
        else
            model.deleteOllamaModel(entry);
        QTRY_VERIFY(model.lastSummary());
        QCOMPARE(*model.lastSummary(), summary);
        // Compared as a whole, so an extra or missing argument fails the row.
        QCOMPARE(readAll(home.filePath(QStringLiteral("tool.log"))), arguments + QLatin1Char('\n'));
        // The row's rule is rescanned.
        QTRY_VERIFY(model.result(simulator ? simulators : ollama));
        // Nothing was scanned before, so one result means that only the rule of this row was
        // rescanned.
        QCOMPARE(model.results().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppModelActionsDocker)
#include "tst_appmodelactions_docker.moc"
