/*
 * Drives the overview's bottom bar in a QML window and checks its texts, clean confirmation,
 * outcome line and disk status against the model behind it. The window tests share one path: a
 * temporary home filled by makeFixture, a model that scans it, usually a selection, then a window
 * whose items are looked up by object name. Rules about wording, symbols and colours are checked
 * directly on BottomBarText, without a window. The language is shared state: init() sets Chinese
 * before each row because most expected strings are Chinese literals, so a test may switch it
 * without undoing that.
 */
#include "AppModelFixture.h"
#include "KeyPresses.h"
#include "OverviewHarness.h"
#include "RowTables.h"

#include "app/Preferences.h"
#include "model/ActionSummary.h"
#include "model/ActionTools.h"
#include "model/Route.h"
#include "panels/BottomBarText.h"
#include "text/AppLanguage.h"
#include "text/Formatting.h"
#include "text/Localization.h"
#include "theme/ColorContrast.h"
#include "theme/SystemColor.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlProperty>
#include <QStorageInfo>
#include <QtQml/qqmlextensionplugin.h>

#include <limits>

// A statically linked QML plugin is kept by the linker only if something refers to its class;
// without this line the window's QML could miss its types.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;
using OverviewHarness::findItem;

namespace {

// What a confirmation's answer did to the selection.
enum class Outcome { trash, deleted, cancelled };

// Decimal, matching the expected strings: 3 * GB / 2 is 1,500,000,000 bytes and reads "1.5 GB". It
// is 64-bit because 5 * GB already exceeds the range of an int.
constexpr qint64 GB = 1000LL * 1000 * 1000;
// The rule most tests select. On the fixture it yields two entries, App and Other, of 50 * 8192 =
// 409,600 bytes together, which is where the expected "2" and that sum come from.
const QString derivedData = QStringLiteral("xcode.derived-data");
// The rule that finds the empty .dmg of the fixture, the one entry that can be selected without
// adding any bytes.
const QString installers = QStringLiteral("sys.downloads-installers");

// Must run before the model scans. Several tests count on exactly two DerivedData folders and on
// their sizes of 40 and 10 blocks of 8192 bytes, so changing those changes the expected titles,
// labels and counts.
void makeFixture(const TestSupport::TemporaryHome& home)
{
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/App/a"), 40 * 8192);
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/Other/b"), 10 * 8192);
    makeFile(home, QStringLiteral("Library/Containers/com.docker.docker/Data/vms/a"), 8192);
    // Zero bytes on purpose: zeroByteSelection needs an entry that raises the count to 1 and
    // leaves the byte sum at 0.
    makeFile(home, QStringLiteral("Downloads/empty.dmg"), 0);
}

// A null item gives a visible marker instead of a crash, so a renamed or absent item fails the
// comparison with a readable message.
QString text(QQuickItem* item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Reads the popup object held in the named property of `item`, which must not be null. A Qt Quick
// popup reports `opened` only once its enter transition has finished, so callers poll for it with
// QTRY_VERIFY. False covers a popup that is still opening or closing, and also a property that
// holds no object.
bool isOpen(QQuickItem* item, const char* popup)
{
    auto* object = item->property(popup).value<QObject*>();
    return object && object->property("opened").toBool();
}

// What the dialog of `bar` shows inside its card.
QQuickItem* confirmationContent(QQuickItem* bar)
{
    // The content item is what the focus check needs: the dialog object itself is not an item and
    // cannot be an ancestor of the focused one.
    auto* dialog = bar->property("confirmation").value<QObject*>();
    return dialog ? dialog->property("contentItem").value<QQuickItem*>() : nullptr;
}

// The buttons of the clean confirmation whose focus ring shows.
QStringList ringedButtons(const OverviewHarness::Window& view)
{
    // Names are collected in a fixed order, so comparing the result with a one-element list proves
    // both that the right ring shows and that the other two do not.
    QStringList ringed;
    for (const QString& name :
         {QStringLiteral("dialogSafe"), QStringLiteral("dialogConfirm"), QStringLiteral("dialogCancel")}) {
        // The buttons share the object name "focusRing" for their rings, so the search starts at
        // the button and not at the window.
        QQuickItem* ring = findItem(view.item(name), QStringLiteral("focusRing"));
        if (ring && ring->isVisible())
            ringed.append(name);
    }
    return ringed;
}

} // namespace

// Lets a test data column carry Outcome through the meta-type system. The macro specialises a Qt
// template and therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Outcome)

class TestOverviewBottomBar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per test function, so a row that
    // leaves the language changed does not affect the next.
    void init()
    {
        Localization::setLanguage(AppLanguage::chinese);
        failOnRowTableMismatch();
    }
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    void selectionStatus_data()
    {
        // Qt Test checks that a streamed value has exactly the column's type, hence the LL
        // suffixes in the rows: a plain 0 is an int and would not fit a qint64 column.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("hasDisk");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing selected") << 0LL << 0LL << true << "已选 0 项";
        // A disk reading is present here, so the remaining space is left out because of the 0
        // bytes alone.
        QTest::newRow("entries of 0 bytes") << 2LL << 0LL << true << "已选 2 项";
        QTest::newRow("no disk reading") << 3LL << 5 * GB << false << "已选 3 项";
        QTest::newRow("below the total") << 1LL << 5 * GB << true << "已选 1 项 · 清理后剩余 100 GB";
        // 98 GB and one byte still reads "98 GB" after rounding, but a single byte is enough for
        // the remaining space to appear.
        QTest::newRow("one byte") << 1LL << 1LL << true << "已选 1 项 · 清理后剩余 98 GB";
        // Adding 98 GB of free space to this value would overflow qint64, so the row passes only
        // if the result is capped at the total without wrapping to a negative number.
        QTest::newRow("largest selection")
            << 9LL << std::numeric_limits<qint64>::max() << true << "已选 9 项 · 清理后剩余 100 GB";
    }

