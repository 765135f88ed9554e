/*
 * Shows the QML rule page in a window on top of an AppModel that has scanned a temporary home,
 * then compares rows, texts, focus, routes and started commands with the model's own data. The
 * home, the pool drain and the model are made once and shared, so init() clears the selection
 * before each test, and tests that swap in scripted tools put the standard ones back at their end.
 * Window items are found by object name, and their state is mostly read through QML properties.
 * The long list and the screenshots use a model of their own, because they need other files than
 * the shared home holds.
 */
#include "AppModelFixture.h"
#include "KeyPresses.h"
#include "ModelWatch.h"
#include "RowTables.h"
#include "RulePageHarness.h"
#include "panels/RulePagePresenter.h"

#include "app/AppDelegate.h"
#include "platform/RevealInFinder.h"
#include "text/AppLanguage.h"
#include "text/Formatting.h"
#include "text/Localization.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlProperty>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be imported by name; without this the linker may drop it
// and the page's QML module would not be found.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;
using OverviewHarness::findItem;

namespace {

const QString derivedData = QStringLiteral("xcode.derived-data");
const QString docker = QStringLiteral("tool.docker");
const QString simulators = QStringLiteral("xcode.simulator-devices");
const QString goBuild = QStringLiteral("pm.go-build");
// makeFixture() writes nothing for this rule, so it stands for a rule whose scan finds no entries.
const QString archives = QStringLiteral("xcode.archives");
const QString tmpFolders = QStringLiteral("sys.tmp-folders");
// Used as the device's folder name, and expected again in the row's tooltip, the dialog's title
// and the arguments of the delete command.
const QString udid = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000AB12");

// Sixteen DerivedData projects (the largest first: App00 has 16 blocks, App15 one), Docker Desktop's
// disk, one simulator device, a Go build cache and 61 small temporary folders.
void makeFixture(const TestSupport::TemporaryHome& home)
{
    // Each size differs, so the order by size is also the order by name: App00 gets 16 * 8192 =
    // 131072 bytes and App15 gets 8192. The two-digit padding gives App09 and App10 names of equal
    // length. The expected positions, sums and bar widths below rest on this.
    for (int index = 0; index < 16; ++index)
        makeFile(
            home,
            QStringLiteral("Library/Developer/Xcode/DerivedData/App%1/a").arg(index, 2, 10, QLatin1Char('0')),
            (16 - index) * 8192);
    makeFile(home, QStringLiteral("Library/Containers/com.docker.docker/Data/vms/a"), 8192);
    makeFile(home,
             QStringLiteral("Library/Developer/CoreSimulator/Devices/") + udid + QStringLiteral("/data"),
             4 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/go-build/a"), 8192);
    // 100 bytes each, far below the 100 MB limit named in the rule's footnote, so none of these
    // folders earns a row of its own.
    for (int index = 0; index < 61; ++index)
        makeFile(home, QStringLiteral("var/folders/zz/T/t%1/a").arg(index), 100);
}

// False for a null item as well as for a hidden one, so a section that was never created counts as
// absent. isVisible() also takes hidden parents into account, but not opacity.
bool shown(QQuickItem* item)
{
    return item && item->isVisible();
}

// The placeholder for a null item makes a comparison fail with a readable value instead of
// crashing the test.
QString text(QQuickItem* item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Every visible item whose object name starts with "entryRow.".
qsizetype rowCount(const RulePageHarness::Window& view)
{
    // Counts rows that exist as items, not entries of the model, which is how the long list's test
    // tells that most rows are not built. Without an entries card the count is 0.
    qsizetype count = 0;
    // A std::function, since the lambda calls itself by name. Rows may lie at any depth below the
    // card, so the walk goes on through every child, whether or not its parent was a row.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName().startsWith(QStringLiteral("entryRow.")) && item->isVisible())
            ++count;
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    if (QQuickItem* card = view.item(QStringLiteral("entriesCard")))
        walk(card);
    return count;
}

// The page item must exist, as it is used without a check. The cast gives null for an object of
// another class, so callers verify the result before they watch it.
RulePagePresenter* presenterOf(const RulePageHarness::Window& view)
{
    return qobject_cast<RulePagePresenter*>(
        view.item(QStringLiteral("pageUnderTest"))->property("presenter").value<QObject*>());
}

// The project's folder, not the file "a" in it: entries are folders, and their rows are named
// "entryRow." plus this path.
QString derivedPath(const TestSupport::TemporaryHome& home, int index)
{
    return home.filePath(
        QStringLiteral("Library/Developer/Xcode/DerivedData/App%1").arg(index, 2, 10, QLatin1Char('0')));
}

} // namespace

// The members are declared in the order they are built, so that even without cleanupTestCase()
// they would go in reverse: the model first, the home it scanned last.
class TestRulePageView : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    std::unique_ptr<PoolDrain> m_drain;
    std::unique_ptr<AppModel> m_model;

private slots:
    // The language is set before any window exists, because the tests compare Chinese texts. The
    // home is filled before the scan, and the two checks at the end stop the run early if the scan
    // did not find the sixteen projects that later tests count on.
    void initTestCase()
    {
        Localization::setLanguage(AppLanguage::chinese);
        AppDelegate::applyInterfaceFont();
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
        makeFixture(*m_home);
        m_drain = std::make_unique<PoolDrain>();
        m_model = std::make_unique<AppModel>();
        scanAndWait(*m_model);
        QVERIFY(m_model->result(derivedData));
        QCOMPARE(m_model->result(derivedData)->entries.size(), 16);
    }

    // The model goes before the drain and the drain before the home, so the folders outlast what
    // reads them. The language is global state and is set back too.
    void cleanupTestCase()
    {
        m_model.reset();
        m_drain.reset();
        m_home.reset();
        Localization::setLanguage(AppLanguage::system);
    }

    void init()
    {
        failOnRowTableMismatch();
        // Every test starts with nothing selected.
        for (const RuleScanResult& result : m_model->results()) {
            // One toggle may turn a partial selection into a full one instead of clearing it, for
            // instance when a test stopped with 1 of 16 entries selected. The second toggle runs
            // only if something is still selected after the first.
            if (m_model->selection(result) != RuleSelection::none) {
                m_model->toggleRule(result);
                if (m_model->selection(result) != RuleSelection::none)
                    m_model->toggleRule(result);
            }
        }
    }

    // Which sections each kind of rule shows.
    void sections_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("absent");

        // Every section the test knows. A new section's name has to be added here, or no row will
        // check that it stays hidden.
        const QStringList all{QStringLiteral("reportOnlyBox"),
                              QStringLiteral("maintenanceCard"),
                              QStringLiteral("selectionBar"),
                              QStringLiteral("entriesCard"),
                              QStringLiteral("emptyState"),
                              QStringLiteral("orbStackOffBanner"),
                              QStringLiteral("orbStackLoadingBanner"),
                              QStringLiteral("dockerSection"),
                              QStringLiteral("worktreeSection"),
                              QStringLiteral("sessionsSection")};
        // The complement of the visible names, so each row checks all ten sections: the safe rule
        // names two as visible, which leaves eight that must not show.
        auto rest = [&](const QStringList& visible) {
            QStringList absent = all;
            for (const QString& name : visible)
                absent.removeAll(name);
            return absent;
        };
        const QStringList safe{QStringLiteral("selectionBar"), QStringLiteral("entriesCard")};
        const QStringList reportOnly{QStringLiteral("reportOnlyBox"), QStringLiteral("entriesCard")};
        // A rule with a command shows the maintenance card in place of the report-only box, even
        // though it has no selection bar either.
        const QStringList maintained{QStringLiteral("maintenanceCard"), QStringLiteral("entriesCard")};
        const QStringList maintainedSafe{QStringLiteral("maintenanceCard"), QStringLiteral("selectionBar"),
                                         QStringLiteral("entriesCard")};
        // Without entries the page shows the empty state alone; the entries card and the selection
        // bar are both gone.
        const QStringList empty{QStringLiteral("emptyState")};
        QTest::newRow("safe rule") << derivedData << safe << rest(safe);
        QTest::newRow("report-only disk") << docker << reportOnly << rest(reportOnly);
        QTest::newRow("report-only with a command") << simulators << maintained << rest(maintained);
        QTest::newRow("safe with a command") << goBuild << maintainedSafe << rest(maintainedSafe);
        QTest::newRow("no entries") << archives << empty << rest(empty);
    }

