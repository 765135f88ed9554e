// The whole window (RootView) over a small fixture home, switched between the appearances while it
// runs: every surface takes the new scheme's colours at once, and tooltips, menus and logos stay
// readable in both.

#include "AppModelFixture.h"
#include "QuickItemSearch.h"
#include "RootWindowHarness.h"
#include "app/AppDelegate.h"
#include "app/AppearanceMode.h"
#include "model/AppModel.h"
#include "text/CoreText.h"
#include "text/Localization.h"
#include "theme/ColorContrast.h"
#include "theme/Theme.h"
#include "theme/ToolTipLook.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStorageInfo>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Registers the QML module's statically linked plugin class, so that "import Brimwell" resolves at
// run time. The macro has to stand at global scope: inside the namespace below, the plugin symbol
// it declares would get another name and not link.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;
using RootWindowHarness::colorOf;
using RootWindowHarness::find;
using RootWindowHarness::modelOf;
using RootWindowHarness::popupItem;

namespace {

// The rule id that tests hand to resultOf, toggleRule and showRule. It must stay the id of the
// rule whose files makeFixture puts under DerivedData.
const QString derivedData = QStringLiteral("xcode.derived-data");

// Has to run before the first window opens, because a window scans the home on opening. The size
// arguments are all different multiples of 8192, from 8192 up to 40 * 8192 = 327680, so no two
// entries tie.
void makeFixture(const TestSupport::TemporaryHome& home)
{
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/App/a"), 40 * 8192);
    makeFile(home, QStringLiteral(".bun/install/cache/pkg/a"), 20 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/Homebrew/wget.tar.gz"), 30 * 8192);
    makeFile(home, QStringLiteral("Library/Caches/pip/http/a"), 10 * 8192);
    // A rule of caution: its card wears a safety badge.
    makeFile(home, QStringLiteral(".gradle/caches/modules-2/a"), 8192);
}

// Returns the QObject held in a QML property. Popups are not QQuickItems, so the item searches
// cannot reach them and a property of their owner has to. Null comes back for a null item, and
// also when the property is absent or holds no object.
QObject* popupOf(QQuickItem* item, const char* property)
{
    return item ? item->property(property).value<QObject*>() : nullptr;
}

// A null item gives "<missing>" instead of an empty string, so a failed comparison tells an item
// that was not found from one whose text is empty.
QString textOf(QObject* item)
{
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Every item below `item` whose QML type is `typeName` (a file's component, "GradientText", or a C++
// type).
QList<QQuickItem*> itemsOfType(QQuickItem* item, const char* typeName)
{
    QList<QQuickItem*> found;
    if (!item)
        return found;
    // A type defined in a QML file gets a class name with a generated suffix, so only the start
    // can be compared. The match therefore also takes any type whose name merely begins with
    // `typeName`.
    if (QByteArray(item->metaObject()->className()).startsWith(typeName))
        found.append(item);
    // Walks the visual tree, depth first, with a parent listed before its children. The search
    // goes on below a match too, so nested items of the same type are all found.
    for (QQuickItem* child : item->childItems())
        found.append(itemsOfType(child, typeName));
    return found;
}

// Compares each channel, alpha included, with a tolerance that absorbs rounding to 8 bits: a
// difference of 2 steps is 2/255 = 0.0078 and passes, 3 steps is 0.0118 and fails.
bool sameColour(const QColor& a, const QColor& b)
{
    return std::abs(a.redF() - b.redF()) < 0.01 && std::abs(a.greenF() - b.greenF()) < 0.01 &&
           std::abs(a.blueF() - b.blueF()) < 0.01 && std::abs(a.alphaF() - b.alphaF()) < 0.01;
}

// Failure text with the actual colour first. HexArgb puts alpha in front, as in "#80ffffff", so
// two colours that differ only in opacity do not print alike.
QString names(const QColor& actual, const QColor& expected)
{
    return actual.name(QColor::HexArgb) + QStringLiteral(" vs ") + expected.name(QColor::HexArgb);
}

} // namespace

// One harness, with its fixture home, serves all test functions, while each function opens its own
// window and destroys it on return. Stored settings and the language are shared as well, which is
// why init() resets them before every data row.
class TestAppearanceViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootWindowHarness::Harness> m_harness;

    // A window in `mode` over the fixture home, after its first scan.
    std::unique_ptr<QQuickWindow> openWindow(AppearanceMode mode) { return m_harness->open(mode); }

    // Calls the content view's QML function directly, the same entry for every test that switches
    // outside the menu. The call is synchronous, and callers read colours right after it without
    // waiting, so a scheme change that arrived only with a later event would fail them. The
    // argument is a QVariant because untyped QML function parameters are passed that way.
    static void pickAppearance(QQuickWindow* window, AppearanceMode mode)
    {
        QMetaObject::invokeMethod(find(window, QStringLiteral("contentView")), "pickAppearance",
                                  Q_ARG(QVariant, rawValue(mode)));
    }

    // Picks `language` in the window and waits for its content to be built anew.
    static bool pickLanguage(QQuickWindow* window, const QString& language)
    {
        // The QPointer turns null when the old content view is destroyed. Without it, the search
        // for "contentView" could succeed at once with the old view, and the caller would go on
        // with items about to vanish.
        QPointer<QQuickItem> old = find(window, QStringLiteral("contentView"));
        QMetaObject::invokeMethod(old, "pickLanguage", Q_ARG(QVariant, language));
        // Waiting runs the event loop, which deferred deletions need in order to happen. The
        // result is false if the old view survives or no new one appears within QtTest's default
        // time.
        return QTest::qWaitFor([&] { return old.isNull() && find(window, QStringLiteral("contentView")); });
    }

    // The text of a dialog button keeps 4.5:1 where it is drawn: on the button's fill, resting and
    // hovered, over the dialog's card.
    static void verifyReadableOnButton(QQuickItem* button, const QColor& card, bool dark)
    {
        // A failed check in this helper returns from the helper only: the calling test is recorded
        // as failed but carries on with its next statement.
        QVERIFY(button);
        const QColor text = colorOf(button->property("contentItem").value<QQuickItem*>());
        const QColor resting = colorOf(button->property("background").value<QQuickItem*>());
        // The resting fill is read from the button, while the hovered one is taken from the
        // theme's card colour, so no pointer has to be moved. If the button's hover fill changes,
        // this list has to change with it.
        for (const QColor& fill : {resting, Theme::card().resolved(dark)}) {
            // A contrast ratio needs an opaque ground, so a translucent fill is first blended onto
            // the dialog's card. A fully transparent fill simply gives the card colour, an opaque
            // one gives itself.
            const QColor ground = ColorContrast::composited(fill, card);
            QVERIFY2(ColorContrast::contrastRatio(text, ground) >= ColorContrast::textMinimum,
                     qPrintable(names(text, ground) + QStringLiteral(" ") +
                                QString::number(ColorContrast::contrastRatio(text, ground))));
        }
    }

private slots:
    void initTestCase()
    {
        m_harness = std::make_unique<RootWindowHarness::Harness>();
        QVERIFY(m_harness->home().isValid());
        // Files are written only after the home is known to exist, and before any test can open a
        // window and scan it.
        makeFixture(m_harness->home());
    }

    // Windows are local to the test functions, so all of them are gone by the time the harness is
    // released.
    void cleanupTestCase() { m_harness.reset(); }

    void init()
    {
        // Runs before each test function and each data row. The order matters: stored settings are
        // emptied, the state in memory is read again from them, and the language is set last so
        // that the reset cannot undo it. Without this, a row that ends in English would pass its
        // language on to the next one.
        Localization::userDefaults()->clear();
        Localization::reloadFromSettings();
        Localization::setLanguage(AppLanguage::chinese);
    }

    // `toDark` names the scheme switched to; the window starts in the opposite one. `openBefore`
    // separates a dialog that must recolour while shown from one that must pick up the new scheme
    // on opening.
    void confirmationFollowsTheSwitch_data()
    {
        QTest::addColumn<bool>("toDark");
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("light to dark, opened after") << true << false;
        QTest::newRow("dark to light, opened after") << false << false;
        QTest::newRow("light to dark, already open") << true << true;
        QTest::newRow("dark to light, already open") << false << true;
    }

    // The clean confirmation has the new scheme's card, title, message and cancel button, whether
    // it opens after the switch or was open during it.
    void confirmationFollowsTheSwitch()
    {
        QFETCH(bool, toDark);
        QFETCH(bool, openBefore);
        const auto window = openWindow(toDark ? AppearanceMode::light : AppearanceMode::dark);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        // Selects the rule, so the window has something chosen when the confirmation is asked for.
        model->toggleRule(resultOf(*model, derivedData));
        QQuickItem* bar = find(window.get(), QStringLiteral("bottomBar"));
        QObject* dialog = popupOf(bar, "confirmation");
        QVERIFY(dialog);
        // Opens the dialog through the bar's own property and waits for `opened`, which turns true
        // only once the enter transition has finished. Colours read earlier could belong to a
        // half-faded dialog.
        const auto open = [&] {
            bar->setProperty("showCleanConfirm", true);
            return QTest::qWaitFor([&] { return dialog->property("opened").toBool(); });
        };
        if (openBefore)
            QVERIFY(open());
        pickAppearance(window.get(), toDark ? AppearanceMode::dark : AppearanceMode::light);
        // Compared without a wait: the window must already report the new scheme when the switch
        // returns.
        QCOMPARE(window->property("darkAppearance").toBool(), toDark);
        if (!openBefore)
            QVERIFY(open());

        // The expected card colour of the target scheme. It is checked against the dialog first,
        // because the contrast checks below use it as the ground.
        const QColor card = Theme::popover().resolved(toDark);
        QQuickItem* background = popupItem(dialog, "background");
        QVERIFY2(sameColour(colorOf(background), card), qPrintable(names(colorOf(background), card)));
        QQuickItem* content = popupItem(dialog, "contentItem");
        for (const QString& name : {QStringLiteral("dialogTitle"), QStringLiteral("dialogMessage")}) {
            const QColor text = colorOf(QuickItemSearch::findItem(content, name));
            QVERIFY2(sameColour(text, Theme::primary().resolved(toDark)), qPrintable(name));
            // The text colour is flattened onto the card before measuring, since translucent ink
            // would otherwise count as stronger than it looks.
            QVERIFY(ColorContrast::contrastRatio(ColorContrast::composited(text, card), card) >=
                    ColorContrast::textMinimum);
        }
        QQuickItem* cancel = QuickItemSearch::findItem(content, QStringLiteral("dialogCancel"));
        QVERIFY(cancel);
        // A button's `contentItem` carries its text colour and its `background` the fill, so the
        // two are read separately.
        const QColor cancelText = colorOf(cancel->property("contentItem").value<QQuickItem*>());
        QVERIFY(ColorContrast::contrastRatio(ColorContrast::composited(cancelText, card), card) >=
                ColorContrast::textMinimum);
        QQuickItem* remove = QuickItemSearch::findItem(content, QStringLiteral("dialogConfirm"));
        const QColor removeText = colorOf(remove->property("contentItem").value<QQuickItem*>());
        QVERIFY(ColorContrast::contrastRatio(removeText, card) >= ColorContrast::textMinimum);
        // The destructive button must look red, not merely readable. With red at 200, a green of
        // 99 passes (200 > 198) and a green of 100 fails.
        QVERIFY(removeText.red() > 2 * removeText.green());
        verifyReadableOnButton(remove, card, toDark);
        // The first button carries accent text on its accent fill.
        QQuickItem* trash = QuickItemSearch::findItem(content, QStringLiteral("dialogSafe"));
        const QColor trashFill = colorOf(trash->property("background").value<QQuickItem*>());
        const QColor trashText = colorOf(trash->property("contentItem").value<QQuickItem*>());
        QVERIFY(ColorContrast::contrastRatio(trashText, trashFill) >= ColorContrast::textMinimum);

        // What is drawn: the card's middle, between title and buttons, is the new card colour.
        const QImage image = window->grabWindow();
        // Half the card's height keeps the sample away from the corners, and 6 units in from the
        // left keeps it off the outer edge. The point is mapped to the scene because the grabbed
        // image covers the whole window.
        const QPointF inside = background->mapToScene(QPointF(6, background->height() / 2));
        const QColor drawn = image.pixelColor(inside.toPoint());
        // Identical colours have a ratio of 1, so 1.1 leaves room for small rendering differences
        // that an exact comparison would reject. This check looks at real pixels, where the ones
        // above trust the items' properties.
        QVERIFY2(ColorContrast::contrastRatio(drawn, card) < 1.1, qPrintable(names(drawn, card)));
        bar->setProperty("showCleanConfirm", false);
    }

    // A confirmation of the rule page (the shared dialog) opened after a switch has the new card and
    // text colours too.
    void sharedConfirmationFollowsTheSwitch()
    {
        const auto window = openWindow(AppearanceMode::dark);
        QVERIFY(window);
        // Uses the harness's engine, the one the window runs on, so the dialog sees the same types
        // and theme state as the window. The URL given below only names the inline source in error
        // messages and as a base for relative paths.
        QQmlComponent component(m_harness->engine());
        component.setData(
            "import QtQuick\nimport Brimwell\nConfirmationDialog { titleText: \"t\"; message: \"m\" }",
            QUrl(QStringLiteral("qrc:/appearance-views/Dialog.qml")));
        // The parent is an initial property, so the popup belongs to the window from its creation.
        // The dialog is declared after the window and is therefore destroyed before it.
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}}));
        QVERIFY2(dialog, qPrintable(component.errorString()));
        // The dialog already exists but is closed at this point, so its colours have to follow the
        // switch while it is hidden.
        pickAppearance(window.get(), AppearanceMode::light);
        dialog->setProperty("shown", true);
        QTRY_VERIFY(dialog->property("opened").toBool());
        const QColor card = Theme::popover().light;
        QVERIFY(sameColour(colorOf(popupItem(dialog.get(), "background")), card));
        QQuickItem* content = popupItem(dialog.get(), "contentItem");
        const QColor title = colorOf(QuickItemSearch::findItem(content, QStringLiteral("dialogTitle")));
        QVERIFY2(sameColour(title, Theme::primary().light), qPrintable(names(title, Theme::primary().light)));
        verifyReadableOnButton(QuickItemSearch::findItem(content, QStringLiteral("dialogConfirm")), card,
                               false);
        dialog->setProperty("shown", false);
    }

    // The rule page's gradient total and the chart's centre number take the new accent at once.
    void gradientsFollowTheSwitch()
    {
        const auto window = openWindow(AppearanceMode::light);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        // With a selection the chart's centre shows its bytes in the accent gradient.
        model->toggleRule(resultOf(*model, derivedData));
        // Opens the rule page, whose total is the other gradient number beside the chart's centre.
        model->showRule(derivedData, false);
        QTRY_VERIFY(!itemsOfType(window->contentItem(), "GradientText").isEmpty());

        // Collects one ink for each visible number drawn as a gradient, texts first and then byte
        // counters. The order is the same on every call, so the lists from before and after the
        // switch can be compared index by index.
        const auto firstInks = [&] {
            QList<QColor> inks;
            // The page's total: the colour of its first character.
            for (QQuickItem* text : itemsOfType(window->contentItem(), "GradientText")) {
                // Hidden numbers and those in a plain colour are left out, as they have no accent
                // ink to follow.
                if (!text->isVisible() || !text->property("gradient").toBool())
                    continue;
                for (QQuickItem* character : text->childItems()) {
                    // An item without a `text` property returns an invalid QVariant, which passes
                    // over helper items such as repeaters. The loop stops at the first real
                    // character, the one nearest the gradient's leading edge.
                    if (character->property("text").isValid()) {
                        inks.append(colorOf(character));
                        break;
                    }
                }
            }
            // The chart's centre number: the ink of its first cell.
            for (QQuickItem* bytes : itemsOfType(window->contentItem(), "AnimatedBytes")) {
                if (!bytes->isVisible() || !bytes->property("gradient").toBool())
                    continue;
                for (QQuickItem* cell : bytes->childItems()) {
                    // Same filter for the animated counter: only its cells have an `ink` property.
                    if (cell->property("ink").isValid()) {
                        inks.append(cell->property("ink").value<QColor>());
                        break;
                    }
                }
            }
            return inks;
        };
        // Exactly two inks are expected, the page's total and the chart's centre. Waiting for the
        // count also makes sure the loop below has something to check.
        QTRY_COMPARE(firstInks().size(), 2);
        const QList<QColor> before = firstInks();
        pickAppearance(window.get(), AppearanceMode::dark);
        const QList<QColor> after = firstInks();
        QCOMPARE(after.size(), before.size());
        const QColor lightA = Theme::accentA().light;
        const QColor darkA = Theme::accentA().dark;
        for (int index = 0; index < after.size(); ++index) {
            // Near the leading edge: close to the first accent colour of the scheme.
            QVERIFY2(ColorContrast::contrastRatio(before[index], lightA) < 1.3,
                     qPrintable(names(before[index], lightA)));
            // The first character lies slightly inside the gradient, so its ink is near the first
            // accent colour but need not equal it. A ratio below 1.3 allows for that.
            QVERIFY2(ColorContrast::contrastRatio(after[index], darkA) < 1.3,
                     qPrintable(names(after[index], darkA)));
            // The ratio compares brightness only, so an ink that had not changed could still be
            // within 1.3 of both accents. This line demands a real change.
            QVERIFY(!sameColour(after[index], before[index]));
        }
    }

    // The disk popover's surface follows the switch while it is open, and its hint stays readable.
    void diskPopoverFollowsTheSwitch()
    {
        const auto window = openWindow(AppearanceMode::dark);
        QVERIFY(window);
        QQuickItem* status = find(window.get(), QStringLiteral("diskStatus"));
        QVERIFY(status && status->isVisible());
        // Writes the hover state straight to the item, which opens the popover without any pointer
        // movement and so without depending on where the real cursor is.
        status->setProperty("hovering", true);
        QObject* popover = popupOf(status, "popover");
        QTRY_VERIFY(popover->property("opened").toBool());
        pickAppearance(window.get(), AppearanceMode::light);
        const QColor card = Theme::popover().light;
        QVERIFY(sameColour(colorOf(popupItem(popover, "background")), card));
        QQuickItem* hint =
            QuickItemSearch::findItem(popupItem(popover, "contentItem"), QStringLiteral("cleanableHint"));
        QVERIFY(hint && hint->isVisible());
        // The hint's ink is blended onto the card first, so a dimmed, translucent ink is judged as
        // it appears.
        QVERIFY2(ColorContrast::contrastRatio(ColorContrast::composited(colorOf(hint), card), card) >=
                     ColorContrast::textMinimum,
                 qPrintable(colorOf(hint).name(QColor::HexArgb)));
        status->setProperty("hovering", false);
    }

    // The languages are picked one after the other and the last one decides the expected name. The
    // last row ends in the language that init() sets, so the window has been rebuilt twice but
    // should read as at the start.
    void diskPopoverAfterALanguageSwitch_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<QStringList>("languages");
        QTest::newRow("no switch") << AppearanceMode::dark << QStringList{};
        QTest::newRow("to English, dark") << AppearanceMode::dark << QStringList{QStringLiteral("en")};
        QTest::newRow("to English, light") << AppearanceMode::light << QStringList{QStringLiteral("en")};
        QTest::newRow("to English and back")
            << AppearanceMode::light << QStringList{QStringLiteral("en"), QStringLiteral("zh-Hans")};
    }

    // After any language switch the disk popover opens where a fresh window opens it, wholly inside
    // the window (above the bar, which sits on the window's lower edge), on every hover; the bar and
    // the popover name the volume in the new language without a new reading.
    void diskPopoverAfterALanguageSwitch()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(QStringList, languages);
        const auto window = openWindow(mode);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        QVERIFY(model->diskSpace());
        // The spy is attached after the first reading is known to exist. A count of 0 after the
        // switches then shows that the name was translated again without the disk being read
        // again.
        QSignalSpy readings(model, &AppModel::diskSpaceChanged);
        for (const QString& language : languages)
            QVERIFY(pickLanguage(window.get(), language));
        QCOMPARE(readings.count(), 0);
        // The volume's own name, or the fallback name in the language now shown.
        const QString ownName = QStorageInfo(m_harness->home().path()).name();
        // `coreText` is looked up by the Chinese source string. On a volume that has its own name
        // the fallback never shows, and the expected name is the same in every language.
        const QString shownName = ownName.isEmpty() ? coreText(QStringLiteral("启动磁盘")) : ownName;
        // Checks the translation itself against literal names, so that a lookup stuck in the old
        // language cannot make both sides agree. It applies only to a volume without a name and
        // after at least one switch.
        if (!languages.isEmpty() && ownName.isEmpty())
            QCOMPARE(shownName, languages.last() == QStringLiteral("en") ? QStringLiteral("Startup Disk")
                                                                         : QString::fromUtf8("启动磁盘"));

        // Looked up after the language switches on purpose: each of them destroys the content view
        // with the items in it.
        QQuickItem* status = find(window.get(), QStringLiteral("diskStatus"));
        QVERIFY(status && status->isVisible());
        QCOMPARE(textOf(QuickItemSearch::findItem(status, QStringLiteral("volumeName"))), shownName);
        QObject* popover = popupOf(status, "popover");
        const QRectF inside(0, 0, window->width(), window->height());
        // Two rounds, because a popover can be placed correctly on its first opening and wrongly
        // when it is opened again.
        for (int hover = 0; hover < 2; ++hover) {
            status->setProperty("hovering", true);
            QTRY_VERIFY(popover->property("opened").toBool());
            // Rendering a frame completes pending layout, so the geometry measured next is final.
            window->grabWindow();
            QQuickItem* plate = popupItem(popover, "background");
            const QRectF box = plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height()));
            // The minimum height rejects a collapsed popover: a strip 20 units high would lie
            // inside the window and still be wrong.
            QVERIFY2(box.height() > 60 && inside.contains(box),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height())
                                    .arg(inside.width())
                                    .arg(inside.height())));
            // Above the bar.
            QVERIFY(box.bottom() <= status->mapToScene(QPointF(0, 0)).y());
            QQuickItem* detail = popupItem(popover, "contentItem");
            QCOMPARE(textOf(QuickItemSearch::findItem(detail, QStringLiteral("diskVolumeName"))), shownName);
            status->setProperty("hovering", false);
            // Waits for `visible`, not `opened`: `opened` is already false when the exit
            // transition starts, and the next round must begin with the popover fully gone.
            QTRY_VERIFY(!popover->property("visible").toBool());
        }
    }

    // Rows with equal columns check a window as launched; the other two first switch by clicking
    // in the menu itself.
    void menuHighlightIsReadable_data()
    {
        QTest::addColumn<AppearanceMode>("launch");
        QTest::addColumn<AppearanceMode>("switchTo");
        QTest::newRow("dark") << AppearanceMode::dark << AppearanceMode::dark;
        QTest::newRow("light") << AppearanceMode::light << AppearanceMode::light;
        QTest::newRow("light, then dark") << AppearanceMode::light << AppearanceMode::dark;
        QTest::newRow("dark, then light") << AppearanceMode::dark << AppearanceMode::light;
    }

    // The highlighted item of the options menu and of its appearance submenu: its text keeps 4.5:1
    // on its fill, in the scheme the window shows, also after a switch made through the menu.
    void menuHighlightIsReadable()
    {
        QFETCH(AppearanceMode, launch);
        QFETCH(AppearanceMode, switchTo);
        const auto window = openWindow(launch);
        QVERIFY(window);
        QQuickItem* button = find(window.get(), QStringLiteral("optionsButton"));
        // Menus are popups, outside the tree of visual items, so they are found by object name
        // among the button's QObject descendants.
        QObject* menu = button->findChild<QObject*>(QStringLiteral("optionsMenu"));
        QObject* appearance = button->findChild<QObject*>(QStringLiteral("appearanceMenu"));
        QVERIFY(menu && appearance);
        // Calls the menu's own `itemAt`. The result stays null if the index has no item, which the
        // callers check.
        const auto itemAt = [](QObject* of, int index) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(of, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
            return item;
        };
        if (switchTo != launch) {
            QMetaObject::invokeMethod(menu, "open");
            QMetaObject::invokeMethod(appearance, "open");
            QTRY_VERIFY(appearance->property("opened").toBool());
            QQuickItem* target = nullptr;
            // The entry is recognised by its object name, "appearance." plus the mode's raw value,
            // so neither the order of the entries nor their translated labels matter.
            for (int index = 0; index < appearance->property("count").toInt(); ++index) {
                if (QQuickItem* item = itemAt(appearance, index);
                    item && item->objectName() == QStringLiteral("appearance.") + rawValue(switchTo))
                    target = item;
            }
            QVERIFY(target);
            // An item without a width is not laid out yet, and a click at its computed centre
            // would miss.
            QTRY_VERIFY(target->isVisible() && target->width() > 0);
            QTest::mouseClick(
                window.get(), Qt::LeftButton, {},
                target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
            // Choosing an entry closes the whole menu. Waiting for that makes the opening below a
            // fresh one, drawn in the new scheme.
            QTRY_VERIFY(!menu->property("opened").toBool());
        }
        const bool dark = switchTo == AppearanceMode::dark;
        QCOMPARE(window->property("darkAppearance").toBool(), dark);

        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        // The submenu is opened only after its parent is fully open, and directly, without
        // hovering over its entry.
        QMetaObject::invokeMethod(appearance, "open");
        QTRY_VERIFY(appearance->property("opened").toBool());
        for (QObject* of : {menu, appearance}) {
            QQuickItem* item = itemAt(of, 0);
            QVERIFY(item);
            // Setting the current index highlights the item as moving through the menu would,
            // again without a pointer.
            of->setProperty("currentIndex", 0);
            QTRY_VERIFY(item->property("highlighted").toBool());
            const QColor fill = colorOf(QuickItemSearch::findItem(item, QStringLiteral("menuItemFill")));
            const QColor text = colorOf(QuickItemSearch::findItem(item, QStringLiteral("menuItemText")));
            // The fill is tied to the theme before the contrast is measured, so the test cannot
            // pass on an item that is readable merely because its highlight is missing.
            QVERIFY2(sameColour(fill, Theme::accentFillA().resolved(dark)),
                     qPrintable(names(fill, Theme::accentFillA().resolved(dark))));
            QVERIFY2(ColorContrast::contrastRatio(text, fill) >= ColorContrast::textMinimum,
                     qPrintable(names(text, fill)));
            const QColor panel = colorOf(of->property("background").value<QQuickItem*>());
            QVERIFY(sameColour(panel, Theme::popover().resolved(dark)));
        }
        QMetaObject::invokeMethod(menu, "close");
    }

    // Tooltips: the platform's tooltip size in the window's font family, wrapped at their largest
    // width, inside the window even at its edge, on the theme's surface, following a switch.
    void toolTipLook()
    {
        const auto window = openWindow(AppearanceMode::dark);
        QVERIFY(window);
        QQmlComponent component(m_harness->engine());
        // A 12 by 12 host with an attached tooltip that shows whenever `note` is not empty. The
        // zero delay opens it without the usual pause, and clearing the note closes it.
        component.setData(R"QML(
import QtQuick
import QtQuick.Controls.Basic
Item {
    property string note
    width: 12
    height: 12
    ToolTip.text: note
    ToolTip.visible: note.length > 0
    ToolTip.delay: 0
}
)QML",
                          QUrl(QStringLiteral("qrc:/appearance-views/Host.qml")));
        // The cast gives null when creation fails or the root is not an item; the component's
        // error text is then printed.
        std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(host, qPrintable(component.errorString()));
        // Sets the visual parent only. The unique_ptr still owns the host and, being declared
        // after the window, deletes it first.
        host->setParentItem(window->contentItem());
        // At the right edge, halfway down.
        host->setPosition(QPointF(window->width() - host->width(), window->height() / 2));
        const QString longNote = QStringLiteral(
            "Xcode 的编译中间产物与索引,删除后下次编译会重新生成。\n~/Library/Developer/Xcode/"
            "DerivedData/SomeVeryLongProjectName-abcdefghijklmnopqrstuvwx/Build/Intermediates.noindex");
        // Set after the host has its place at the edge, since a non-empty note opens the tooltip
        // at once. The text has one line break and a long path without spaces, so it must also
        // break inside the path.
        host->setProperty("note", longNote);

        // An attached property is reached through its type's name, which has to be resolved with
        // the imports of the host's context. A plain property() call on the host would not find
        // it.
        QObject* tip = QQmlProperty(host.get(), QStringLiteral("ToolTip.toolTip"), qmlContext(host.get()))
                           .read()
                           .value<QObject*>();
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("opened").toBool());
        window->grabWindow();
        const QFont font = tip->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), ToolTipLook::tooltipPixelSize);
        QCOMPARE(font.family(), window->contentItem()->property("font").value<QFont>().family());
        QQuickItem* label =
            QuickItemSearch::findItem(popupItem(tip, "contentItem"), QStringLiteral("toolTipLabel"));
        QVERIFY(label);
        QCOMPARE(label->property("text").toString(), longNote);
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), ToolTipLook::tooltipPixelSize);
        // Wrapped: more lines than the note's two, no wider than the largest width.
        QVERIFY(label->property("lineCount").toInt() > 2);
        QVERIFY(label->width() <= ToolTipLook::tooltipMaximumWidth);
        QQuickItem* plate = popupItem(tip, "background");
        // The background spans the whole tooltip, padding included, so its rectangle is the one
        // that must fit the window.
        const QRectF box = plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height()));
        QVERIFY2(
            QRectF(0, 0, window->width(), window->height()).contains(box),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(sameColour(colorOf(plate), Theme::popover().dark));
        QVERIFY(sameColour(colorOf(label), Theme::primary().dark));

        // The tooltip stays open across the switch, and the same plate and label are read again,
        // so this covers recolouring in place.
        pickAppearance(window.get(), AppearanceMode::light);
        QVERIFY(sameColour(colorOf(plate), Theme::popover().light));
        QVERIFY(sameColour(colorOf(label), Theme::primary().light));
        host->setProperty("note", QString());
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    void safetyBadgesAreReadable_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::newRow("light") << AppearanceMode::light;
        QTest::newRow("dark") << AppearanceMode::dark;
    }

    // The badges' text on their tinted capsules keeps 4.5:1 wherever they can sit: over the window's
    // background from its top to its bottom, bare or under a (hovered) card.
    void safetyBadgesAreReadable()
    {
        QFETCH(AppearanceMode, mode);
        const auto window = openWindow(mode);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        model->showCategory(QStringLiteral("packageManager"), false);
        // The call toggles, so it is made only for a collapsed category; on an expanded one it
        // would hide the cards with the badges.
        if (model->collapsedCategories().contains(CleanRule::Category::packageManager))
            model->toggleExpansion(CleanRule::Category::packageManager);
        // At least one badge has to exist, otherwise the loop below would pass without checking
        // anything. The fixture's .gradle folder provides it.
        QTRY_VERIFY(
            !QuickItemSearch::findItems(window->contentItem(), QStringLiteral("safetyBadge")).isEmpty());
        const bool dark = mode == AppearanceMode::dark;
        for (QQuickItem* badge :
             QuickItemSearch::findItems(window->contentItem(), QStringLiteral("safetyBadge"))) {
            // The badge's text is its first child. value(0) yields null for a badge without
            // children, where direct indexing would be invalid.
            const QColor text = colorOf(badge->childItems().value(0));
            const QColor card = Theme::card().resolved(dark);
            for (const QColor& background :
                 {Theme::bgTop().resolved(dark), Theme::bgBottom().resolved(dark)}) {
                // With the two backgrounds this makes four grounds for each badge: window top and
                // bottom, each bare and under a card.
                for (const QColor& ground : {background, ColorContrast::composited(card, background)}) {
                    // The capsule's tint is translucent, so its visible colour depends on the
                    // ground and is worked out anew for each of the four.
                    const QColor fill = ColorContrast::composited(colorOf(badge), ground);
                    QVERIFY2(ColorContrast::contrastRatio(text, fill) >= ColorContrast::textMinimum,
                             qPrintable(badge->property("safety").toString() + QStringLiteral(" ") +
                                        names(text, fill) + QStringLiteral(" ") +
                                        QString::number(ColorContrast::contrastRatio(text, fill))));
                }
            }
        }
    }

    // `backed` is the state in the launch scheme. Bun and Homebrew are opposites: Bun's logo needs
    // its tile on dark, Homebrew's on light.
    void logoTiles_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<bool>("backed");
        QTest::newRow("bun dark") << AppearanceMode::dark << "pm.bun" << true;
        QTest::newRow("pip dark") << AppearanceMode::dark << "pm.pip" << true;
        QTest::newRow("homebrew dark") << AppearanceMode::dark << "pm.homebrew" << false;
        QTest::newRow("bun light") << AppearanceMode::light << "pm.bun" << false;
        QTest::newRow("homebrew light") << AppearanceMode::light << "pm.homebrew" << true;
    }

    // The rule cards of the overview: a logo too close to the background shows on its tile, and
    // the tile goes or comes with a switch.
    void logoTiles()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(QString, ruleID);
        QFETCH(bool, backed);
        const auto window = openWindow(mode);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        model->showCategory(QStringLiteral("packageManager"), false);
        if (model->collapsedCategories().contains(CleanRule::Category::packageManager))
            model->toggleExpansion(CleanRule::Category::packageManager);
        // Searches anew on every call instead of keeping a pointer, so the result stays valid if
        // the cards are rebuilt. The search is limited to the right panel, and a hidden tile for
        // the same rule is passed over.
        const auto tile = [&]() -> QQuickItem* {
            for (QQuickItem* item :
                 itemsOfType(find(window.get(), QStringLiteral("rightPanel")), "RuleIconTile")) {
                if (item->property("ruleId").toString() == ruleID && item->isVisible())
                    return item;
            }
            return nullptr;
        };
        QTRY_VERIFY(tile());
        window->grabWindow();
        // Confirms that a logo is shown at all; without one, a missing backing would say nothing
        // about contrast.
        QVERIFY(tile()->property("showsLogo").toBool());
        QCOMPARE(tile()->property("showsBacking").toBool(), backed);

        pickAppearance(window.get(),
                       mode == AppearanceMode::dark ? AppearanceMode::light : AppearanceMode::dark);
        // Renders a frame in the new scheme before the tile is read again. Only rows that start
        // with a tile are checked here; that a tile appears where there was none is covered by the
        // rows launched in the other scheme.
        window->grabWindow();
        // None of these logos needs a tile in both schemes.
        if (backed)
            QVERIFY(!tile()->property("showsBacking").toBool());
    }
};

QTEST_MAIN(TestAppearanceViews)
#include "tst_appearance_views.moc"
