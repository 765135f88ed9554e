// AppModel's full scan, OrbStack refinement and clean, driven with the real core over fixture homes
// (docker played by a stand-in script behind an OrbStack socket file).

#include "AppModelFixture.h"

#include "TestSupport.h"
#include "model/AppModel.h"
#include "text/Localization.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AppModelFixture;

namespace {

const QString orbStack = QStringLiteral("tool.orbstack");
const QString npm = QStringLiteral("pm.npm");
const QString pip = QStringLiteral("pm.pip");

// A scanned OrbStack disk (raw) and a docker that breaks it down by usage.
void makeOrbStackFixture(const TestSupport::TemporaryHome& home)
{
    // The disk file is 131072 bytes while docker reports 1.5GB, so raw entries and a breakdown
    // differ clearly in their totals.
    makeFile(home, QStringLiteral(".orbstack/data/disk.img"), 16 * 8192);
    installDocker(home, imagesReport("1.5GB"));
}

// Scans and refines the OrbStack result once, so the breakdown is shown.
void scanAndBreakDown(AppModel& model)
{
    // A scan by itself gives raw disk entries, and the breakdown appears only after the
    // refinement. The checks in between prove that starting point. As they return from this helper
    // alone, callers must look at currentTestFailed() before going on.
    scanAndWait(model);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!isBrokenDown(resultOf(model, orbStack)));
    QVERIFY(!resultOf(model, orbStack).entries.isEmpty());
    model.refineOrbStackIfNeeded(false);
    // The flag is set within the call, so the wait below cannot succeed before the refinement has
    // begun.
    QVERIFY(model.isRefiningOrbStack());
    QTRY_VERIFY_WITH_TIMEOUT(!model.isRefiningOrbStack(), 30000);
    QVERIFY(isBrokenDown(resultOf(model, orbStack)));
}

// A home with OrbStack's disk and a stand-in docker, and a model over it, made in the
// order the tests need: the home and its files before the model.
struct OrbStackHome
{
    // Exists for its constructor: as a member it runs the fixture function between the
    // construction of home and that of model. Members are built in the order they are declared, so
    // moving files above home would use a home that does not exist yet.
    struct Files
    {
        explicit Files(const TestSupport::TemporaryHome& home) { makeOrbStackFixture(home); }
    };

    TestSupport::TemporaryHome home;
    PoolDrain drain;
    Files files{home};
    AppModel model;
};

} // namespace

