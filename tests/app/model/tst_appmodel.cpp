// AppModel state, derived values, selection, notifications and the action summary, driven with the
// real core over fixture home folders.

#include "AppModelFixture.h"

#include "TestSupport.h"
#include "model/ActionSummary.h"
#include "model/AppModel.h"
#include "rules/BuiltinRules.h"
#include "text/Formatting.h"
#include "text/Localization.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AppModelFixture;

// Drives a real AppModel over a temporary home folder and checks what its getters and signals
// report. A scanning test makes the home first, then its files, then the model; scanAndWait fills
// the results, and resultOf reads them back by rule id. Entry ids taken from those results go back
// into the model to change the selection, while signal spies count the notifications. The
// interface language is state shared by all tests, and expected texts are compared literally. The
// two metatype declarations let data tables carry these types.
Q_DECLARE_METATYPE(ActionSummary)
Q_DECLARE_METATYPE(RuleSelection)

namespace {

const QString npm = QStringLiteral("pm.npm");
const QString pip = QStringLiteral("pm.pip");
const QString homebrew = QStringLiteral("pm.homebrew");
const QString tmpFolders = QStringLiteral("sys.tmp-folders");

// Five xcode rules of clearly different sizes, two package-manager rules, nothing else.
void makeGroupsFixture(const TestSupport::TemporaryHome& home)
{
    // Sizes are whole multiples of 8192 bytes, so the order is the same whether length or
    // 4096-byte disk blocks are measured: 327680, 163840, 81920, 40960 and 16384 bytes for the
    // xcode rules.
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/App/a"), 40 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/com.apple.dt.Xcode/a"), 20 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/CoreSimulator/Caches/a"), 10 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DocumentationCache/a"), 5 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/Archives/2024/App.xcarchive/a"), 2 * 8192);
    // 49152 bytes against 24576 for pip, which puts npm first in its group and in the group's
    // summary.
    makeFile(home, QStringLiteral(".npm/_cacache/a"), 6 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/pip/a"), 3 * 8192);
}