    void sections()
    {
        QFETCH(QString, ruleID);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, absent);
        RulePageHarness::Window view(m_model.get(), ruleID);
        QVERIFY(view.window());
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        for (const QString& name : visible)
            QVERIFY2(shown(view.item(name)), qPrintable(name));
        // Passes for a section that was not created as well as for one that is hidden, since both
        // look the same to the user.
        for (const QString& name : absent)
            QVERIFY2(!shown(view.item(name)), qPrintable(name));

        // The expected texts come from the model's own result, so this checks that the page hands
        // them through and not how they are worded.
        const RuleScanResult result = resultOf(*m_model, ruleID);
        QCOMPARE(text(view.item(QStringLiteral("ruleName"))), result.rule.name());
        QCOMPARE(text(view.item(QStringLiteral("ruleNote"))), result.rule.note());
        QCOMPARE(text(view.item(QStringLiteral("ruleCount"))),
                 QStringLiteral("%1 项").arg(result.entries.size()));
        QCOMPARE(text(view.item(QStringLiteral("backLabel"))), displayName(result.rule.category));
        QCOMPARE(text(view.item(QStringLiteral("rulePatterns"))),
                 result.rule.paths.join(QStringLiteral("   ")));
    }

    // A long list opens with its ten largest entries; expanding shows all sixteen, collapsing goes
    // back to ten and scrolls the card's top into view.
    void expandAndCollapse()
    {
        RulePageHarness::Window view(m_model.get(), derivedData);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QCOMPARE(rowCount(view), 10);
        RulePagePresenter* presenter = presenterOf(view);
        QVERIFY(presenter);
        // Watching starts before the expansion, so the first take() holds just what expanding did
        // and the second just what collapsing did. Row 9 appears in both, because it stops being
        // the last row when others follow it and becomes the last again when they go.
        ModelWatch watch(presenter);
        QQuickItem* expand = view.item(QStringLiteral("expandButton"));
        QVERIFY(shown(expand));
        QVERIFY(!shown(view.item(QStringLiteral("collapseButton"))));
        // The hidden entries are App10 to App15, with 6 down to 1 blocks: 21 * 8192 = 172032
        // bytes.
        const qint64 rest = 6 * 8192 + 5 * 8192 + 4 * 8192 + 3 * 8192 + 2 * 8192 + 8192;
        QCOMPARE(text(findItem(expand, QStringLiteral("cardButtonText"))),
                 QStringLiteral("展开其余 6 项 · ") + Formatting::bytes(rest));

        view.click(expand);
        QTRY_COMPARE(rowCount(view), 16);
        // The rows shown stay; the six others come after them.
        QCOMPARE(watch.take(presenter->entries()), (QStringList{"insert 10-15", "change 9 last"}));
        QQuickItem* collapse = view.item(QStringLiteral("collapseButton"));
        QVERIFY(shown(collapse));
        QVERIFY(!shown(expand));
        QCOMPARE(text(findItem(collapse, QStringLiteral("cardButtonText"))), QStringLiteral("收起"));

        QQuickItem* scroll = view.item(QStringLiteral("rulePageScroll"));
        QVERIFY(scroll);
        auto* content = qvariant_cast<QQuickItem*>(scroll->property("contentItem"));
        QQuickItem* card = view.item(QStringLiteral("entriesCard"));
        auto contentHeight = [&] { return scroll->property("contentHeight").toReal(); };
        // The card's height is animated towards its implicit height. Until the two meet,
        // contentHeight still changes and the scroll position set below would not be the page's
        // end.
        QTRY_COMPARE(card->height(), card->implicitHeight());
        // The page must be taller than its visible part, otherwise there would be nothing to
        // scroll and the checks on the scroll position would prove nothing.
        QVERIFY(contentHeight() > scroll->height());
        scroll->setProperty("contentY", contentHeight() - scroll->height());
        // The click goes to a position in the window, so the whole button has to be inside it
        // first.
        QTRY_VERIFY(collapse->mapToScene(QPointF(0, collapse->height())).y() < view.window()->height());
        // The card's top goes to the top of the visible area, as far as the page can scroll.
        const qreal bottom = contentHeight() - scroll->height();
        // The largest scroll position was taken before this press, because collapsing makes the
        // content shorter and lowers that limit.
        view.click(collapse);
        // The page scrolls at the press, before the card shrinks in the spring.
        const qreal scrolled = scroll->property("contentY").toReal();
        QTRY_COMPARE(rowCount(view), 10);
        QCOMPARE(watch.take(presenter->entries()), (QStringList{"remove 10-15", "change 9 last"}));
        // Measured in the content's coordinates, which do not move with scrolling, so the value
        // can be compared with contentY directly.
        const qreal cardTop = card->mapToItem(content, QPointF(0, 0)).y();
        QVERIFY(cardTop > 0);
        // With the card's top at 300 and a limit of 200 the page can only reach 200, hence the
        // smaller of the two. One pixel is allowed for rounding.
        QVERIFY(qAbs(scrolled - std::min(cardTop, bottom)) <= 1);
        QVERIFY(card->mapToScene(QPointF(0, 0)).y() >= scroll->mapToScene(QPointF(0, 0)).y());
        QVERIFY(shown(expand));

        // Another rule's page, then this one again: the card is collapsed again.
        view.click(expand);
        QTRY_COMPARE(rowCount(view), 16);
        // The Go build rule has a single entry, so a count of 1 shows that the page really changed
        // before the first rule is set again.
        view.setRuleID(goBuild);
        QTRY_COMPARE(rowCount(view), 1);
        view.setRuleID(derivedData);
        QTRY_COMPARE(rowCount(view), 10);
    }

    // A long list builds only the rows in or near the view, while the card takes the room of all of
    // them; scrolling to its end builds the last rows, which end right above the collapse button.
    void longListBuildsOnlyWhatShows()
    {
        // A home, drain and model of its own, in the same order as the shared ones, so that the
        // model is destroyed first and the home last.
        TestSupport::TemporaryHome home;
        for (int index = 0; index < 300; ++index)
            makeFile(home,
                     QStringLiteral("Library/Developer/Xcode/DerivedData/P%1/a")
                         .arg(index, 3, 10, QLatin1Char('0')),
                     (300 - index) * 100);
        PoolDrain drain;
        AppModel model;
        rescanAndWait(model, {derivedData});
        // The first and last rows are looked up through the scanned entries, so the test does not
        // depend on how entries are ordered.
        const QList<ScanEntry> entries = resultOf(model, derivedData).entries;
        QCOMPARE(entries.size(), 300);
        RulePageHarness::Window view(&model, derivedData);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QQuickItem* scroll = view.item(QStringLiteral("rulePageScroll"));
        auto contentHeight = [&] { return scroll->property("contentHeight").toReal(); };

        view.click(view.item(QStringLiteral("expandButton")));
        QQuickItem* first = view.item(QStringLiteral("entryRow.") + entries.first().url);
        QVERIFY(first);
        // Far fewer rows than this exist, so the height shows that the card reserves room for
        // those not built.
        QTRY_VERIFY(contentHeight() > 300 * first->height());
        // The card grows in the spring; the end is where it stops.
        QQuickItem* card = view.item(QStringLiteral("entriesCard"));
        QTRY_COMPARE(card->height(), card->implicitHeight());
        QVERIFY(rowCount(view) < 100);

        // Right only once the card has stopped growing; set earlier, this would stop short of the
        // end and the last row might never be built.
        scroll->setProperty("contentY", contentHeight() - scroll->height());
        QTRY_VERIFY(shown(view.item(QStringLiteral("entryRow.") + entries.last().url)));
        QVERIFY(rowCount(view) < 100);
        QQuickItem* last = view.item(QStringLiteral("entryRow.") + entries.last().url);
        QQuickItem* collapse = view.item(QStringLiteral("collapseButton"));
        // From the last row's bottom to the button's top, in scene coordinates. A negative gap
        // would mean that they overlap, a large one that the reserved room does not match the
        // rows' real height.
        const qreal gap =
            collapse->mapToScene(QPointF(0, 0)).y() - last->mapToScene(QPointF(0, last->height())).y();
        QVERIFY2(gap >= 0 && gap <= 2, qPrintable(QString::number(gap)));
    }

    // Pressing a row selects its entry; the selection bar counts it and its button selects the rest.
    // The reveal button reveals without selecting.
    void rowsSelectAndReveal()
    {
        RulePageHarness::Window view(m_model.get(), derivedData);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        const QString first = derivedPath(*m_home, 0);
        QQuickItem* row = view.item(QStringLiteral("entryRow.") + first);
        QVERIFY(row);
        QCOMPARE(text(findItem(row, QStringLiteral("rowName"))), QStringLiteral("App00"));
        QCOMPARE(text(findItem(row, QStringLiteral("rowSize"))), Formatting::bytes(16 * 8192));
        // The largest entry's bar fills its row; the other bars are scaled against it.
        QCOMPARE(findItem(row, QStringLiteral("sizeBar"))->width(), row->width());
        const QList<ScanEntry> entries = resultOf(*m_model, derivedData).entries;
        QCOMPARE(entries.first().url, first);
        QQuickItem* ninth = view.item(QStringLiteral("entryRow.") + entries.at(8).url);
        QVERIFY(ninth);
        // The ninth entry is App08 with 8 blocks against App00's 16, so its bar takes half of the
        // row's width.
        QCOMPARE(findItem(ninth, QStringLiteral("sizeBar"))->width(),
                 row->width() * double(entries.at(8).size) / double(entries.first().size));
        QVERIFY(!shown(findItem(row, QStringLiteral("deleteButton"))));

        QQuickItem* reveal = findItem(row, QStringLiteral("revealButton"));
        // The button is hidden by opacity alone, which shown() does not notice, so the opacity
        // itself is compared before and after hovering.
        QCOMPARE(reveal->opacity(), 0.0);
        view.hover(row);
        QTRY_COMPARE(reveal->opacity(), 1.0);
        QStringList revealed;
        // The handler stands in for the Finder and writes to a local list by reference, so it is
        // removed right after the click, before the list goes out of scope.
        FinderReveal::setHandlerForTesting([&](const QString& path) { revealed.append(path); });
        view.click(reveal);
        FinderReveal::setHandlerForTesting({});
        QCOMPARE(revealed, QStringList{first});
        // The button lies inside the row, so its click must not reach the row and select the entry
        // as well.
        QVERIFY(m_model->selectedEntryIDs().isEmpty());

        QQuickItem* bar = view.item(QStringLiteral("selectionBar"));
        QQuickItem* selectAll = findItem(bar, QStringLiteral("selectAllButton"));
        QCOMPARE(text(selectAll), QStringLiteral("全选"));
        QCOMPARE(text(findItem(bar, QStringLiteral("selectionText"))),
                 QStringLiteral("已选 0/16 项 · ") + Formatting::bytes(0));

        RulePagePresenter* presenter = presenterOf(view);
        QVERIFY(presenter);
        // Made after the reveal click, so it holds only the changes that come from selecting.
        ModelWatch watch(presenter);
        view.click(findItem(row, QStringLiteral("rowName")));
        QVERIFY(m_model->selectedEntryIDs().contains(first));
        // Only the pressed row changes, and only its selection.
        QCOMPARE(watch.take(presenter->entries()), QStringList{"change 0 selected"});
        QTRY_COMPARE(findItem(row, QStringLiteral("checkCircle"))->property("symbol").toString(),
                     QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(text(findItem(bar, QStringLiteral("selectionText"))),
                 QStringLiteral("已选 1/16 项 · ") + Formatting::bytes(16 * 8192));

        view.click(selectAll);
        QCOMPARE(m_model->selection(resultOf(*m_model, derivedData)), RuleSelection::all);
        QTRY_COMPARE(text(selectAll), QStringLiteral("取消全选"));
        // Only rows 1 to 9 report a change: row 0 was selected already, and the entries 10 to 15
        // are selected in the model but have no row while the card is collapsed.
        QStringList others;
        for (int index = 1; index < 10; ++index)
            others.append(QStringLiteral("change %1 selected").arg(index));
        QCOMPARE(watch.take(presenter->entries()), others);
        view.click(selectAll);
        QCOMPARE(m_model->selection(resultOf(*m_model, derivedData)), RuleSelection::none);
    }

    // A report-only rule's rows show a dot and select nothing; its note offers the quoted command.
    void reportOnlyRowsAndCopy()
    {
        RulePageHarness::Window view(m_model.get(), docker);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        const QString disk =
            m_home->filePath(QStringLiteral("Library/Containers/com.docker.docker/Data/vms"));
        QQuickItem* row = view.item(QStringLiteral("entryRow.") + disk);
        QVERIFY(row);
        QCOMPARE(findItem(row, QStringLiteral("checkCircle"))->property("symbol").toString(),
                 QStringLiteral("circle.fill"));
        view.click(findItem(row, QStringLiteral("rowName")));
        QVERIFY(m_model->selectedEntryIDs().isEmpty());

        QQuickItem* box = view.item(QStringLiteral("reportOnlyBox"));
        QCOMPARE(text(findItem(box, QStringLiteral("noticeTitle"))),
                 QStringLiteral("此项只统计大小,不直接删除"));
        // Known other text, so the comparison below cannot pass on a command left in the clipboard
        // earlier.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QQuickItem* copy = findItem(box, QStringLiteral("copyCommandButton"));
        QVERIFY(shown(copy));
        view.click(copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("docker system prune"));
    }

    // A simulator row's delete button asks first; "取消" runs nothing, "删除" runs simctl delete.
    void deleteOneEntry_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("delete") << true;
    }

    void deleteOneEntry()
    {
        QFETCH(bool, confirm);
        // The log is the proof of what ran: the scripted tool appends its arguments to it. It is
        // removed first, so lines from an earlier data row do not count and a missing file means
        // that nothing was run.
        const QString log = m_home->filePath(QStringLiteral("xcrun.log"));
        QFile::remove(log);
        ActionTools tools = ActionTools::standard();
        tools.simulatorTool = m_home->filePath(QStringLiteral("bin/xcrun"));
        // The script only logs and reports success. The device's folder stays in the home, so the
        // next data row and the keyboard test find the same entry again.
        TestSupport::writeScript(tools.simulatorTool, "echo \"$@\" >> '" + log.toUtf8() + "'\nexit 0\n");
        m_model->setActionToolsForTesting(tools);

        RulePageHarness::Window view(m_model.get(), simulators);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        const QString device =
            m_home->filePath(QStringLiteral("Library/Developer/CoreSimulator/Devices/") + udid);
        QQuickItem* row = view.item(QStringLiteral("entryRow.") + device);
        QVERIFY(row);
        QQuickItem* remove = findItem(row, QStringLiteral("deleteButton"));
        QVERIFY(shown(remove));
        QCOMPARE(row->property("deleteToolTip").toString(), QStringLiteral("删除 ") + udid);
        view.click(remove);
        // Like the reveal button, the delete button must not select its row.
        QVERIFY(m_model->selectedEntryIDs().isEmpty());

        QQuickItem* title = nullptr;
        // The pointer is assigned inside the condition, so each retry looks the title up again
        // until the dialog has created it.
        QTRY_VERIFY((title = view.anyItem(QStringLiteral("dialogTitle"))) && title->isVisible());
        QCOMPARE(text(title), QStringLiteral("删除 %1?").arg(udid));
        QCOMPARE(text(view.anyItem(QStringLiteral("dialogMessage"))),
                 QStringLiteral("将执行 xcrun simctl delete,删除该模拟器及其全部数据(App、设置、照片等)。"));
        auto* presenter =
            qvariant_cast<QObject*>(view.item(QStringLiteral("pageUnderTest"))->property("presenter"));
        QVERIFY(presenter->property("hasPendingEntry").toBool());

        // Click only once the dialog has opened and its buttons have found their places.
        QObject* dialog = view.window()->findChild<QObject*>(QStringLiteral("entryDeleteDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem* button =
            view.anyItem(confirm ? QStringLiteral("dialogConfirm") : QStringLiteral("dialogCancel"));
        // The button's top and bottom edges must lie within the dialog. With the dialog at 100 and
        // 200 high, a button of height 30 passes at 250, as 280 <= 300, but not at 280, as 310 >
        // 300.
        auto buttonInside = [&] {
            const qreal top = dialog->property("y").toReal();
            const qreal y = button->mapToScene(QPointF(0, 0)).y();
            return y >= top && y + button->height() <= top + dialog->property("height").toReal();
        };
        QTRY_VERIFY(buttonInside());
        // Set up before the click, so that a summary arriving quickly is not missed.
        QSignalSpy summary(m_model.get(), &AppModel::lastSummaryChanged);
        view.click(button);
        // Both answers have to clear the pending entry, since the question is settled either way.
        QTRY_VERIFY(!presenter->property("hasPendingEntry").toBool());
        if (confirm) {
            QTRY_VERIFY(summary.count() >= 1);
            QFile file(log);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The whole file is compared, so a second run of the tool would fail here too.
            // trimmed() takes off the newline that echo adds.
            QCOMPARE(file.readAll().trimmed(), QByteArray("simctl delete ") + udid.toUtf8());
        } else {
            // There is no signal to wait for when nothing should happen. Events are handled so
            // that queued work can start, the pool is emptied, and events are handled again so
            // that results reach the model before the spy is read.
            QCoreApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            QCOMPARE(summary.count(), 0);
            QVERIFY(!QFile::exists(log));
        }
        m_model->setActionToolsForTesting(ActionTools::standard());
        // Later tests read this rule's result, so the test ends only when the model has one.
        QTRY_VERIFY(m_model->result(simulators));
    }

    // The run button starts the command; while it runs the card shows the indicator.
    void deleteOneEntryFromTheKeyboard_data()
    {
        // Key presses separated by spaces, with "+" joining a modifier to its key.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("deleted");

        // With one destructive choice "取消" is the default: Return never deletes.
        QTest::newRow("Return cancels") << "Return" << false;
        QTest::newRow("Enter cancels") << "Enter" << false;
        QTest::newRow("Space presses the focused cancel") << "Space" << false;
        // The dialog opens with the focus on cancel. With two buttons, going back one and going
        // forward one both end on delete, so this row and the next must act alike.
        QTest::newRow("Shift-Tab to delete") << "Shift+Tab Space" << true;
        QTest::newRow("Tab wraps to delete") << "Tab Space" << true;
        // Return takes the dialog's default and not the focused button: after Tab the focus is on
        // delete, yet nothing is deleted.
        QTest::newRow("Return away from the default") << "Tab Return" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Escape after Tab") << "Tab Escape" << false;
    }

    // A simulator row's delete confirmation takes the focus and works from the keyboard; while it
    // shows, Escape only closes it and the page stays.
    void deleteOneEntryFromTheKeyboard()
    {
        QFETCH(QString, keys);
        QFETCH(bool, deleted);
        const QString log = m_home->filePath(QStringLiteral("xcrun.log"));
        QFile::remove(log);
        ActionTools tools = ActionTools::standard();
        tools.simulatorTool = m_home->filePath(QStringLiteral("bin/xcrun"));
        TestSupport::writeScript(tools.simulatorTool, "echo \"$@\" >> '" + log.toUtf8() + "'\nexit 0\n");
        m_model->setActionToolsForTesting(tools);
        // Puts the model on this rule's route, so the later check of the route can tell whether
        // Escape also reached the page and led back to the category.
        m_model->showRule(simulators, false);

        RulePageHarness::Window view(m_model.get(), simulators);
        view.window()->requestActivate();
        // Being exposed is not enough here: key presses and the focus item need an active window.
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        // Kept for comparison, since closing the dialog must hand the focus back to where it was.
        QQuickItem* focusBefore = view.window()->activeFocusItem();
        const QString device =
            m_home->filePath(QStringLiteral("Library/Developer/CoreSimulator/Devices/") + udid);
        QQuickItem* row = view.item(QStringLiteral("entryRow.") + device);
        QVERIFY(row);
        view.click(findItem(row, QStringLiteral("deleteButton")));
        QObject* dialog = view.window()->findChild<QObject*>(QStringLiteral("entryDeleteDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(KeyPresses::holdsFocus(dialog->property("contentItem").value<QQuickItem*>()));
        auto* presenter =
            qvariant_cast<QObject*>(view.item(QStringLiteral("pageUnderTest"))->property("presenter"));

        QSignalSpy summary(m_model.get(), &AppModel::lastSummaryChanged);
        KeyPresses::press(view.window(), keys);
        QTRY_VERIFY(!dialog->property("opened").toBool());
        // Checked without waiting: once the dialog reports itself closed, the pending entry must
        // be gone already.
        QVERIFY(!presenter->property("hasPendingEntry").toBool());
        QCOMPARE(view.window()->activeFocusItem(), focusBefore);
        QCOMPARE(m_model->route(), Route::rule(simulators));
        if (deleted) {
            // The same summary as an earlier row's may not signal again: the tool's log tells.
            const auto logged = [&] {
                // Empty while the tool has not yet created its log, so the comparison below keeps
                // retrying instead of failing on a missing file.
                QFile file(log);
                return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
            };
            QTRY_COMPARE(logged(), QByteArray("simctl delete ") + udid.toUtf8());
            QTRY_VERIFY(m_model->lastSummary());
        } else {
            QCoreApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            QCOMPARE(summary.count(), 0);
            QVERIFY(!QFile::exists(log));
        }
        m_model->setActionToolsForTesting(ActionTools::standard());
        QTRY_VERIFY(m_model->result(simulators));
    }

    // Starts the rule's command from its card and follows it from start to end. Two files let the
    // test steer the scripted shell: the script creates one when it begins and loops until the
    // other exists, so the running state lasts as long as the checks need it.
    void runMaintenance()
    {
        const QString started = m_home->filePath(QStringLiteral("shell.started"));
        const QString release = m_home->filePath(QStringLiteral("shell.release"));
        ActionTools tools = ActionTools::standard();
        tools.maintenanceShell = m_home->filePath(QStringLiteral("bin/shell"));
        TestSupport::writeScript(tools.maintenanceShell, "echo \"$3\" > '" + started.toUtf8() +
                                                             "'\nwhile [ ! -e '" + release.toUtf8() +
                                                             "' ]; do sleep 0.02; done\nexit 0\n");
        m_model->setActionToolsForTesting(tools);

        RulePageHarness::Window view(m_model.get(), goBuild);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QQuickItem* card = view.item(QStringLiteral("maintenanceCard"));
        QCOMPARE(text(findItem(card, QStringLiteral("maintenanceCommand"))),
                 QStringLiteral("go clean -cache"));
        QQuickItem* run = findItem(card, QStringLiteral("runButton"));
        QVERIFY(shown(run) && run->isEnabled());
        QVERIFY(!shown(findItem(card, QStringLiteral("maintenanceRunning"))));
        view.click(run);
        QTRY_VERIFY(shown(findItem(card, QStringLiteral("maintenanceRunning"))));
        // The indicator takes the button's place, so the command cannot be started a second time
        // from here while it runs.
        QVERIFY(!shown(run));
        // The indicator could show before the process exists; this file proves that the script
        // itself is running before it is let go.
        QTRY_VERIFY(QFile::exists(started));
        TestSupport::writeFile(release);
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->runningCommandRuleID().has_value(), 30000);
        QTRY_VERIFY(shown(run));
        // The standard tools come back only after the command has ended. Emptying the pool and
        // handling the events then keeps the rest of this run out of the next test.
        m_model->setActionToolsForTesting(ActionTools::standard());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // The temporary folders rule with 61 small entries lists none and counts them in its footnote.
    void tmpFoldersFootnote()
    {
        RulePageHarness::Window view(m_model.get(), tmpFolders);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        const RuleScanResult result = resultOf(*m_model, tmpFolders);
        // At least 61 and not exactly, which is why the footnote's count and total below are taken
        // from the result.
        QVERIFY(result.entries.size() >= 61);
        QCOMPARE(rowCount(view), 0);
        QQuickItem* footnote = view.item(QStringLiteral("entriesFootnote"));
        QVERIFY(shown(footnote));
        QCOMPARE(text(footnote), QStringLiteral("其余 %1 项共 %2(单个 < 100 MB),可用上方「全选」整组勾选")
                                     .arg(result.entries.size())
                                     .arg(Formatting::bytes(result.totalSize())));
    }

    // The back row and the Escape key lead to the rule's category.
    void backToCategory_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("back row") << false;
        QTest::newRow("escape") << true;
    }

    void backToCategory()
    {
        QFETCH(bool, escape);
        // The model must be on the rule's route first, so that reaching the category below is a
        // real change in both data rows.
        m_model->showRule(derivedData, false);
        RulePageHarness::Window view(m_model.get(), derivedData);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        view.window()->requestActivate();
        if (escape)
            QTest::keyClick(view.window(), Qt::Key_Escape);
        else
            view.click(view.item(QStringLiteral("backRow")));
        QTRY_COMPARE(m_model->route(), Route::category(CleanRule::Category::xcode));
    }

    // Opening a session rule's page asks for its largest sessions.
    void loadAsksForSessions()
    {
        RulePageHarness::Window view(m_model.get(), derivedData);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        // The window opens on another rule, so the spy is in place before the page turns to the
        // session rule and the loading starts.
        QSignalSpy loading(m_model.get(), &AppModel::isLoadingTopSessionsChanged);
        view.setRuleID(QStringLiteral("code.codex-sessions"));
        // Not a retrying check: loading has to begin during setRuleID() itself.
        QVERIFY(loading.count() >= 1);
        // Waits for the loading to end and then empties the pool, so that no session work runs on
        // into the next test.
        QTRY_VERIFY(!m_model->isLoadingTopSessions());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // Screenshots of a few pages in both schemes, from the home named by BRIMWELL_DEMO_HOME (a home
    // made by scripts/make-demo-home); skipped without one.
    void screenshots()
    {
        const QByteArray demo = qgetenv("BRIMWELL_DEMO_HOME");
        if (demo.isEmpty())
            QSKIP("BRIMWELL_DEMO_HOME is not set");
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldTmp = qgetenv("TMPDIR");
        // Set before the model is made, so that its scan reads the demo home and not the shared
        // temporary one.
        qputenv("HOME", demo);
        qputenv("TMPDIR", demo + "/var/folders/zz/T");
        {
            // The inner block ends the model and the drain before the old environment is put back,
            // so their work never sees the switch.
            PoolDrain drain;
            AppModel model;
            scanAndWait(model);
            const QString folder = QStringLiteral(BRIMWELL_TEST_BINARY_DIR "/screenshots");
            QDir().mkpath(folder);
            // Seven rules in two schemes make fourteen images, with names such as
            // rulepage-tool.docker-dark.png.
            for (const QString& id :
                 {derivedData, docker, simulators, QStringLiteral("pm.homebrew"),
                  QStringLiteral("tool.ollama"), tmpFolders, QStringLiteral("tool.orbstack")}) {
                for (const bool dark : {false, true}) {
                    RulePageHarness::Window view(&model, id, dark);
                    QVERIFY(QTest::qWaitForWindowExposed(view.window()));
                    QTest::qWait(50);
                    const QImage image = view.window()->grabWindow();
                    QVERIFY(image.save(folder + QStringLiteral("/rulepage-") + id +
                                       (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
                }
            }
        }
        qputenv("HOME", oldHome);
        qputenv("TMPDIR", oldTmp);
    }
};

// Supplies main() with an application object, which the windows and the clipboard need. The moc
// file is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestRulePageView)
#include "tst_rulepage_view.moc"
