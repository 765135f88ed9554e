#include "AppModelFixture.h"
#include "ModelWatch.h"
#include "OverviewHarness.h"
#include "RowTables.h"
#include "ScanHold.h"
#include "panels/OverviewPresenter.h"
#include "rules/BuiltinRules.h"

#include "text/AppLanguage.h"
#include "text/Formatting.h"
#include "text/Localization.h"
#include "theme/RuleStyle.h"
#include "theme/SpringCurve.h"
#include "theme/SystemColor.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;
using OverviewHarness::findItem;

namespace {

const QString derivedData = QStringLiteral("xcode.derived-data");
const QString docker = QStringLiteral("tool.docker");
const QString installers = QStringLiteral("sys.downloads-installers");
const QString xcodeCaches = QStringLiteral("xcode.xcode-caches");

// Two DerivedData folders, an Xcode cache, npm, Docker Desktop's disk (report-only) and an empty
// installer in Downloads (a rule whose only entry has no bytes).
void makeFixture(const TestSupport::TemporaryHome& home)
{
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/App/a"), 40 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/Other/b"), 10 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/com.apple.dt.Xcode/a"), 20 * 8192);
    makeFile(home, QStringLiteral(".npm/_cacache/a"), 6 * 8192);
    makeFile(home, QStringLiteral("Library/Containers/com.docker.docker/Data/vms/a"), 8192);
    makeFile(home, QStringLiteral("Downloads/empty.dmg"), 0);
}

bool shown(QQuickItem* item)
{
    return item && item->isVisible() && item->opacity() == 1.0;
}

// A group or card that is not in its list has no item at all.
bool hidden(QQuickItem* item)
{
    return !item || !item->isVisible();
}

QString text(QQuickItem* item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// The opacity the item is drawn with: its own times that of every item above it.
qreal drawnOpacity(QQuickItem* item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Shown, laid out with a size, and drawn fully opaque.
bool drawnWhole(QQuickItem* item)
{
    return item && item->isVisible() && item->width() > 0 && item->height() > 0 && drawnOpacity(item) == 1.0;
}

// Scrolls a list or page by `distance` below its top, as far as its content allows.
void scrollDown(QQuickItem* flickable, qreal distance)
{
    const qreal top = flickable->property("originY").toReal();
    const qreal most = flickable->property("contentHeight").toReal() - flickable->height();
    flickable->setProperty("contentY", top + std::min(distance, most));
}

// The list or page shows the top of its content.
bool atTop(QQuickItem* flickable)
{
    return flickable && qFuzzyCompare(flickable->property("contentY").toReal() + 1,
                                      flickable->property("originY").toReal() + 1);
}

// The top of `item`, in the coordinates of the list or page that shows it.
qreal topIn(QQuickItem* item, QQuickItem* flickable)
{
    return item->mapToItem(flickable, QPointF(0, 0)).y();
}

// A result of the rule `id` with one entry of `size` bytes below the home folder.
RuleScanResult resultWithEntry(const TestSupport::TemporaryHome& home, const QString& id, qint64 size)
{
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == id)
            return RuleScanResult{rule, {ScanEntry{home.filePath(id), size, std::nullopt}}};
    }
    return {};
}

QColor colorOf(QQuickItem* item, const char* property)
{
    return QQmlProperty::read(item, QString::fromLatin1(property)).value<QColor>();
}

} // namespace