    // 100 GB total with 98 GB free: 5 GB selected leaves 100 GB, capped at the total, not 103 GB.
    void selectionStatus()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, bytes);
        QFETCH(bool, hasDisk);
        QFETCH(QString, expected);
        const std::optional<DiskSpace> disk =
            hasDisk ? std::optional(DiskSpace{QStringLiteral("Macintosh HD"), 100 * GB, 98 * GB})
                    : std::nullopt;
        QCOMPARE(BottomBarText::selectionStatus(count, bytes, disk), expected);
    }

    void texts()
    {
        // 40 GB free of 100 GB means 60 GB used, the bound that the hint below is clamped to.
        const DiskSpace disk{QStringLiteral("Macintosh HD"), 100 * GB, 40 * GB};
        QCOMPARE(BottomBarText::cleanButtonLabel(0), QStringLiteral("清理"));
        QCOMPARE(BottomBarText::cleanButtonLabel(3 * GB / 2), QStringLiteral("清理 1.5 GB"));
        QCOMPARE(BottomBarText::confirmationTitle(2, 3 * GB / 2),
                 QStringLiteral("清理选中的 2 项,共 1.5 GB?"));
        QCOMPARE(BottomBarText::diskRemaining(disk), QStringLiteral("剩余 40 GB"));
        QCOMPARE(BottomBarText::diskRemainingOfTotal(disk), QStringLiteral("剩余 40 GB / 100 GB"));
        QCOMPARE(BottomBarText::legend(QStringLiteral("可清理"), 2 * GB), QStringLiteral("可清理 2 GB"));
        // With nothing cleanable there is no hint at all, even though 5 GB is counted as
        // report-only.
        QVERIFY(!BottomBarText::cleanableHint(DiskBreakdown(disk, 0, 5 * GB)));
        // The hint shows the clamped amount: 80 GB asked for, 60 GB used.
        QCOMPARE(BottomBarText::cleanableHint(DiskBreakdown(disk, 80 * GB, 0)),
                 QStringLiteral("清掉可清理的 60 GB 后,剩余空间到 100 GB"));

        // Takes effect at once for the texts built after it; init() restores Chinese for the next
        // test.
        Localization::setLanguage(AppLanguage::english);
        // 40 GB free plus 5 GB selected stays below the total of 100 GB, so the sum of 45 GB shows
        // uncapped.
        QCOMPARE(BottomBarText::selectionStatus(1, 5 * GB, disk),
                 QStringLiteral("1 selected · 45 GB free after cleaning"));
        QCOMPARE(BottomBarText::cleanButtonLabel(0), QStringLiteral("Clean"));
    }

    // Nothing selected: "已选 0 项", a grey "清理" without glow that neither a click nor Return opens.
    void nothingSelected()
    {
        // The order of these locals matters in all window tests: destruction runs in reverse, so
        // the window goes before the model it shows, and the temporary home goes last, after
        // everything that may still use its files.
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        OverviewHarness::Window view(&model);
        // Keys and shortcuts reach only an active window, and activation is merely requested here,
        // so the test waits for it. Tests that send no keys wait for exposure instead.
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* bar = view.item(QStringLiteral("bottomBar"));
        QQuickItem* button = view.item(QStringLiteral("cleanButton"));
        QVERIFY(bar && button);

        QCOMPARE(text(view.item(QStringLiteral("selectionStatus"))), QStringLiteral("已选 0 项"));
        QCOMPARE(text(view.item(QStringLiteral("cleanLabel"))), QStringLiteral("清理"));
        QVERIFY(!button->isEnabled());
        QVERIFY(!button->property("active").toBool());
        // An unset gradient may read back as a null variant or as a variant holding a null object
        // pointer; either one means the pill has no gradient.
        QVERIFY(
            QQmlProperty::read(view.item(QStringLiteral("cleanPill")), QStringLiteral("gradient")).isNull() ||
            !QQmlProperty::read(view.item(QStringLiteral("cleanPill")), QStringLiteral("gradient"))
                 .value<QObject*>());
        // Sent to the window, not to the button, because Return works as a shortcut of the window.
        QTest::keyClick(view.window(), Qt::Key_Return);
        view.click(button);
        QVERIFY(!isOpen(bar, "confirmation"));
        // isOpen() is also false while a dialog is still opening, so the flag that requests the
        // dialog is checked as well.
        QVERIFY(!bar->property("showCleanConfirm").toBool());
    }

    // Entries whose sizes add up to 0 bytes: the count shows without the remaining space and the
    // button stays disabled.
    void zeroByteSelection()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        const RuleScanResult empty = resultOf(model, installers);
        QCOMPARE(empty.entries.size(), 1);
        // Toggling a single entry needs the scan result it belongs to and its id; toggleRule, used
        // elsewhere, takes the whole rule at once.
        model.toggleEntry(empty, empty.entries.first().id());
        // Guards the meaning of the test: without a disk reading the remaining space would be
        // absent for another reason than the 0 bytes.
        QVERIFY(model.diskSpace());
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));

        QCOMPARE(text(view.item(QStringLiteral("selectionStatus"))), QStringLiteral("已选 1 项"));
        QCOMPARE(text(view.item(QStringLiteral("cleanLabel"))), QStringLiteral("清理"));
        QVERIFY(!view.item(QStringLiteral("cleanButton"))->isEnabled());
    }

    // While a scan runs the button is disabled whatever is selected.
    void busy()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        // Selects both DerivedData entries, so the button has something to clean before the scan
        // makes it wait.
        model.toggleRule(resultOf(model, derivedData));
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QQuickItem* button = view.item(QStringLiteral("cleanButton"));
        QVERIFY(button->isEnabled());
        QVERIFY(button->property("active").toBool());
        QCOMPARE(text(view.item(QStringLiteral("cleanLabel"))),
                 QStringLiteral("清理 ") + Formatting::bytes(50 * 8192));
        // The free space of the machine running the test is not known in advance, so the expected
        // text is built from the model's own reading and not written out.
        QCOMPARE(text(view.item(QStringLiteral("selectionStatus"))),
                 BottomBarText::selectionStatus(2, 50 * 8192, model.diskSpace()));

        // The scan runs in the background but the model is busy as soon as this call returns,
        // which is why the next checks need no waiting.
        model.scan();
        QVERIFY(model.isBusy());
        QVERIFY(!button->isEnabled());
        // `active` stays true while the button is disabled: it follows the selection, whereas
        // being enabled also depends on the model being idle.
        QVERIFY(button->property("active").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        // Enabled again without a new click, so the selection has survived the second scan.
        QVERIFY(button->isEnabled());
    }

    void confirmation_data()
    {
        // The object name of the button to click. `removed` tells whether the folder leaves its
        // place, `inTrash` whether it turns up in the trash; deleting directly is the case where
        // the two differ.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("inTrash");

        QTest::newRow("move to trash") << "dialogSafe" << true << true;
        QTest::newRow("delete") << "dialogConfirm" << true << false;
        QTest::newRow("cancel") << "dialogCancel" << false << false;
    }

    // Return opens the confirmation; its buttons clean to the trash, delete, or leave everything.
    void confirmation()
    {
        QFETCH(QString, button);
        QFETCH(bool, removed);
        QFETCH(bool, inTrash);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        model.toggleRule(resultOf(model, derivedData));
        // Kept to prove that cancelling leaves the very same entries selected, not just as many.
        const QSet<QString> selected = model.selectedEntryIDs();
        OverviewHarness::Window view(&model);
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* bar = view.item(QStringLiteral("bottomBar"));

        QTest::keyClick(view.window(), Qt::Key_Return);
        // The request flag is set while the key press is being handled, but the dialog counts as
        // opened only after its transition, hence a direct check here and a polled one next.
        QVERIFY(bar->property("showCleanConfirm").toBool());
        QTRY_VERIFY(isOpen(bar, "confirmation"));
        QCOMPARE(text(view.item(QStringLiteral("dialogTitle"))),
                 QStringLiteral("清理选中的 2 项,共 %1?").arg(Formatting::bytes(50 * 8192)));
        QCOMPARE(text(view.item(QStringLiteral("dialogMessage"))),
                 QStringLiteral("标记为「安全」的缓存删除后会由对应工具自动重建。"));
        QCOMPARE(text(view.item(QStringLiteral("dialogSafe"))), QStringLiteral("移到废纸篓"));
        QCOMPARE(text(view.item(QStringLiteral("dialogConfirm"))), QStringLiteral("直接删除(立即释放空间)"));
        QCOMPARE(text(view.item(QStringLiteral("dialogCancel"))), QStringLiteral("取消"));

        view.click(view.item(button));
        QTRY_VERIFY(!isOpen(bar, "confirmation"));
        // The flag has to fall back to false when the dialog closes; left true, it could not
        // signal the next request to open.
        QVERIFY(!bar->property("showCleanConfirm").toBool());
        if (removed) {
            QVERIFY(model.isBusy());
            QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 60000);
        } else {
            QVERIFY(!model.isBusy());
            QCOMPARE(model.selectedEntryIDs(), selected);
        }
        const QString app = home.filePath(QStringLiteral("Library/Developer/Xcode/DerivedData/App"));
        QCOMPARE(QFileInfo::exists(app), !removed);
        // App is gone from its place after a move as well as after a delete, so this check is what
        // tells them apart. The freedesktop trash keeps what it receives under Trash/files, here
        // inside the temporary home.
        QCOMPARE(QFileInfo::exists(home.filePath(QStringLiteral(".local/share/Trash/files/App"))), inTrash);

        QQuickItem* outcome = view.item(QStringLiteral("outcomeLine"));
        // Cancelling runs no clean, so there is no summary and the line stays hidden.
        QCOMPARE(outcome->isVisible(), removed);
        if (removed)
            QCOMPARE(text(view.item(QStringLiteral("outcomeText"))), model.lastSummary()->text());
    }

    void confirmationFromTheKeyboard_data()
    {
        // Key names separated by spaces, pressed in that order once the dialog has the focus. The
        // focus starts on the trash button and goes round trash, delete, cancel.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Outcome>("outcome");

        QTest::newRow("Return takes the default") << "Return" << Outcome::trash;
        QTest::newRow("Enter takes the default") << "Enter" << Outcome::trash;
        // Tab has moved the focus to delete, yet Return still moves to the trash: Return means the
        // default button, Space the focused one.
        QTest::newRow("Return away from the default") << "Tab Return" << Outcome::trash;
        QTest::newRow("Space presses the focused default") << "Space" << Outcome::trash;
        QTest::newRow("Tab to delete") << "Tab Space" << Outcome::deleted;
        QTest::newRow("Tab to cancel") << "Tab Tab Space" << Outcome::cancelled;
        // Three steps over three buttons end where they began: trash, delete, cancel, trash.
        QTest::newRow("Tab wraps round") << "Tab Tab Tab Space" << Outcome::trash;
        QTest::newRow("Shift-Tab wraps back") << "Shift+Tab Space" << Outcome::cancelled;
        // Two steps forward reach cancel and one step back lands on delete, which Space then
        // presses.
        QTest::newRow("Tab and back") << "Tab Tab Shift+Tab Space" << Outcome::deleted;
        QTest::newRow("Escape") << "Escape" << Outcome::cancelled;
        QTest::newRow("Escape after Tab") << "Tab Escape" << Outcome::cancelled;
    }

    // The confirmation opened with Return takes the focus; Return and Enter take its default
    // "移到废纸篓", Tab and Shift-Tab move through its buttons, Space presses the focused one,
    // Escape cancels; closed, it gives the focus back.
    void confirmationFromTheKeyboard()
    {
        QFETCH(QString, keys);
        QFETCH(Outcome, outcome);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        model.toggleRule(resultOf(model, derivedData));
        const QSet<QString> selected = model.selectedEntryIDs();
        OverviewHarness::Window view(&model);
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* bar = view.item(QStringLiteral("bottomBar"));
        // Taken before the dialog opens, to compare with the focus after it has closed.
        QQuickItem* focusBefore = view.window()->activeFocusItem();

        KeyPresses::press(view.window(), QStringLiteral("Return"));
        QTRY_VERIFY(isOpen(bar, "confirmation"));
        // Without the focus inside the dialog the keys of the row would go to the window behind
        // it, and the outcome would say nothing about the buttons.
        QVERIFY(KeyPresses::holdsFocus(confirmationContent(bar)));
        KeyPresses::press(view.window(), keys);
        QTRY_VERIFY(!isOpen(bar, "confirmation"));
        QVERIFY(!bar->property("showCleanConfirm").toBool());
        QCOMPARE(view.window()->activeFocusItem(), focusBefore);

        const bool removed = outcome != Outcome::cancelled;
        if (removed) {
            // Waits for a summary as well as for an idle model, so that the idle moment before the
            // clean has begun cannot pass for its end.
            QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary() && !model.isBusy(), 60000);
        } else {
            QVERIFY(!model.isBusy());
            QCOMPARE(model.selectedEntryIDs(), selected);
        }
        const QString app = home.filePath(QStringLiteral("Library/Developer/Xcode/DerivedData/App"));
        QCOMPARE(QFileInfo::exists(app), !removed);
        QCOMPARE(QFileInfo::exists(home.filePath(QStringLiteral(".local/share/Trash/files/App"))),
                 outcome == Outcome::trash);
    }

    void focusRingShowsOnTheFocusedButton_data()
    {
        QTest::addColumn<QString>("keys");
        // The object name of the one button expected to show its ring; empty means that no ring
        // shows.
        QTest::addColumn<QString>("ringed");

        // Opened, the default holds the focus without a ring, as a click leaves it.
        QTest::newRow("opened") << "" << QString();
        QTest::newRow("Tab") << "Tab" << QStringLiteral("dialogConfirm");
        QTest::newRow("Tab Tab") << "Tab Tab" << QStringLiteral("dialogCancel");
        QTest::newRow("Shift-Tab") << "Shift+Tab" << QStringLiteral("dialogCancel");
        // The focus is back on the default button, as in the first row, but now with a ring: what
        // counts is that the keyboard brought it there, not which button it is.
        QTest::newRow("Tab and back") << "Tab Shift+Tab" << QStringLiteral("dialogSafe");
    }

    // Tab and Shift-Tab bring the focus ring to one button of the confirmation, the one that has
    // the focus.
    void focusRingShowsOnTheFocusedButton()
    {
        QFETCH(QString, keys);
        QFETCH(QString, ringed);

        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        model.toggleRule(resultOf(model, derivedData));
        OverviewHarness::Window view(&model);
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* bar = view.item(QStringLiteral("bottomBar"));
        // Opened through the property and not with Return, so no key press comes before those of
        // the row. That keeps the "opened" row free of keyboard focus.
        bar->setProperty("showCleanConfirm", true);
        QTRY_VERIFY(isOpen(bar, "confirmation"));

        KeyPresses::press(view.window(), keys);
        // An empty name has to become an empty list; a list holding one empty string would never
        // equal a result without rings.
        QCOMPARE(ringedButtons(view), ringed.isEmpty() ? QStringList() : QStringList{ringed});
        if (!ringed.isEmpty())
            QVERIFY(view.item(ringed)->hasActiveFocus());
        // Closes the dialog before the window is torn down, and shows that moving the focus around
        // has cleaned or deselected nothing.
        KeyPresses::press(view.window(), QStringLiteral("Escape"));
        QTRY_VERIFY(!isOpen(bar, "confirmation"));
        QVERIFY(model.selectedEntryIDs().size() == 2);
    }

    // While a confirmation shows, the window's shortcuts wait: Return in a rule page's dialog takes
    // its "取消" and does not open the clean confirmation behind it. Closed, they work again:
    // Escape leads back from the page, Return opens the clean confirmation, and Escape there only
    // cancels it.
    void windowShortcutsWaitForTheDialog()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        // Names the device's folder and thereby its entry: the same path is used below to find its
        // row on the page.
        const QString udid = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000AB12");
        makeFile(home,
                 QStringLiteral("Library/Developer/CoreSimulator/Devices/") + udid + QStringLiteral("/data"),
                 8192);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        // A stand-in simctl that only notes what it was asked.
        const QString log = home.filePath(QStringLiteral("xcrun.log"));
        ActionTools tools = ActionTools::standard();
        tools.simulatorTool = home.filePath(QStringLiteral("bin/xcrun"));
        // The log file comes into being on the first call of the script, so its absence later
        // proves that no command was run.
        TestSupport::writeScript(tools.simulatorTool, "echo \"$@\" >> '" + log.toUtf8() + "'\nexit 0\n");
        model.setActionToolsForTesting(tools);
        // Needed for the test to mean anything: with nothing selected Return could not open the
        // clean confirmation anyway, and the checks below would pass whether or not the shortcut
        // waits.
        model.toggleRule(resultOf(model, derivedData));
        model.showRule(QStringLiteral("xcode.simulator-devices"), false);
        OverviewHarness::Window view(&model);
        view.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        QQuickItem* bar = view.item(QStringLiteral("bottomBar"));

        const QString device =
            home.filePath(QStringLiteral("Library/Developer/CoreSimulator/Devices/") + udid);
        QQuickItem* row = nullptr;
        // The row appears some time after the page is shown, so the lookup is repeated until it
        // gives an item. The extra parentheses mark the assignment inside the condition as
        // intended.
        QTRY_VERIFY((row = view.item(QStringLiteral("entryRow.") + device)));
        view.click(findItem(row, QStringLiteral("deleteButton")));
        // Searched as a plain QObject because a Qt Quick popup is not an item.
        QObject* dialog = view.window()->findChild<QObject*>(QStringLiteral("entryDeleteDialog"));
        QVERIFY(dialog);
        // Return is pressed only after the dialog has fully opened; earlier it might not have the
        // focus yet.
        QTRY_VERIFY(dialog->property("opened").toBool());
        KeyPresses::press(view.window(), QStringLiteral("Return"));
        // Checked right after the key press, before any waiting, so that even a request to open
        // the clean confirmation would be seen.
        QVERIFY(!bar->property("showCleanConfirm").toBool());
        QTRY_VERIFY(!dialog->property("opened").toBool());
        QVERIFY(!isOpen(bar, "confirmation"));
        // Return has closed the dialog and left the page alone; the Escape that follows therefore
        // starts from the rule page.
        QCOMPARE(model.route(), Route::rule(QStringLiteral("xcode.simulator-devices")));
        QVERIFY(!QFile::exists(log));

        KeyPresses::press(view.window(), QStringLiteral("Escape"));
        // Leaving the page shows that the window's shortcuts work again now that no dialog is
        // open.
        QTRY_COMPARE(model.routeKind(), QStringLiteral("category"));
        KeyPresses::press(view.window(), QStringLiteral("Return"));
        QTRY_VERIFY(isOpen(bar, "confirmation"));
        KeyPresses::press(view.window(), QStringLiteral("Escape"));
        QTRY_VERIFY(!isOpen(bar, "confirmation"));
        QCOMPARE(model.routeKind(), QStringLiteral("category"));
        QVERIFY(!model.isBusy());
        // Both DerivedData entries are still selected, so the Escape reached the confirmation as a
        // cancel.
        QCOMPARE(model.selectedEntryIDs().size(), 2);
    }

    void outcomeMarks_data()
    {
        QTest::addColumn<ActionSummary>("summary");
        QTest::addColumn<bool>("failure");
        // Each pair holds a summary and whether it counts as a failure. For cleaned() the last
        // argument decides: 0 failed items is a success even if nothing was freed, 1 or more a
        // failure even if 5 GB was.
        const auto cases = {
            std::pair{ActionSummary::cleaned(5 * GB, true, 0), false},
            std::pair{ActionSummary::cleaned(0, false, 0), false},
            // Freed some, but items failed: reported as a failure all the same.
            std::pair{ActionSummary::cleaned(5 * GB, true, 1), true},
            std::pair{ActionSummary::cleaned(0, false, 3), true},
            std::pair{ActionSummary::worktreeRemoved(QStringLiteral("feature"), GB), false},
            std::pair{ActionSummary::worktreeRemoveFailed(QStringLiteral("feature")), true},
            std::pair{ActionSummary::maintenanceRan(QStringLiteral("go clean -cache")), false},
            std::pair{ActionSummary::maintenanceFailed(QStringLiteral("go clean -cache")), true},
            std::pair{ActionSummary::dockerItemDeleted(QStringLiteral("redis:7"), GB), false},
            std::pair{ActionSummary::dockerItemDeleteFailed(QStringLiteral("redis:7")), true},
            std::pair{ActionSummary::simulatorDeleted(QStringLiteral("iPhone 15"), GB), false},
            std::pair{ActionSummary::simulatorDeleteFailed(QStringLiteral("iPhone 15")), true},
            std::pair{ActionSummary::ollamaModelDeleted(QStringLiteral("llama3:8b"), GB), false},
            std::pair{ActionSummary::ollamaModelDeleteFailed(QStringLiteral("llama3:8b")), true},
            std::pair{ActionSummary::claudeSessionsDeleteFailed(QStringLiteral("app")), true},
            std::pair{ActionSummary::dockerPruned(DockerPruneTarget::buildCache, QStringLiteral("1.2GB")),
                      false},
            std::pair{ActionSummary::dockerPruneFailed(DockerPruneTarget::images), true},
        };
        // Gathers the variant index of each summary; several rows may share one, such as the four
        // cleans.
        QSet<size_t> kinds;
        for (const auto& [summary, failure] : cases) {
            kinds.insert(summary.value.index());
            // The index and the text go into the row's name, so a failing row names its case
            // without a lookup.
            QTest::addRow("%zu %s: %s", summary.value.index(), failure ? "failure" : "success",
                          qPrintable(summary.text()))
                << summary << failure;
        }
        // Every case of the summary has its rows.
        QCOMPARE(kinds.size(), qsizetype(std::variant_size_v<decltype(ActionSummary::value)>));
    }

    // An outcome that reports a failure (a command or removal that failed, a clean with failed items)
    // wears the warning symbol in red; every other the green check.
    void outcomeMarks()
    {
        QFETCH(ActionSummary, summary);
        QFETCH(bool, failure);
        // Symbol and colour are compared with the same flag as reportsFailure(), so the three
        // cannot drift apart unnoticed.
        QCOMPARE(summary.reportsFailure(), failure);
        QCOMPARE(BottomBarText::outcomeSymbol(summary), failure
                                                            ? QStringLiteral("exclamationmark.triangle.fill")
                                                            : QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(BottomBarText::outcomeColor(summary), failure ? SystemColor::red : SystemColor::green);
    }

    void outcomeLineShowsItsText_data()
    {
        // 0 is not a real width but marks the narrow case, whose width is worked out from the
        // measured layout during the test.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("maintenance");
        QTest::addColumn<bool>("fails");
        QTest::newRow("1200 light") << 1200 << false << false << false;
        QTest::newRow("2560 dark") << 2560 << true << false << false;
        QTest::newRow("maintenance command") << 1200 << true << true << false;
        QTest::newRow("failed maintenance command, light") << 1200 << false << true << true;
        QTest::newRow("failed maintenance command, dark") << 1200 << true << true << true;
        // As narrow as leaves the text only half its width.
        QTest::newRow("no room left") << 0 << false << false << false;
    }

    // After a clean to the trash (or a maintenance command) the bar shows the green check and the
    // summary in one line, after a failed command the warning symbol in red; the text gives way,
    // ending in an ellipsis, only when the bar has no room left for it.
    void outcomeLineShowsItsText()
    {
        // QFETCH makes a local copy, which the narrow case overwrites below without touching the
        // row's data.
        QFETCH(int, windowWidth);
        QFETCH(bool, dark);
        QFETCH(bool, maintenance);
        QFETCH(bool, fails);
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        scanAndWait(model);
        // The clean takes the selection with it; a command leaves it (and so the bar's room) alone.
        if (!maintenance)
            model.toggleRule(resultOf(model, derivedData));
        OverviewHarness::Window view(&model, dark);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        if (maintenance) {
            // A login shell that runs every command successfully, or fails it as when the tool
            // is missing.
            ActionTools tools = ActionTools::standard();
            tools.maintenanceShell = home.filePath(QStringLiteral("bin/zsh"));
            // 127 is the status with which a shell reports a command it could not find.
            TestSupport::writeScript(tools.maintenanceShell, fails ? "exit 127\n" : "exit 0\n");
            // Has to come before the command is started, or the real login shell would be run.
            model.setActionToolsForTesting(tools);
            model.runMaintenanceFor(QStringLiteral("pm.homebrew"));
            QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        } else {
            // Called on the model directly; the way through the confirmation has its own tests.
            model.clean(CleanMethod::trash);
        }
        // A maintenance command is tracked by its rule id and a clean by isBusy(), so one
        // condition covering both serves either branch.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy() && !model.runningCommandRuleID(), 60000);
        QVERIFY(model.lastSummary());
        QCOMPARE(model.lastSummary()->reportsFailure(), fails);
        const QString summary = model.lastSummary()->text();
        QVERIFY(!summary.isEmpty());

        QQuickItem* line = view.item(QStringLiteral("outcomeLine"));
        QQuickItem* label = view.item(QStringLiteral("outcomeText"));
        QQuickItem* spacer = view.item(QStringLiteral("barSpacer"));
        QVERIFY(line && label && spacer);
        // The widths read next are meaningful only once the layout has taken in the new outcome
        // line and the changed selection.
        view.settle();
        const bool narrow = windowWidth == 0;
        if (narrow) {
            // Take away the spare room of the spacer and half of the text.
            const double excess = spacer->width() - 24 + label->width() / 2;
            // With a spacer 300 wide and a label 200 wide the excess is 300 - 24 + 100 = 376,
            // which gives a window of 1016 - 376 = 640.
            windowWidth = int(std::min(1200.0, 1016.0) - excess);
        }
        view.window()->setWidth(windowWidth);
        // A resize reaches the scene with a delay, so the content item is polled before the layout
        // is settled and measured again.
        QTRY_COMPARE(view.window()->contentItem()->width(), qreal(windowWidth));
        view.settle();

        QVERIFY(line->isVisible() && label->isVisible());
        QCOMPARE(label->property("text").toString(), summary);
        // Even when elided the label must keep some width; without this check a label squeezed to
        // nothing could pass as truncated.
        QVERIFY2(label->width() > 20, qPrintable(QString::number(label->width())));
        QCOMPARE(label->property("truncated").toBool(), narrow);
        if (!narrow)
            QVERIFY(label->width() >= label->implicitWidth() - 0.5);
        // One line, clear of the selection status at its right.
        QVERIFY(label->height() < 2 * QFontMetricsF(label->property("font").value<QFont>()).height());
        QQuickItem* status = view.item(QStringLiteral("selectionStatus"));
        // The label and the status may have different parents, so their edges are compared in
        // scene coordinates.
        QVERIFY(label->mapToScene(QPointF(label->width(), 0)).x() <= status->mapToScene(QPointF(0, 0)).x());

        // The text is drawn: its rectangle holds pixels far from the bar's own colour, and the
        // text's colour keeps 4.5:1 on the bar.
        const QImage image = view.window()->grabWindow();
        // Scene coordinates serve directly as pixel positions in the grabbed image, which holds at
        // a device pixel ratio of 1.
        const QRectF box = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        // Sampled just outside the label's top left corner, where no glyph is drawn, to get the
        // bar's own colour in light and dark alike.
        const QColor ground = image.pixelColor(int(box.left()) - 2, int(box.top()) - 3);
        // Counts pixels with a contrast above 2, a lower bar than the text's own minimum, because
        // smoothed glyph edges are paler than the text colour.
        int ink = 0;
        for (int y = int(box.top()); y < int(box.bottom()); ++y) {
            for (int x = int(box.left()); x < int(box.right()); ++x) {
                if (ColorContrast::contrastRatio(image.pixelColor(x, y), ground) > 2)
                    ++ink;
            }
        }
        QVERIFY2(ink > 30, qPrintable(QString::number(ink)));
        const QColor textColour = label->property("color").value<QColor>();
        QVERIFY(ColorContrast::contrastRatio(textColour, ground) >= ColorContrast::textMinimum);
        // The symbol: the warning triangle for a failure, the check mark else, in the text's colour.
        QQuickItem* symbol = findItem(line, QStringLiteral("outcomeSymbol"));
        // A symbol can exist as an item and still have no picture, so `valid` is checked too.
        QVERIFY(symbol && symbol->property("valid").toBool());
        QCOMPARE(symbol->property("name").toString(), fails ? QStringLiteral("exclamationmark.triangle.fill")
                                                            : QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(symbol->property("color").value<QColor>(), textColour);
        // Judged by the balance of the channels and not by an exact value, so shades for light and
        // dark both fit: (200, 60, 50) passes as red because 200 is more than 2 * 60.
        if (fails)
            QVERIFY2(textColour.red() > 2 * textColour.green(), qPrintable(textColour.name()));
        else
            QVERIFY2(textColour.green() > textColour.red(), qPrintable(textColour.name()));

        // Hovered, the line shows in full in the shared tooltip, and only when it is elided.
        view.hover(label);
        // ToolTip is an attached property, which QObject::property() cannot reach. QQmlProperty
        // resolves the name through the imports of the line's own QML context.
        const auto attached = [&](const char* name) {
            return QQmlProperty(line, QString::fromLatin1(name), qmlContext(line)).read();
        };
        QTRY_COMPARE(attached("ToolTip.visible").toBool(), narrow);
        QCOMPARE(attached("ToolTip.text").toString(), summary);
        // The tooltip instance behind the attached property is shared, so its text is compared
        // only in the narrow case, where this line is the one showing it.
        auto* tip = attached("ToolTip.toolTip").value<QObject*>();
        QVERIFY(tip);
        if (narrow) {
            QTRY_VERIFY(tip->property("opened").toBool());
            QCOMPARE(tip->property("text").toString(), summary);
        }
        // Moves the pointer off the line; the tooltip's request to show has to end at once, not
        // after a delay.
        QTest::mouseMove(view.window(), QPoint(10, 10));
        QVERIFY(!attached("ToolTip.visible").toBool());
    }

    void volumeNameFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("readIn");
        QTest::addColumn<QString>("switchTo");
        QTest::newRow("Chinese to English") << QStringLiteral("zh-Hans") << QStringLiteral("en");
        QTest::newRow("English to Chinese") << QStringLiteral("en") << QStringLiteral("zh-Hans");
    }

    // The bar and its popover name the volume in the language picked while they show, without a new
    // disk reading: a volume's own name as it is, one without a name by the fallback of the new
    // language.
    void volumeNameFollowsTheLanguage()
    {
        QFETCH(QString, readIn);
        QFETCH(QString, switchTo);
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        Preferences preferences;
        // Set before the model is created, so the disk is read under this language and not under
        // the Chinese that init() chose.
        preferences.setLanguage(readIn);
        AppModel model;
        scanAndWait(model);
        QVERIFY(model.diskSpace());
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        // Created after the scan, so the reading made by the scan is not counted and the expected
        // count is 0.
        QSignalSpy readings(&model, &AppModel::diskSpaceChanged);

        preferences.setLanguage(switchTo);
        // Whether the volume has a name depends on the machine running the test, so the
        // expectation follows the same choice: its own name if there is one, else the fallback.
        const QString ownName = QStorageInfo(home.path()).name();
        const QString fallback =
            switchTo == QStringLiteral("en") ? QStringLiteral("Startup Disk") : QString::fromUtf8("启动磁盘");
        const QString expected = ownName.isEmpty() ? fallback : ownName;
        QTRY_COMPARE(text(view.item(QStringLiteral("volumeName"))), expected);
        QQuickItem* status = view.item(QStringLiteral("diskStatus"));
        // Set directly instead of moving the mouse, so the popover stays open whatever the pointer
        // does.
        status->setProperty("hovering", true);
        QTRY_VERIFY(isOpen(status, "popover"));
        QCOMPARE(text(view.item(QStringLiteral("diskVolumeName"))), expected);
        // No new reading has arrived, so the new name must come from the language change alone.
        QCOMPARE(readings.count(), 0);
        // The other texts of the disk status follow too.
        QCOMPARE(text(view.item(QStringLiteral("diskRemaining"))),
                 BottomBarText::diskRemaining(*model.diskSpace()));
    }

    // The disk status shows the reading; hovering it opens the detail with the clamped legends and
    // the hint, leaving closes it.
    void diskPopover()
    {
        TestSupport::TemporaryHome home;
        makeFixture(home);
        PoolDrain drain;
        AppModel model;
        // The window is created before the first scan so that the state without a disk reading can
        // be seen: the status is hidden while the selection text already shows.
        OverviewHarness::Window view(&model);
        QVERIFY(QTest::qWaitForWindowExposed(view.window()));
        QQuickItem* status = view.item(QStringLiteral("diskStatus"));
        QVERIFY(status);
        QVERIFY(!status->isVisible());
        QCOMPARE(text(view.item(QStringLiteral("selectionStatus"))), QStringLiteral("已选 0 项"));

        scanAndWait(model);
        QVERIFY(model.diskSpace());
        // A copy, so that the expectations below rest on one reading.
        const DiskSpace disk = *model.diskSpace();
        QVERIFY(status->isVisible());
        QCOMPARE(text(findItem(status, QStringLiteral("volumeName"))), disk.displayName());
        QCOMPARE(text(findItem(status, QStringLiteral("diskRemaining"))), BottomBarText::diskRemaining(disk));

        view.hover(status);
        QVERIFY(status->property("hovering").toBool());
        QTRY_VERIFY(isOpen(status, "popover"));
        // Splits the scanned total into what can be cleaned directly and the rest, then clamps
        // both to the used space as the popover has to.
        const DiskBreakdown breakdown(disk, model.directlyCleanableBytes(),
                                      model.totalBytes() - model.directlyCleanableBytes());
        QCOMPARE(text(view.item(QStringLiteral("diskRemainingOfTotal"))),
                 BottomBarText::diskRemainingOfTotal(disk));
        // Built from the clamped amount in the breakdown, not from the model's raw total.
        QCOMPARE(text(view.item(QStringLiteral("cleanableLegend"))),
                 QStringLiteral("可清理 ") + Formatting::bytes(breakdown.cleanable));
        QCOMPARE(text(view.item(QStringLiteral("reportOnlyLegend"))),
                 QStringLiteral("需专用操作 ") + Formatting::bytes(breakdown.reportOnly));
        QQuickItem* hint = view.item(QStringLiteral("cleanableHint"));
        // From one cleanable byte on the hint shows. With none it is hidden and its text is empty,
        // the value used for the absent optional.
        QCOMPARE(hint->isVisible(), breakdown.cleanable >= 1);
        QCOMPARE(text(hint), BottomBarText::cleanableHint(breakdown).value_or(QString()));

        // Moving to a far corner ends the hover at once, while the popover may take a transition
        // to close and is therefore polled.
        QTest::mouseMove(view.window(), QPoint(10, 10));
        QVERIFY(!status->property("hovering").toBool());
        QTRY_VERIFY(!isOpen(status, "popover"));
    }
};

// Supplies main() and runs the private slots as tests, with the rows of the matching _data slot.
// The moc output is included because a class with Q_OBJECT that is defined in a .cpp has no header
// to generate it from.
QTEST_MAIN(TestOverviewBottomBar)
#include "tst_overview_bottombar.moc"