// Takes the name and size from the model's own result, so the expected text follows the active
// language and the size the scan measured.
QString namePart(const AppModel& model, const QString& id)
{
    const RuleScanResult result = resultOf(model, id);
    return result.rule.name() + QLatin1Char(' ') + Formatting::bytes(result.totalSize());
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot
// with the same stem. Models are locals of the test functions, so no selection or route carries
// over.
class TestAppModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. summaryText ends in English, so without this reset
    // its next row would compare Chinese text with English output.
    void init() { Localization::setLanguage(AppLanguage::chinese); }
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    // Pins the state of a model that has never scanned.
    void startValues()
    {
        TestSupport::TemporaryHome home;
        AppModel model;
        // The progress total is one higher than the number of scanRules(), and
        // tool.codex-worktrees is checked to be absent from that list.
        QCOMPARE(model.scanProgressText(), QStringLiteral("0/38"));
        QCOMPARE(model.scanRules().size(), 37);
        for (const CleanRule& rule : model.scanRules())
            QVERIFY(rule.id != QStringLiteral("tool.codex-worktrees"));
        QCOMPARE(model.totalBytes(), 0);
        QCOMPARE(model.directlyCleanableBytes(), 0);
        QCOMPARE(model.selectedBytes(), 0);
        QCOMPARE(model.selectedEntryCount(), 0);
        QVERIFY(model.visibleGroups().isEmpty());
        // Every category starts collapsed. The view is the form QML reads, and the literal 6 has
        // to change when a category is added.
        QCOMPARE(model.collapsedCategories().size(), allCategories().size());
        QCOMPARE(model.collapsedCategoriesView().size(), 6);
        QCOMPARE(model.route(), Route::overview());
        QCOMPARE(model.routeKind(), QStringLiteral("overview"));
        // None of these holds a value before a scan or a load, so callers must test them before
        // dereferencing.
        QVERIFY(!model.lastSummary());
        QVERIFY(!model.diskSpace());
        QVERIFY(!model.worktrees());
        QVERIFY(!model.dockerInventory());
        QVERIFY(!model.topSessions());
        QVERIFY(!model.isBusy());
        QVERIFY(!model.animated());
    }

    // Checks which groups appear, how results are ordered inside them and how the summary line is
    // composed, first with empty rules hidden and then with them shown.
    void groupsSortedHiddenAndSummarised()
    {
        TestSupport::TemporaryHome home;
        // Locals are destroyed in reverse order: the model goes first, then the drain, then the
        // home, so the folder still exists while the drain is being destroyed.
        PoolDrain drain;
        makeGroupsFixture(home);
        AppModel model;
        scanAndWait(model);
        // A failed check inside scanAndWait returns only from that helper. The test has to ask for
        // the failure and stop, or the checks below would run on results that never arrived.
        if (QTest::currentTestFailed())
            return;

        const QList<VisibleGroup> groups = model.visibleGroups();
        // Four of the six categories found nothing in this home and are left out.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).category, CleanRule::Category::xcode);
        QCOMPARE(groups.at(1).category, CleanRule::Category::packageManager);

        QStringList xcodeOrder;
        for (const RuleScanResult& result : groups.at(0).results)
            xcodeOrder.append(result.id());
        // Largest first: 40, 20, 10, 5 and 2 units of 8192 bytes.
        QCOMPARE(xcodeOrder, (QStringList{"xcode.derived-data", "xcode.xcode-caches",
                                          "xcode.simulator-caches", "xcode.doc-cache", "xcode.archives"}));
        // Hidden empty rules add 0 bytes, so the total over the shown results equals the total of
        // the whole category.
        QCOMPARE(groups.at(0).total(), model.categoryBytes(CleanRule::Category::xcode));

        // Five: three named parts and the rest count; two: the two parts alone.
        QCOMPARE(groups.at(0).summary(), namePart(model, "xcode.derived-data") + " · " +
                                             namePart(model, "xcode.xcode-caches") + " · " +
                                             namePart(model, "xcode.simulator-caches") + " · 其余 2 项");
        QCOMPARE(groups.at(1).summary(), namePart(model, npm) + " · " + namePart(model, pip));

        // Empty rules appear after the larger ones; a group of empty rules shows only the rest count.
        model.setShowEmptyRules(true);
        // Kept in a local because xcode and downloads below are references into this list.
        const QList<VisibleGroup> all = model.visibleGroups();
        QCOMPARE(all.size(), 6);
        const VisibleGroup& xcode = all.at(0);
        QCOMPARE(xcode.results.first().id(), QStringLiteral("xcode.derived-data"));
        // The five rules with files fill indexes 0 to 4, so the empty ones can only start at 5.
        QCOMPARE(xcode.results.at(4).id(), QStringLiteral("xcode.archives"));
        QVERIFY(xcode.results.size() > 5);
        QCOMPARE(xcode.results.last().totalSize(), 0);
        const VisibleGroup& downloads = all.at(3);
        QCOMPARE(downloads.category, CleanRule::Category::runtimeDownloads);
        QCOMPARE(downloads.total(), 0);
        // Every result here is empty, so none is named and the rest count equals the size of the
        // group.
        QCOMPARE(downloads.summary(), QStringLiteral("其余 %1 项").arg(downloads.results.size()));

        // Equal sizes keep the order in which the rules first arrived.
        QStringList arrival;
        // The expected order is read from the model instead of being written out, so the check
        // holds for whatever order the scan delivers. All sizes in this group are 0, which makes
        // every pair a tie.
        for (const RuleScanResult& result : model.results()) {
            if (result.rule.category == CleanRule::Category::runtimeDownloads)
                arrival.append(result.id());
        }
        QStringList shown;
        for (const RuleScanResult& result : downloads.results)
            shown.append(result.id());
        QCOMPARE(shown, arrival);

        // What a group header shows besides: its category's text value and its collapsed state.
        QCOMPARE(rawValue(xcode.category), QStringLiteral("xcode"));
        // Neither the scan nor showing the empty rules has expanded the group.
        QVERIFY(model.collapsedCategories().contains(xcode.category));
    }

    // Separates two kinds of change: route and showEmptyRules notify only when the value differs,
    // while results and selection notify whenever a change is carried out.
    void notificationRules()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral(".npm/_cacache/a"), 8192);
        AppModel model;

        QSignalSpy route(&model, &AppModel::routeChanged);
        // The second call sets an equal route and must stay silent, so the count is 1.
        model.setRoute(Route::rule(npm));
        model.setRoute(Route::rule(npm));
        QCOMPARE(route.count(), 1);
        // showRule leads to the same route as setRoute above, so it adds no notification either.
        model.showRule(npm);
        QCOMPARE(route.count(), 1);
        QCOMPARE(model.routeKind(), QStringLiteral("rule"));
        QCOMPARE(model.routeValue(), npm);
        // QML passes categories as text; "pm" has to arrive as Category::packageManager.
        model.showCategory(QStringLiteral("pm"));
        QCOMPARE(model.route(), Route::category(CleanRule::Category::packageManager));
        QCOMPARE(route.count(), 2);

        QSignalSpy empty(&model, &AppModel::showEmptyRulesChanged);
        model.setShowEmptyRules(true);
        model.setShowEmptyRules(true);
        QCOMPARE(empty.count(), 1);

        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        // A rescan that brings the same result still notifies; the derived values follow.
        const RuleScanResult before = resultOf(model, npm);
        // The spies are built after the full scan, so its many notifications are not counted.
        QSignalSpy results(&model, &AppModel::resultsChanged);
        QSignalSpy totals(&model, &AppModel::totalsChanged);
        // Rescanning a single rule makes the expected counts exact: one change of the results and
        // one of the totals.
        rescanAndWait(model, {npm});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(results.count(), 1);
        QCOMPARE(totals.count(), 1);
        QCOMPARE(resultOf(model, npm), before);

        // In-place changes notify even when they change nothing.
        QSignalSpy selection(&model, &AppModel::selectedEntryIDsChanged);
        // pm.bun found no files in this home, so the toggle has nothing to select, yet it still
        // notifies once.
        model.toggleRule(resultOf(model, QStringLiteral("pm.bun")));
        QCOMPARE(selection.count(), 1);
        QVERIFY(model.selectedEntryIDs().isEmpty());

        // Route changes touch nothing else.
        QSignalSpy busy(&model, &AppModel::isBusyChanged);
        model.showOverview();
        QCOMPARE(selection.count(), 1);
        QCOMPARE(results.count(), 1);
        QCOMPARE(busy.count(), 0);
    }

    // Covers toggling from none, some and all of Homebrew's three entries, plus a rule that only
    // reports. A partial selection is completed, not cleared.
    void toggleRule_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<int>("preselected");
        QTest::addColumn<int>("expectedSelected");
        QTest::addColumn<RuleSelection>("expectedSelection");
        QTest::newRow("none selects all") << "pm.homebrew" << 0 << 3 << RuleSelection::all;
        QTest::newRow("partial selects all") << "pm.homebrew" << 1 << 3 << RuleSelection::all;
        QTest::newRow("all deselects all") << "pm.homebrew" << 3 << 0 << RuleSelection::none;
        // This rule does have entries in the fixture, so the 0 shows that the toggle is refused,
        // not that there was nothing to select.
        QTest::newRow("report-only does nothing") << "tool.docker" << 0 << 0 << RuleSelection::none;
    }
    // Brings the rule to the preselected state entry by entry, then toggles the whole rule and
    // compares the count and the selection state.
    void toggleRule()
    {
        QFETCH(QString, ruleID);
        QFETCH(int, preselected);
        QFETCH(int, expectedSelected);
        QFETCH(RuleSelection, expectedSelection);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        for (const char* name : {"a", "b", "c"}) {
            makeFile(home, QStringLiteral("Library/Caches/Homebrew/") + name, 8192);
            makeFile(home, QStringLiteral("Library/Containers/com.docker.docker/Data/vms/") + name, 8192);
        }
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        const RuleScanResult result = resultOf(model, ruleID);
        // Without entries the report-only row would pass for the wrong reason, since it expects 0
        // anyway.
        QVERIFY(!result.entries.isEmpty());
        // Each index is toggled once from an empty selection, so each call adds one entry and none
        // is taken back.
        for (int index = 0; index < preselected; ++index)
            model.toggleEntry(result, result.entries.at(index).id());
        QCOMPARE(model.selectedEntryCount(), preselected);

        model.toggleRule(result);
        QCOMPARE(model.selectedEntryCount(), expectedSelected);
        // The selection is worked out from the model's current ids, so even this copy, taken
        // before the toggle, gives the new state.
        QCOMPARE(model.selection(result), expectedSelection);
        // The stored result, as the rule card reads it, shows the same selection.
        QCOMPARE(model.selection(resultOf(model, ruleID)), expectedSelection);
    }

    // Toggles one entry on by rule id and off by result, then tries the same on a report-only
    // rule.
    void toggleEntryAndReportOnly()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/a"), 8192);
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/b"), 8192);
        makeFile(home, QStringLiteral("Library/Containers/com.docker.docker/Data/vms/a"), 8192);
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        const RuleScanResult brew = resultOf(model, homebrew);
        const QString first = brew.entries.first().id();
        model.toggleEntryById(homebrew, first);
        QCOMPARE(model.selectedEntryIDs(), QSet<QString>{first});
        // One of two entries is selected, hence partial.
        QCOMPARE(model.selection(brew), RuleSelection::partial);
        QCOMPARE(model.selectedBytes(), brew.entries.first().size);
        model.toggleEntry(brew, first);
        QVERIFY(model.selectedEntryIDs().isEmpty());

        const RuleScanResult docker = resultOf(model, QStringLiteral("tool.docker"));
        QSignalSpy selection(&model, &AppModel::selectedEntryIDsChanged);
        model.toggleEntry(docker, docker.entries.first().id());
        // A refused entry toggle does not notify at all, unlike toggling a rule without entries,
        // which does.
        QCOMPARE(selection.count(), 0);
        QVERIFY(model.selectedEntryIDs().isEmpty());

        // A result without entries has no selection.
        QCOMPARE(model.selection(resultOf(model, QStringLiteral("pm.bun"))), RuleSelection::none);
    }

    // The selection stores ids, so a rescan has to drop the ids of entries that no longer exist,
    // or counts and bytes would go on including them.
    void rescanPrunesVanishedEntries()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/a"), 8192);
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/b"), 2 * 8192);
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        model.toggleRuleById(homebrew);
        QCOMPARE(model.selectedEntryCount(), 2);
        // An entry's id is its absolute path, which is why the path can be looked up in the
        // selection directly.
        const QString vanished = home.filePath(QStringLiteral("Library/Caches/Homebrew/b"));
        QVERIFY(QFile::remove(vanished));
        rescanAndWait(model, {homebrew});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!model.selectedEntryIDs().contains(vanished));
        QCOMPARE(model.selectedEntryCount(), 1);
        // File a is the only entry left and is still selected, so the selected bytes equal the
        // rule's total.
        QCOMPARE(model.selectedBytes(), resultOf(model, homebrew).totalSize());
    }

    // The same path can be an entry of two rules. Its id is selected once, but counts and bytes
    // are added up per result, so one toggle gives 2 entries and twice the folder's size.
    void sharedPathCountsOncePerResult()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/shared/a"), 4 * 8192);
        // The temporary folder is Homebrew's cache, so two rules match the same folder.
        qputenv("TMPDIR", home.filePath(QStringLiteral("Library/Caches/Homebrew")).toUtf8());
        // Built only after TMPDIR is set, so that construction and scan both see the changed
        // folder.
        AppModel model;
        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;

        const QString shared = home.filePath(QStringLiteral("Library/Caches/Homebrew/shared"));
        QCOMPARE(resultOf(model, tmpFolders).entries.first().id(), shared);
        model.toggleEntryById(homebrew, shared);
        QCOMPARE(model.selectedEntryCount(), 2);
        QCOMPARE(model.selectedBytes(), 2 * resultOf(model, homebrew).entries.first().size);
        // The toggle went through Homebrew's rule, yet the other rule shows its entry as selected,
        // because selection is matched by id alone.
        QCOMPARE(model.selection(resultOf(model, tmpFolders)), RuleSelection::all);
    }

    // animated() has its meaning while a change signal is being emitted, so each handler records
    // it at that moment; once the call is over it is false again.
    void animationMarker()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        makeFile(home, QStringLiteral("Library/Caches/Homebrew/a"), 8192);
        AppModel model;
        QList<bool> selectionAnimated;
        QList<bool> resultsAnimated;
        QList<bool> worktreesAnimated;
        QList<bool> routeAnimated;
        // Sender and receiver live in the same thread, so the handler runs inside the emission and
        // still sees the marker.
        connect(&model, &AppModel::selectedEntryIDsChanged, this,
                [&] { selectionAnimated.append(model.animated()); });
        connect(&model, &AppModel::resultsChanged, this, [&] { resultsAnimated.append(model.animated()); });
        connect(&model, &AppModel::worktreesChanged, this,
                [&] { worktreesAnimated.append(model.animated()); });
        connect(&model, &AppModel::routeChanged, this, [&] { routeAnimated.append(model.animated()); });

        scanAndWait(model);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!model.animated());
        // At least as many changes as the progress text has steps, all of them animated, whereas
        // the worktrees are stored without animation.
        QVERIFY(resultsAnimated.size() >= 38);
        QVERIFY(!resultsAnimated.contains(false));
        QVERIFY(!worktreesAnimated.isEmpty());
        QVERIFY(!worktreesAnimated.contains(true));
        QCOMPARE(selectionAnimated, QList<bool>{false}); // the end of the scan prunes without animation

        model.toggleRuleById(homebrew);
        model.toggleExpansionByRaw(QStringLiteral("pm"));
        // The new true comes from toggleRuleById. Expanding a category has its own signal and adds
        // nothing to this list.
        QCOMPARE(selectionAnimated, (QList<bool>{false, true}));
        QVERIFY(!model.collapsedCategories().contains(CleanRule::Category::packageManager));

        // The last argument decides whether the route change carries the marker.
        model.showRule(homebrew, false);
        model.showOverview(true);
        QCOMPARE(routeAnimated, (QList<bool>{false, true}));
        QVERIFY(!model.animated());
    }

    // Each row holds one summary and its full text in both languages, so a failure names the kind
    // of summary concerned.
    void summaryText_data()
    {
        QTest::addColumn<ActionSummary>("summary");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // One formatted size serves both languages, so the formatter has to write this amount the
        // same way in each.
        const QString gb = Formatting::bytes(3'000'000'000);
        // Zero is worded, in each language its own.
        QTest::newRow("cleaned plain") << ActionSummary::cleaned(0, false, 0) << "已清理 零 KB"
                                       << "Cleaned Zero KB";
        // The arguments are the bytes, whether the files went to the Trash, and the number of
        // failures. The row above shows that false and 0 leave both clauses out; the row below has
        // the failure clause alone.
        QTest::newRow("cleaned to trash, 3 failures")
            << ActionSummary::cleaned(3'000'000'000, true, 3) << "已清理 " + gb + ",清空废纸篓后释放,3 项失败"
            << "Cleaned " + gb + ", freed once the Trash is emptied, 3 failed";
        QTest::newRow("cleaned, 1 failure")
            << ActionSummary::cleaned(3'000'000'000, false, 1) << "已清理 " + gb + ",1 项失败"
            << "Cleaned " + gb + ", 1 failed";
        QTest::newRow("worktreeRemoved")
            << ActionSummary::worktreeRemoved("feat", 3'000'000'000) << "已删除 worktree feat,释放 " + gb
            << "Removed worktree feat, freed " + gb;
        QTest::newRow("worktreeRemoveFailed")
            << ActionSummary::worktreeRemoveFailed("feat") << "删除 feat 失败(git worktree remove 报错)"
            << "Could not remove feat (git worktree remove reported an error)";
        QTest::newRow("maintenanceRan")
            << ActionSummary::maintenanceRan("brew cleanup") << "已执行 brew cleanup"
            << "Ran brew cleanup";
        QTest::newRow("maintenanceFailed")
            << ActionSummary::maintenanceFailed("brew cleanup") << "brew cleanup 执行失败(命令不存在或报错)"
            << "brew cleanup failed (command missing or reported an error)";
        QTest::newRow("dockerItemDeleted") << ActionSummary::dockerItemDeleted("redis", 3'000'000'000)
                                           << "已删除 redis,释放 " + gb << "Deleted redis, freed " + gb;
        QTest::newRow("dockerItemDeleteFailed")
            << ActionSummary::dockerItemDeleteFailed("redis") << "删除 redis 失败(可能正在使用)"
            << "Could not delete redis (it may be in use)";
        QTest::newRow("simulatorDeleted")
            << ActionSummary::simulatorDeleted("iPhone", 3'000'000'000) << "已删除模拟器 iPhone,释放 " + gb
            << "Deleted simulator iPhone, freed " + gb;
        QTest::newRow("simulatorDeleteFailed")
            << ActionSummary::simulatorDeleteFailed("iPhone")
            << "删除 iPhone 失败(可能正在运行,请先关闭模拟器)"
            << "Could not delete iPhone (it may be running; quit the Simulator first)";
        QTest::newRow("ollamaModelDeleted")
            << ActionSummary::ollamaModelDeleted("llama:7b", 3'000'000'000)
            << "已删除模型 llama:7b,释放 " + gb << "Deleted model llama:7b, freed " + gb;
        QTest::newRow("ollamaModelDeleteFailed")
            << ActionSummary::ollamaModelDeleteFailed("llama:7b")
            << "删除 llama:7b 失败:Ollama 未在运行或找不到 CLI"
            << "Could not delete llama:7b: Ollama is not running or its CLI was not found";
        QTest::newRow("claudeSessionsDeleteFailed")
            << ActionSummary::claudeSessionsDeleteFailed("~/app")
            << "清理 ~/app 的会话记录失败(部分文件可能被占用)"
            << "Could not clean the sessions of ~/app (some files may be in use)";
        // The freed amount is shown as docker printed it; the title follows the language.
        QTest::newRow("dockerPruned")
            << ActionSummary::dockerPruned(DockerPruneTarget::images, "1.2GB") << "Docker %T已清理,释放 1.2GB"
            << "Docker %T cleaned, freed 1.2GB";
        QTest::newRow("dockerPruneFailed")
            << ActionSummary::dockerPruneFailed(DockerPruneTarget::images)
            << "清理%T失败:daemon 未运行或命令出错"
            << "Could not clean %T: the daemon is not running or the command failed";
    }
    // Checks the same summary object first in Chinese and then, after the switch, in English: a
    // summary keeps its values and builds the text on request.
    void summaryText()
    {
        QFETCH(ActionSummary, summary);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // "%T" stands for the prune target's title, looked up in the core's table in each language.
        TestSupport::TemporaryHome home;
        const QString titleMark = QStringLiteral("%T");
        QCOMPARE(summary.text(), chinese.replace(titleMark, title(DockerPruneTarget::images)));
        // The switch has to come before the next title lookup, since title() answers in the
        // language active at that moment.
        Localization::setLanguage(AppLanguage::english);
        english.replace(titleMark, title(DockerPruneTarget::images));
        QCOMPARE(summary.text(), english);
    }

    // Equality covers the values and the kind: two failures that both carry "a" still differ when
    // they come from different actions.
    void summaryEquality()
    {
        QCOMPARE(ActionSummary::cleaned(1, true, 0), ActionSummary::cleaned(1, true, 0));
        QVERIFY(ActionSummary::cleaned(1, true, 0) != ActionSummary::cleaned(1, false, 0));
        QVERIFY(ActionSummary::simulatorDeleteFailed("a") != ActionSummary::dockerItemDeleteFailed("a"));
    }
};

// Runs without a GUI application. The moc file is included because the Q_OBJECT class is defined
// in this source file.
QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