class TestOverview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Localization::setLanguage(AppLanguage::chinese); }
    void init() { failOnRowTableMismatch(); }
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    // While the first scan runs and nothing has arrived the list is empty without a note; once the
    // scan is over with nothing found it says so.
    void emptyWhileBusyThenCleanNote()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        AppModel model;
        OverviewHarness::Window view(&model);
        QVERIFY(view.window());
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));

        QQuickItem* note = view.item(QStringLiteral("cleanNote"));
        QVERIFY(note);
        model.scan();
        QVERIFY(model.isBusy());
        QVERIFY(model.results().isEmpty());
        QVERIFY(!note->isVisible());
        for (const QString& category : {QStringLiteral("xcode"), QStringLiteral("pm"), QStringLiteral("sys")})
            QVERIFY(hidden(view.item(QStringLiteral("group.") + category)));

        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(text(findItem(note, QStringLiteral("noteTitle"))), QStringLiteral("已经很干净了"));
        QCOMPARE(text(findItem(note, QStringLiteral("noteDescription"))),
                 QStringLiteral("没有发现可清理的缓存;可在右上角选项里打开「显示空项」"));
        QVERIFY(hidden(view.item(QStringLiteral("backButton"))));
    }

    // The groups and cards are item models that announce only the rows a change touches: results
    // arriving during the first scan insert groups while it runs, a selection toggle changes the look
    // of one card, an expansion one group's flag, a grown result moves its card and changes its size.
    void listsAnnounceOnlyWhatChanges_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("xcodeCards");

        QTest::newRow("select a rule")
            << "select" << QStringList{} << QStringList{"change 0 look,symbol,selected"};
        QTest::newRow("select one entry")
            << "entry" << QStringList{} << QStringList{"change 0 look,symbol,selected"};
        QTest::newRow("expand a group") << "expand" << QStringList{"change 1 collapsed"} << QStringList{};
        QTest::newRow("a result grows past another")
            // The chart's colours of every group follow the new shares.
            << "grow"
            << QStringList{"change 0 summary,total,dotLight,dotDark", "change 1 dotLight,dotDark",
                           "change 2 dotLight,dotDark"}
            << QStringList{"move 1>0", "change 0 total,sizeText"};
    }

    void listsAnnounceOnlyWhatChanges()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, xcodeCards);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        auto* presenter = qobject_cast<OverviewPresenter*>(
            view.item(QStringLiteral("panelUnderTest"))->property("presenter").value<QObject*>());
        QVERIFY(presenter);
        for (const CleanRule::Category category : allCategories())
            presenter->cards(category);
        ModelWatch watch(presenter);
        bool groupsWhileBusy = false;
        connect(presenter->groups(), &QAbstractItemModel::rowsInserted, this,
                [&] { groupsWhileBusy = groupsWhileBusy || model.isBusy(); });
        scanAndWait(model);
        QVERIFY(groupsWhileBusy);
        QCOMPARE(presenter->groups()->count(), 3);
        RowListModel* xcode = presenter->cards(CleanRule::Category::xcode);
        QCOMPARE(xcode->indexOf(derivedData), 0);
        watch.clear();

        const RuleScanResult result = resultOf(model, derivedData);
        if (action == QStringLiteral("select")) {
            model.toggleRule(result);
        } else if (action == QStringLiteral("entry")) {
            model.toggleEntry(result, result.entries.first().id());
        } else if (action == QStringLiteral("expand")) {
            model.toggleExpansion(CleanRule::Category::packageManager);
        } else {
            makeFile(home, QStringLiteral("Library/Caches/com.apple.dt.Xcode/b"), 100 * 8192);
            rescanAndWait(model, {xcodeCaches});
            QCOMPARE(xcode->indexOf(xcodeCaches), 0);
        }
        QCOMPARE(watch.take(presenter->groups()), groups);
        QCOMPARE(watch.take(xcode), xcodeCards);
        for (const CleanRule::Category category : allCategories()) {
            if (category != CleanRule::Category::xcode)
                QCOMPARE(watch.take(presenter->cards(category)), QStringList());
        }
    }

    // A collapsed group shows its summary and no cards; expanded, the cards fade in and the
    // summary goes; collapsing brings the summary back.
    void collapsedSummaryAndExpandedCards()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));

        QQuickItem* header = view.item(QStringLiteral("groupHeader.xcode"));
        QVERIFY(header);
        QQuickItem* summary = findItem(header, QStringLiteral("groupSummary"));
        QQuickItem* cards = view.item(QStringLiteral("cards.xcode"));
        QVERIFY(summary && cards);
        QTRY_VERIFY(shown(view.item(QStringLiteral("group.xcode"))));
        QVERIFY(summary->isVisible());
        QCOMPARE(text(summary), model.visibleGroups().first().summary());
        QCOMPARE(text(findItem(header, QStringLiteral("groupCount"))), QStringLiteral("2 项"));
        QCOMPARE(text(findItem(header, QStringLiteral("groupName"))),
                 displayName(CleanRule::Category::xcode));
        QVERIFY(!cards->isVisible());

        view.click(header);
        QVERIFY(!model.collapsedCategories().contains(CleanRule::Category::xcode));
        QVERIFY(!summary->isVisible());
        QTRY_VERIFY(shown(cards));
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + derivedData)));
        QCOMPARE(
            text(findItem(view.item(QStringLiteral("ruleCard.") + derivedData), QStringLiteral("ruleSize"))),
            Formatting::bytes(50 * 8192));
        // Cards stand in the group's order, largest first.
        QVERIFY(view.item(QStringLiteral("ruleCard.") + derivedData)->y() <
                view.item(QStringLiteral("ruleCard.xcode.xcode-caches"))->y());

        view.click(header);
        QVERIFY(summary->isVisible());
        QTRY_VERIFY(!cards->isVisible());
    }

    void checkboxLooks_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("bordered");

        QTest::newRow("report-only with bytes") << docker << "none"
                                                << "reportOnly"
                                                << "info.circle" << false << false;
        QTest::newRow("no bytes") << installers << "none"
                                  << "empty"
                                  << "circle.dashed" << false << false;
        QTest::newRow("nothing selected") << derivedData << "none"
                                          << "none"
                                          << "circle" << true << false;
        QTest::newRow("one entry selected") << derivedData << "one"
                                            << "partial"
                                            << "minus.circle.fill" << true << true;
        QTest::newRow("all selected") << derivedData << "all"
                                      << "all"
                                      << "checkmark.circle.fill" << true << true;
        QTest::newRow("all then none") << derivedData << "all,none"
                                       << "none"
                                       << "circle" << true << false;
    }

    void checkboxLooks()
    {
        QFETCH(QString, ruleID);
        QFETCH(QString, selection);
        QFETCH(QString, look);
        QFETCH(QString, symbol);
        QFETCH(bool, enabled);
        QFETCH(bool, bordered);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        model.setShowEmptyRules(true);
        const RuleScanResult result = resultOf(model, ruleID);
        for (const QString& step : selection.split(QLatin1Char(','))) {
            if (step == QStringLiteral("one"))
                model.toggleEntry(result, result.entries.first().id());
            else if (step == QStringLiteral("all") || (step == QStringLiteral("none") && selection != step))
                model.toggleRule(result);
        }
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        model.toggleExpansion(result.rule.category);

        // A group builds its cards when it opens.
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + ruleID)));
        QQuickItem* card = view.item(QStringLiteral("ruleCard.") + ruleID);
        QQuickItem* box = findItem(card, QStringLiteral("checkbox"));
        QVERIFY(box);
        QCOMPARE(box->property("look").toString(), look);
        QCOMPARE(box->property("symbol").toString(), symbol);
        QCOMPARE(box->isEnabled(), enabled);
        QCOMPARE(box->property("toolTipText").toString(),
                 enabled ? QStringLiteral("勾选/取消整组") : QString());

        const QColor border = colorOf(findItem(card, QStringLiteral("cardBackground")), "border.color");
        if (bordered) {
            QColor expected = systemColor(RuleStyle::style(result.rule).color).light;
            expected.setAlphaF(0.45f);
            QCOMPARE(border.rgb(), expected.rgb());
            QVERIFY(qAbs(border.alphaF() - 0.45) < 0.01);
        } else {
            QCOMPARE(border.alpha(), 0);
        }

        // A size of 0 is drawn in the tertiary colour, any other in the primary one.
        QQuickItem* size = findItem(card, QStringLiteral("ruleSize"));
        QQuickItem* name = findItem(card, QStringLiteral("ruleName"));
        const bool dim = colorOf(size, "color") != colorOf(name, "color");
        QCOMPARE(dim, result.totalSize() < 1);
    }

    // The check box toggles the selection and stays on the overview; the rest of the card opens
    // the rule page.
    void checkboxTogglesCardOpens()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        model.toggleExpansion(CleanRule::Category::xcode);
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + derivedData)));
        QQuickItem* card = view.item(QStringLiteral("ruleCard.") + derivedData);
        QTRY_VERIFY(shown(view.item(QStringLiteral("cards.xcode"))));

        view.click(findItem(card, QStringLiteral("checkbox")));
        QCOMPARE(model.selection(resultOf(model, derivedData)), RuleSelection::all);
        QCOMPARE(model.route(), Route::overview());
        QCOMPARE(findItem(card, QStringLiteral("checkbox"))->property("look").toString(),
                 QStringLiteral("all"));

        view.click(findItem(card, QStringLiteral("checkbox")));
        QCOMPARE(model.selection(resultOf(model, derivedData)), RuleSelection::none);
        QCOMPARE(model.route(), Route::overview());

        view.click(findItem(card, QStringLiteral("ruleName")));
        QCOMPARE(model.route(), Route::rule(derivedData));
        QCOMPARE(model.selection(resultOf(model, derivedData)), RuleSelection::none);

        // A disabled box does nothing, not even open the page.
        model.showOverview(false);
        model.toggleExpansion(CleanRule::Category::tool);
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + docker)));
        QQuickItem* dockerCard = view.item(QStringLiteral("ruleCard.") + docker);
        QTRY_VERIFY(shown(view.item(QStringLiteral("cards.tool"))));
        view.click(findItem(dockerCard, QStringLiteral("checkbox")));
        QVERIFY(model.selectedEntryIDs().isEmpty());
    }

    // Escape and the back button lead from a category back to the overview; in the overview there
    // is no back button and Escape changes nothing.
    void backButtonAndEscape()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* back = view.item(QStringLiteral("backButton"));
        QVERIFY(back);

        QVERIFY(!back->isVisible());
        QTest::keyClick(view.window(), Qt::Key_Escape);
        QCOMPARE(model.route(), Route::overview());

        model.showCategory(QStringLiteral("pm"), false);
        QVERIFY(back->isVisible());
        QCOMPARE(text(findItem(back, QStringLiteral("backLabel"))), QStringLiteral("全部分类"));
        QTRY_VERIFY(shown(view.item(QStringLiteral("group.pm"))));
        QTRY_VERIFY(hidden(view.item(QStringLiteral("group.xcode"))));
        QSignalSpy animated(&model, &AppModel::animatedChanged);
        QTest::keyClick(view.window(), Qt::Key_Escape);
        QCOMPARE(model.route(), Route::overview());
        QCOMPARE(animated.count(), 2);
        QVERIFY(!back->isVisible());

        model.showCategory(QStringLiteral("pm"), false);
        QTRY_VERIFY(back->isVisible());
        view.click(back);
        QCOMPARE(model.route(), Route::overview());

        // A category without a visible group: the back button and the clean note.
        model.showCategory(QStringLiteral("rt"), false);
        QVERIFY(back->isVisible());
        QVERIFY(view.item(QStringLiteral("cleanNote"))->isVisible());
        QTRY_VERIFY(hidden(view.item(QStringLiteral("group.pm"))));
    }

    void ruleRoute()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QQuickItem* missing = view.item(QStringLiteral("missingRuleNote"));
        QQuickItem* page = view.item(QStringLiteral("rulePage"));
        QQuickItem* list = view.item(QStringLiteral("overviewList"));
        QVERIFY(missing && page && list);
        QVERIFY(!missing->isVisible());

        model.showRule(QStringLiteral("no.such.rule"), true);
        QTRY_VERIFY(shown(missing));
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(text(findItem(missing, QStringLiteral("noteTitle"))), QStringLiteral("该项已不存在"));
        QCOMPARE(missing->property("symbol").toString(), QStringLiteral("questionmark.folder"));
        QVERIFY(!findItem(missing, QStringLiteral("noteDescription"))->isVisible());

        model.showRule(derivedData, true);
        QTRY_VERIFY(shown(page));
        QTRY_VERIFY(!missing->isVisible());
    }

    // Switching empty rules on brings zero-size cards and a group of only zero-size results in with
    // the spring; switching off takes them away again.
    void emptyRulesAnimate()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        auto* presenter = qobject_cast<OverviewPresenter*>(
            view.item(QStringLiteral("panelUnderTest"))->property("presenter").value<QObject*>());
        QVERIFY(presenter);
        auto system = [&] { return view.item(QStringLiteral("group.sys")); };
        auto zeroCard = [&] { return view.item(QStringLiteral("ruleCard.xcode.archives")); };
        QVERIFY(hidden(system()));
        model.toggleExpansion(CleanRule::Category::xcode);
        QTRY_VERIFY(hidden(zeroCard()));
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + derivedData)));
        for (const CleanRule::Category category : allCategories())
            presenter->cards(category);
        ModelWatch watch(presenter);

        QSignalSpy animated(presenter, SIGNAL(animatedChanged()));
        model.setShowEmptyRules(true);
        QCOMPARE(animated.count(), 2);
        QVERIFY(!presenter->property("animated").toBool());
        // The new group and card come in with the spring: they are laid out see-through at first.
        QVERIFY(presenter->groups()->animated());
        QVERIFY(presenter->cards(CleanRule::Category::xcode)->animated());
        view.settle();
        QVERIFY(system() && system()->opacity() < 1);
        QVERIFY(zeroCard() && zeroCard()->opacity() < 1);
        QTRY_VERIFY(shown(system()));
        QTRY_VERIFY(shown(zeroCard()));
        QCOMPARE(text(findItem(view.item(QStringLiteral("groupHeader.sys")), QStringLiteral("groupCount"))),
                 QStringLiteral("2 项"));
        QVERIFY(watch.take(presenter->groups()).contains(QStringLiteral("insert 3-5")));

        // Switched off, they stay while they fade out, then go.
        model.setShowEmptyRules(false);
        view.settle();
        QVERIFY(system() && system()->isVisible());
        QVERIFY(zeroCard() && zeroCard()->isVisible());
        QTRY_VERIFY(hidden(system()));
        QTRY_VERIFY(hidden(zeroCard()));
        QTRY_VERIFY(!system() && !zeroCard());
        QVERIFY(shown(view.item(QStringLiteral("ruleCard.") + derivedData)));
        QVERIFY(watch.take(presenter->groups()).contains(QStringLiteral("remove 3-5")));
    }

    // A card that arrives while a scan streams in fades in; when the next result moves it within its
    // group, or a card arriving above pushes it down, before the fade has ended, it still ends drawn
    // fully opaque. So it does when its list changes order outside the spring.
    void cardMovedDuringItsFadeEndsOpaque_data()
    {
        QTest::addColumn<QString>("nextRule"); // empty: the card list's last row moves to the top at once
        QTest::addColumn<qint64>("nextSize");
        QTest::addColumn<QStringList>("order");

        const QString deviceSupport = QStringLiteral("xcode.device-support");
        const QString archives = QStringLiteral("xcode.archives");
        // The card arrives last, with 100 000 bytes.
        QTest::newRow("moved to the top")
            << deviceSupport << qint64(1'000'000) << QStringList{deviceSupport, derivedData, xcodeCaches};
        QTest::newRow("pushed down by a card above")
            << archives << qint64(1'000'000)
            << QStringList{archives, derivedData, xcodeCaches, deviceSupport};
        QTest::newRow("moved outside the spring")
            << QString() << qint64(0) << QStringList{deviceSupport, derivedData, xcodeCaches};
    }
    void cardMovedDuringItsFadeEndsOpaque()
    {
        QFETCH(QString, nextRule);
        QFETCH(qint64, nextSize);
        QFETCH(QStringList, order);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        model.toggleExpansion(CleanRule::Category::xcode);
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + xcodeCaches)));
        auto card = [&] { return view.item(QStringLiteral("ruleCard.xcode.device-support")); };

        // Results merged as the scan delivers them, each in the spring.
        ModelHost& host = model;
        host.apply(resultWithEntry(home, QStringLiteral("xcode.device-support"), 100'000));
        view.settle();
        QVERIFY(card() && card()->opacity() < 1);
        if (nextRule.isEmpty()) {
            auto* presenter = qobject_cast<OverviewPresenter*>(
                view.item(QStringLiteral("panelUnderTest"))->property("presenter").value<QObject*>());
            QVERIFY(presenter);
            RowListModel* cards = presenter->cards(CleanRule::Category::xcode);
            QList<RowListModel::Row> rows = cards->rows();
            rows.move(rows.size() - 1, 0);
            cards->setRows(rows, false);
        } else {
            host.apply(resultWithEntry(home, nextRule, nextSize));
        }
        view.settle();

        QTRY_VERIFY2(drawnOpacity(card()) == 1.0, qPrintable(QString::number(drawnOpacity(card()))));
        QVERIFY(card()->isVisible());
        // Laid out in the group's new order, each card opaque.
        qreal above = -1;
        for (const QString& id : order) {
            QQuickItem* item = view.item(QStringLiteral("ruleCard.") + id);
            QTRY_VERIFY2(drawnWhole(item), qPrintable(id));
            QTRY_VERIFY2(item->y() > above, qPrintable(id));
            above = item->y();
        }
    }

    // While the first scan runs, every group that has arrived stands in the list, whole and opaque,
    // before the scan ends: the list does not wait for the end to show them.
    void groupsShowWhileTheScanRuns()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        ScanHold hold(home);
        AppModel model;
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));

        model.scan();
        QTRY_COMPARE_WITH_TIMEOUT(model.scannedRuleCount(), qlonglong(model.scanRules().size()), 60000);
        QVERIFY(model.isBusy());
        QCOMPARE(model.visibleGroups().size(), 3);
        for (const QString& category :
             {QStringLiteral("xcode"), QStringLiteral("pm"), QStringLiteral("tool")}) {
            QTRY_VERIFY2(drawnWhole(view.item(QStringLiteral("groupHeader.") + category)),
                         qPrintable(category));
            QVERIFY(drawnWhole(
                findItem(view.item(QStringLiteral("groupHeader.") + category), QStringLiteral("groupName"))));
        }
        QVERIFY(model.isBusy());
        QVERIFY(!view.item(QStringLiteral("cleanNote"))->isVisible());

        // The headers stand one below the other inside the panel.
        QQuickItem* panel = view.item(QStringLiteral("panelUnderTest"));
        qreal below = -1;
        for (const QString& category :
             {QStringLiteral("xcode"), QStringLiteral("pm"), QStringLiteral("tool")}) {
            QQuickItem* header = view.item(QStringLiteral("groupHeader.") + category);
            const QRectF rect = header->mapRectToItem(panel, QRectF(0, 0, header->width(), header->height()));
            QVERIFY2(rect.top() >= below && rect.bottom() <= panel->height(), qPrintable(category));
            below = rect.bottom();
        }

        hold.release();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
    }

    // Every route opens its list or page at the top, however far the previous one was scrolled:
    // Escape (or the back row) from a rule page shows the category list from its back button, the
    // way back (Escape or the back button) shows the overview from its first group, and a rule page
    // starts at its header, also right after another one.
    void routesOpenAtTheirTop_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::newRow("Escape") << true;
        QTest::newRow("back buttons") << false;
    }
    void routesOpenAtTheirTop()
    {
        QFETCH(bool, keys);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        for (int index = 0; index < 12; ++index) {
            makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/P%1/a").arg(index), 8192);
            makeFile(home, QStringLiteral("Library/Caches/Homebrew/bottle%1.tar.gz").arg(index), 8192);
        }
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        model.setShowEmptyRules(true);
        for (const CleanRule::Category category : allCategories())
            model.toggleExpansion(category);
        OverviewHarness::Window view(&model);
        // A short window, so the rule page scrolls too.
        view.window()->setHeight(460);
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* list = view.item(QStringLiteral("overviewList"));
        QQuickItem* page = view.item(QStringLiteral("rulePageScroll"));
        QVERIFY(list && page);
        QTRY_VERIFY(shown(view.item(QStringLiteral("ruleCard.") + derivedData)));

        // Laid out at once, then again once every spring has run out.
        const auto settle = [&](int pass) {
            if (pass > 0)
                QTest::qWait(SpringCurve::standardDurationMs() + 100);
            view.settle();
        };
        settle(1);
        QVERIFY(list->property("contentHeight").toReal() > 3 * list->height());

        // Far down the overview, a rule page opens at its header.
        scrollDown(list, 3 * list->height());
        QVERIFY(!atTop(list));
        model.showRule(derivedData, true);
        settle(0);
        QVERIFY(page->isVisible());
        QVERIFY(atTop(page));
        settle(1);
        QVERIFY(page->property("contentHeight").toReal() > page->height() + 200);
        scrollDown(page, 200);

        // Back to its category: the list from its back button.
        if (keys) {
            QTest::keyClick(view.window(), Qt::Key_Escape);
        } else {
            // The back row stands at the page's top.
            scrollDown(page, 0);
            view.click(view.item(QStringLiteral("backRow")));
        }
        QCOMPARE(model.route(), Route::category(CleanRule::Category::xcode));
        QQuickItem* back = view.item(QStringLiteral("backButton"));
        for (int pass = 0; pass < 2; ++pass) {
            settle(pass);
            QVERIFY(list->isVisible() && back->isVisible());
            QVERIFY(atTop(list));
            QCOMPARE(topIn(back, list), 6.0);
        }
        // (The back button has to be in view to be clicked.)
        if (keys) {
            scrollDown(list, 300);
            QVERIFY(!atTop(list));
        }

        // Back to the overview: the list from its first group.
        if (keys)
            QTest::keyClick(view.window(), Qt::Key_Escape);
        else
            view.click(back);
        QCOMPARE(model.route(), Route::overview());
        QQuickItem* first = view.item(QStringLiteral("group.xcode"));
        for (int pass = 0; pass < 2; ++pass) {
            settle(pass);
            QVERIFY(atTop(list));
            QCOMPARE(topIn(first, list), 6.0);
        }

        // A rule page opens at its header when it follows another one straight away, too.
        model.showRule(derivedData, true);
        settle(0);
        QVERIFY(atTop(page));
        scrollDown(page, 200);
        QVERIFY(!atTop(page));
        model.showRule(QStringLiteral("pm.homebrew"), true);
        settle(0);
        QVERIFY(page->property("contentHeight").toReal() > page->height() + 200);
        QVERIFY(atTop(page));
        QCOMPARE(topIn(view.item(QStringLiteral("backRow")), page), 6.0);
    }

    // A route change puts one page in place of the other: at no moment, from the change until its
    // spring has run out, do two pages show at once, and the page that shows is fully opaque. A
    // category list that comes in place of a rule page shows its own group alone from the start,
    // without the other groups folding away.
    void routeChangeShowsOnePage_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // A group that must not show after the change.
        QTest::addColumn<QString>("foreign");
        QTest::newRow("overview to rule") << "overview" << derivedData << "";
        QTest::newRow("rule to category") << derivedData << "xcode"
                                          << "pm";
        QTest::newRow("missing rule to category") << "no.such.rule"
                                                  << "pm"
                                                  << "xcode";
        QTest::newRow("category to rule") << "xcode" << derivedData << "";
        QTest::newRow("rule to missing rule") << derivedData << "no.such.rule"
                                              << "";
        QTest::newRow("missing rule to overview") << "no.such.rule"
                                                  << "overview"
                                                  << "";
    }
    void routeChangeShowsOnePage()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, foreign);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        model.toggleExpansion(CleanRule::Category::xcode);
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        const auto go = [&](const QString& route) {
            if (route == QStringLiteral("overview"))
                model.showOverview(true);
            else if (route.contains(QLatin1Char('.')))
                model.showRule(route, true);
            else
                model.showCategory(route, true);
        };
        go(from);
        view.settle();
        QTest::qWait(SpringCurve::standardDurationMs() + 100);

        const QList<QQuickItem*> pages{view.item(QStringLiteral("overviewList")),
                                       view.item(QStringLiteral("rulePage")),
                                       view.item(QStringLiteral("missingRuleNote"))};
        QStringList faults;
        int samples = 0;
        const auto sample = [&] {
            ++samples;
            int showing = 0;
            for (QQuickItem* page : pages) {
                if (!page->isVisible())
                    continue;
                ++showing;
                if (drawnOpacity(page) < 1)
                    faults.append(
                        QStringLiteral("%1 at opacity %2").arg(page->objectName()).arg(drawnOpacity(page)));
            }
            if (showing != 1)
                faults.append(QStringLiteral("%1 pages showing").arg(showing));
            if (!foreign.isEmpty() && !hidden(view.item(QStringLiteral("group.") + foreign)))
                faults.append(QStringLiteral("group %1 showing").arg(foreign));
        };
        connect(view.window(), &QQuickWindow::afterAnimating, this, sample);
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, this, [&] {
            sample();
            view.window()->update();
        });
        ticks.start(5);
        go(to);
        sample();
        QTest::qWait(SpringCurve::standardDurationMs() + 100);
        ticks.stop();
        disconnect(view.window(), &QQuickWindow::afterAnimating, this, nullptr);
        QVERIFY(samples > 20);
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 4).join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