// Drives the long operations from start to end: a scan, the refinement of the OrbStack result, and
// a clean followed by its rescans. They finish through the event loop, so the tests start one,
// check at once what has to be set synchronously, and then wait with QTRY macros. The OrbStack
// tests start from a breakdown already shown and vary what the next rescan finds.
class TestAppModelPipeline : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and data row, so each begins in the same language.
    void init() { Localization::setLanguage(AppLanguage::chinese); }
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    // Follows a whole scan through its progress signal, then starts another over the existing
    // results.
    void fullScanCountsRulesAndDiscovery()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral(".npm/_cacache/a"), 8192);
        AppModel model;

        // A snapshot of the model at the moment the count changes. Reading these values after the
        // scan could not show in which order they were reached.
        struct Step
        {
            qint64 count;
            bool discovering;
            bool worktreesKnown;
            qsizetype results;
        };
        QList<Step> steps;
        connect(&model, &AppModel::scannedRuleCountChanged, this, [&] {
            steps.append({model.scannedRuleCount(), model.isLoadingWorktrees(), model.worktrees().has_value(),
                          model.results().size()});
        });
        QSignalSpy disk(&model, &AppModel::diskSpaceChanged);

        model.scan();
        // The busy flag, the reset progress and the disk space are all in place when scan()
        // returns, before any result has arrived.
        QVERIFY(model.isBusy());
        QCOMPARE(model.scanProgressText(), QStringLiteral("0/38"));
        QCOMPARE(disk.count(), 1);
        QVERIFY(model.diskSpace());

        // A second scan while busy reads nothing and resets nothing.
        model.scan();
        QCOMPARE(disk.count(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        QCOMPARE(model.scanProgressText(), QStringLiteral("38/38"));
        QCOMPARE(steps.size(), 38);
        // The counter goes 1, 2, 3 and so on up to 38, without skipping or repeating a value.
        for (qsizetype index = 0; index < steps.size(); ++index)
            QCOMPARE(steps.at(index).count, qint64(index + 1));
        // 38 is reached only after every rule and discovery have ended.
        const Step& last = steps.last();
        QVERIFY(!last.discovering);
        QVERIFY(last.worktreesKnown);
        QCOMPARE(last.results, 38);

        // One result per rule, the worktree rule's built from discovery.
        QSet<QString> ids;
        for (const RuleScanResult& result : model.results())
            ids.insert(result.id());
        QCOMPARE(ids.size(), 38);
        QVERIFY(ids.contains(QStringLiteral("tool.codex-worktrees")));
        // The optional holds a value now, and the list in it is empty because this home has no
        // worktrees.
        QVERIFY(model.worktrees()->isEmpty());
        QVERIFY(resultOf(model, npm).totalSize() > 0);
        // npm is the only rule with files in this home, so its size is also the total.
        QCOMPARE(model.totalBytes(), resultOf(model, npm).totalSize());

        // A new scan keeps the old results until each is replaced.
        model.scan();
        QCOMPARE(model.results().size(), 38);
        QCOMPARE(model.scanProgressText(), QStringLiteral("0/38"));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        QCOMPARE(model.results().size(), 38);
    }

    // Starting a clean during a scan must do nothing, as the scan is still replacing the results
    // that the clean would work from.
    void busyBlocksClean()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral(".npm/_cacache/a"), 8192);
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;
        // The selection is made before the scan starts. With nothing selected the clean would do
        // nothing anyway, and the test would not show that being busy is what stops it.
        model.toggleRuleById(npm);
        model.scan();
        QVERIFY(model.isBusy());
        model.clean(CleanMethod::trash);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        QVERIFY(!model.lastSummary());
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral(".npm/_cacache"))));
    }

    // A rescan brings raw disk entries, which would replace the breakdown for a moment. They are
    // held back as pending until the refinement has turned them into a new breakdown.
    void freshRawResultIsRefinedBeforeShown()
    {
        OrbStackHome fixture;
        TestSupport::TemporaryHome& home = fixture.home;
        AppModel& model = fixture.model;
        scanAndBreakDown(model);
        if (QTest::currentTestFailed())
            return;
        const RuleScanResult breakdown = resultOf(model, orbStack);

        // While the fresh disk entries wait, the old breakdown stays shown.
        installDocker(home, imagesReport("2GB"));
        QList<bool> shownWhilePending;
        connect(&model, &AppModel::pendingOrbStackDiskEntriesChanged, this, [&] {
            // The signal is also sent when the pending entries are cleared, and this condition
            // skips that case. One true in the list therefore means that they were set once, with
            // the old breakdown still on show.
            if (model.pendingOrbStackDiskEntries())
                shownWhilePending.append(resultOf(model, orbStack) == breakdown);
        });
        QSignalSpy refining(&model, &AppModel::isRefiningOrbStackChanged);
        model.rescanRules({orbStack});
        // Two changes mean that the refinement has started and ended. Waiting for the flag to be
        // false could succeed at once, before the refinement begins.
        QTRY_VERIFY_WITH_TIMEOUT(refining.count() == 2, 60000);
        QCOMPARE(shownWhilePending, QList<bool>{true});
        QVERIFY(!model.pendingOrbStackDiskEntries());
        const RuleScanResult refined = resultOf(model, orbStack);
        QVERIFY(isBrokenDown(refined));
        // Docker's units are decimal, so 2GB is 2,000,000,000 bytes and not 2 × 1024³.
        QCOMPARE(refined.totalSize(), qint64(2'000'000'000));
    }

    // When the refinement fails, the raw entries it was given are shown instead of the old
    // breakdown, which no longer matches the fresh scan.
    void failedRefinementShowsRawEntries()
    {
        OrbStackHome fixture;
        TestSupport::TemporaryHome& home = fixture.home;
        AppModel& model = fixture.model;
        scanAndBreakDown(model);
        if (QTest::currentTestFailed())
            return;

        TestSupport::writeFile(home.filePath(QStringLiteral(".orbstack/fail")));
        QSignalSpy refining(&model, &AppModel::isRefiningOrbStackChanged);
        model.rescanRules({orbStack});
        QTRY_VERIFY_WITH_TIMEOUT(refining.count() == 2, 60000);
        const RuleScanResult shown = resultOf(model, orbStack);
        // The raw result is a single entry, and it stands for the data folder and not for the
        // image file inside it.
        QCOMPARE(shown.entries.size(), 1);
        QCOMPARE(shown.entries.first().url, home.filePath(QStringLiteral(".orbstack/data")));
        QVERIFY(!model.pendingOrbStackDiskEntries());
    }

    // An empty fresh result leaves nothing to refine, so no refinement starts and the old
    // breakdown stays on show.
    void emptyFreshResultKeepsBreakdown()
    {
        OrbStackHome fixture;
        TestSupport::TemporaryHome& home = fixture.home;
        AppModel& model = fixture.model;
        scanAndBreakDown(model);
        if (QTest::currentTestFailed())
            return;
        const RuleScanResult breakdown = resultOf(model, orbStack);

        QVERIFY(QDir(home.filePath(QStringLiteral(".orbstack/data"))).removeRecursively());
        QSignalSpy refining(&model, &AppModel::isRefiningOrbStackChanged);
        rescanAndWait(model, {orbStack});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(refining.count(), 0);
        // The pending value is set but its list is empty, which is different from having nothing
        // pending, as after a completed refinement.
        QVERIFY(model.pendingOrbStackDiskEntries());
        QVERIFY(model.pendingOrbStackDiskEntries()->isEmpty());
        QCOMPARE(resultOf(model, orbStack), breakdown);
    }

    // The shown result has no raw entries and nothing is pending, so even the forced call has no
    // work.
    void forcedRefinementOfPureBreakdownDoesNothing()
    {
        OrbStackHome fixture;
        AppModel& model = fixture.model;
        scanAndBreakDown(model);
        if (QTest::currentTestFailed())
            return;
        const RuleScanResult breakdown = resultOf(model, orbStack);
        QSignalSpy refining(&model, &AppModel::isRefiningOrbStackChanged);
        model.refineOrbStackIfNeeded(true);
        model.refineOrbStackIfNeeded(false);
        // Checking without a wait is enough, because a refinement that starts sets its flag inside
        // the call.
        QCOMPARE(refining.count(), 0);
        QCOMPARE(resultOf(model, orbStack), breakdown);
    }

    void cleanWithNothingToRemove_data()
    {
        QTest::addColumn<bool>("reportOnlySelected");
        QTest::newRow("nothing selected") << false;
        QTest::newRow("only report-only entries") << true;
    }
    // A clean with nothing it may remove ends before it becomes busy, so it leaves no summary
    // either. The second row needs a report-only path in the selection, which toggling the
    // report-only rule itself would refuse.
    void cleanWithNothingToRemove()
    {
        QFETCH(bool, reportOnlySelected);
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        const QString vms = home.filePath(QStringLiteral("Library/Containers/com.docker.docker/Data/vms"));
        makeFile(home, QStringLiteral("Library/Containers/com.docker.docker/Data/vms/disk"), 8192);
        // With TMPDIR set to the parent of vms, that folder is also an entry of sys.tmp-folders,
        // and there it can be selected.
        if (reportOnlySelected) // the temporary folder holds the report-only Docker disk as well
            qputenv("TMPDIR", QFileInfo(vms).path().toUtf8());
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;
        if (reportOnlySelected) {
            model.toggleEntryById(QStringLiteral("sys.tmp-folders"), vms);
            QCOMPARE(model.selectedEntryIDs(), QSet<QString>{vms});
            // Afterwards only the report-only rule holds the selected path.
            qputenv("TMPDIR", home.tmpDir().toUtf8());
            rescanAndWait(model, {QStringLiteral("sys.tmp-folders")});
            if (QTest::currentTestFailed())
                return;
            // The rescan takes the path away from sys.tmp-folders, but the docker result still
            // holds it. Pruning drops a path only when no result has it any more, so it stays
            // selected.
            QCOMPARE(model.selectedEntryIDs(), QSet<QString>{vms});
        }

        QSignalSpy busy(&model, &AppModel::isBusyChanged);
        QSignalSpy summary(&model, &AppModel::lastSummaryChanged);
        // Both overloads are tried, the one taking the enum and the one taking the method as text.
        model.clean(CleanMethod::delete_);
        model.clean(QStringLiteral("trash"));
        QCOMPARE(busy.count(), 0);
        QCOMPARE(summary.count(), 0);
        QVERIFY(QFileInfo::exists(vms));
    }

    void cleanTrashesSelectedEntries_data()
    {
        QTest::addColumn<bool>("oneMissing");
        QTest::newRow("two entries") << false;
        QTest::newRow("a missing entry is one failure") << true;
    }
    // Cleans whole rules and, in the second row, also one entry whose file has gone since the
    // scan. The summary counts what was moved and what failed separately.
    void cleanTrashesSelectedEntries()
    {
        QFETCH(bool, oneMissing);
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral(".npm/_cacache/a"), 8 * 8192);
        makeFile(home, QStringLiteral("Library/Caches/pip/a"), 16 * 8192);
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/keep"), 8192);
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/gone"), 8192);
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        model.toggleRuleById(npm);
        model.toggleRuleById(pip);
        // Read before the clean, because the rescan afterwards empties both results.
        const qint64 expectedBytes = resultOf(model, npm).totalSize() + resultOf(model, pip).totalSize();
        if (oneMissing) {
            model.toggleEntryById(QStringLiteral("pm.homebrew"),
                                  home.filePath(QStringLiteral("Library/Caches/Homebrew/gone")));
            // Removed after it was selected and without a rescan, so the model still believes that
            // the file exists and hands it to the clean.
            QVERIFY(QFile::remove(home.filePath(QStringLiteral("Library/Caches/Homebrew/gone"))));
        }
        QSignalSpy summaries(&model, &AppModel::lastSummaryChanged);
        QSignalSpy busy(&model, &AppModel::isBusyChanged);

        model.clean(QStringLiteral("trash"));
        QVERIFY(model.isBusy());
        model.clean(CleanMethod::delete_); // ignored while the first runs
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        // One change to busy and one back. The second clean() call would have added to these
        // counts if it had run.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(summaries.count(), 1);
        // The missing entry adds one failure and no bytes, so the expected amount is the same in
        // both rows.
        QCOMPARE(*model.lastSummary(), ActionSummary::cleaned(expectedBytes, true, oneMissing ? 1 : 0));
        QVERIFY(model.selectedEntryIDs().isEmpty());
        QVERIFY(model.diskSpace());
        // Compares the capacity of the volume, which stays constant, and not the free space, which
        // other processes can change at any time.
        QCOMPARE(model.diskSpace()->total, DiskSpace::current(QDir::homePath())->total);
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral(".npm/_cacache"))));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Library/Caches/pip"))));

        // The affected rules are rescanned; the others keep their results.
        QTRY_VERIFY_WITH_TIMEOUT(
            resultOf(model, npm).entries.isEmpty() && resultOf(model, pip).entries.isEmpty(), 30000);
        // Homebrew is rescanned only when one of its entries was part of the clean, which leaves 1
        // of 2. Otherwise its result still has both.
        if (oneMissing)
            QTRY_COMPARE_WITH_TIMEOUT(resultOf(model, QStringLiteral("pm.homebrew")).entries.size(), 1,
                                      30000);
        else
            QCOMPARE(resultOf(model, QStringLiteral("pm.homebrew")).entries.size(), 2);
    }

    // A Trash that cannot take the item (its info folder a plain file, or one without write
    // permission) fails the clean quickly: the guard clears, the outcome counts the failure, the
    // entry stays, and the next scan runs.
    void cleanIntoBrokenTrashEnds_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("info is a file") << QStringLiteral("file");
        QTest::newRow("Trash is a file") << QStringLiteral("trash-file");
    }
    void cleanIntoBrokenTrashEnds()
    {
        QFETCH(QString, breakage);
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral(".npm/_cacache/a"), 8192);
        if (breakage == QLatin1String("file")) {
            // A Trash folder has a files and an info part. Here files is usable but info is a
            // plain file, so the record that belongs to a trashed item cannot be written.
            QDir().mkpath(home.filePath(QStringLiteral(".local/share/Trash/files")));
            TestSupport::writeFile(home.filePath(QStringLiteral(".local/share/Trash/info")), "not a folder");
        } else {
            TestSupport::writeFile(home.filePath(QStringLiteral(".local/share/Trash")), "not a folder");
        }
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        model.toggleRuleById(npm);
        model.clean(QStringLiteral("trash"));
        QVERIFY(model.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 10000);
        // Nothing was moved, so the amount is 0 with one failure; the flag still says that the
        // Trash was the target.
        QCOMPARE(*model.lastSummary(), ActionSummary::cleaned(0, true, 1));
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral(".npm/_cacache/a"))));

        // A scan is refused while the model is busy, so becoming busy again shows that the failed
        // clean has released it.
        model.scan();
        QVERIFY(model.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        QVERIFY(resultOf(model, npm).totalSize() > 0);
    }
};

// These tests need an event loop for their waits but no display, and a QCoreApplication provides
// that.
QTEST_GUILESS_MAIN(TestAppModelPipeline)
#include "tst_appmodel_pipeline.moc"
