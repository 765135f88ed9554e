// The whole window (RootView) over a small fixture home, measured from the pixels it draws: every
// text on a fill keeps 4.5:1 between its strongest glyph pixel and the fill beside it, wherever the
// text can sit (low in the window, on a hovered button), the focus ring keeps 3:1 against what
// lies on both sides of it, and a failed outcome shows its warning in a readable red. Both schemes,
// both languages. Where xvfb-run is there the program runs itself again with the OpenGL scene graph,
// so text is drawn as on a screen, in distance-field glyphs whose soft edges cost contrast.

#include "AppModelFixture.h"
#include "DrawnContrast.h"
#include "KeyPresses.h"
#include "QuickItemSearch.h"
#include "RootWindowHarness.h"
#include "app/AppDelegate.h"
#include "app/AppearanceMode.h"
#include "model/ActionTools.h"
#include "model/AppModel.h"
#include "strings/AppText.h"
#include "text/Localization.h"
#include "theme/ColorContrast.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

using namespace AppModelFixture;
using QuickItemSearch::findItem;
using RootWindowHarness::colorOf;
using RootWindowHarness::find;
using RootWindowHarness::modelOf;
using RootWindowHarness::popupItem;
using TestSupport::drawnContrast;
using TestSupport::pixelBox;
using TestSupport::strongestInk;

namespace {

constexpr qsizetype block = 8192;

void makeFixture(const TestSupport::TemporaryHome& home)
{
    makeFile(home, QStringLiteral("Library/Developer/Xcode/DerivedData/App/a"), 40 * block);
    // The package managers' list, largest first: a rule of caution at its top (Gradle) and one at
    // its foot (pnpm store, Maven), low in the window, with the safe rules between them.
    makeFile(home, QStringLiteral(".gradle/caches/modules-2/a"), 60 * block);
    const QStringList between = {QStringLiteral("Library/Caches/org.swift.swiftpm/a"),
                                 QStringLiteral("Library/Caches/CocoaPods/a"),
                                 QStringLiteral("Library/Caches/org.carthage.CarthageKit/a"),
                                 QStringLiteral("Library/Caches/Homebrew/wget.tar.gz"),
                                 QStringLiteral(".npm/_cacache/a"),
                                 QStringLiteral("Library/Caches/Yarn/a"),
                                 QStringLiteral(".bun/install/cache/pkg/a"),
                                 QStringLiteral("Library/Caches/pip/http/a"),
                                 QStringLiteral(".cache/uv/a"),
                                 QStringLiteral(".cargo/registry/cache/a"),
                                 QStringLiteral("Library/Caches/go-build/a")};
    for (qsizetype index = 0; index < between.size(); ++index)
        makeFile(home, between[index], (50 - index * 3) * block);
    makeFile(home, QStringLiteral(".pnpm-store/v3/a"), 2 * block);
    makeFile(home, QStringLiteral(".m2/repository/a"), block);
    // A Claude Code project with one session: its page has the project and session removals.
    TestSupport::writeFile(home.filePath(QStringLiteral(".claude/projects/-Users-dev-app/0b1c2d3e.jsonl")),
                           "{\"cwd\":\"/Users/dev/app\"}\n" + QByteArray(3 * block, 'c'));
}

// The object named `name` declared in a view below `item` (a popup is no item of the tree, but a
// child object of the item that declares it).
QObject* findDeclared(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (QObject* found = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return found;
    for (QQuickItem* child : item->childItems()) {
        if (QObject* found = findDeclared(child, name))
            return found;
    }
    return nullptr;
}

QString describe(double ratio, const QColor& ground)
{
    return QString::number(ratio, 'f', 2) + QStringLiteral(" on ") + ground.name();
}

} // namespace

class TestDrawnContrast : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootWindowHarness::Harness> m_harness;

    // A window in `mode` and `language` over the fixture home, the active window, after its first
    // scan.
    std::unique_ptr<QQuickWindow> openWindow(AppearanceMode mode, AppLanguage language)
    {
        Localization::setLanguage(language);
        std::unique_ptr<QQuickWindow> window = m_harness->open(mode, true);
        static bool told = false;
        if (window && !told) {
            window->grabWindow();
            qInfo("drawn through %s", TestSupport::drawsThroughOpenGL(window.get())
                                          ? "the OpenGL scene graph"
                                          : "the software renderer (glyphs drawn whole)");
            told = true;
        }
        return window;
    }

    // The text of `button` (a dialog button, its text as its content item) against its own fill,
    // at rest and under the pointer.
    static void verifyButtonText(QQuickWindow* window, QQuickItem* button, const QString& what)
    {
        QVERIFY2(button && button->isVisible(), qPrintable(what));
        QQuickItem* text = button->property("contentItem").value<QQuickItem*>();
        QVERIFY(text);
        for (const bool hovered : {false, true}) {
            const QPoint centre =
                button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
            QTest::mouseMove(window, hovered ? centre : QPoint(2, 2));
            QTRY_COMPARE(button->property("hovered").toBool(), hovered);
            const QImage image = window->grabWindow();
            const QRect box = pixelBox(button);
            // The fill beside the text: inside the button, clear of its border and of the text.
            const QColor ground = image.pixelColor(box.left() + 6, box.center().y());
            const double ratio = strongestInk(image, pixelBox(text), ground);
            QVERIFY2(ratio >= ColorContrast::textMinimum,
                     qPrintable(what + (hovered ? QStringLiteral(", hovered: ") : QStringLiteral(": ")) +
                                describe(ratio, ground)));
        }
    }

    // Opens `dialog` (a ConfirmationDialog) and checks its buttons.
    static void verifyDialog(QQuickWindow* window, QObject* dialog, const QString& what)
    {
        QVERIFY2(dialog, qPrintable(what));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem* content = popupItem(dialog, "contentItem");
        for (const QString& name : {QStringLiteral("dialogSafe"), QStringLiteral("dialogConfirm"),
                                    QStringLiteral("dialogCancel")}) {
            QQuickItem* button = findItem(content, name);
            if (button && button->isVisible())
                verifyButtonText(window, button, what + QStringLiteral(" ") + name);
            if (QTest::currentTestFailed())
                break;
        }
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    // Rows for each scheme in each language.
    static void addSchemesAndLanguages()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("light, Chinese") << AppearanceMode::light << AppLanguage::chinese;
        QTest::newRow("light, English") << AppearanceMode::light << AppLanguage::english;
        QTest::newRow("dark, Chinese") << AppearanceMode::dark << AppLanguage::chinese;
        QTest::newRow("dark, English") << AppearanceMode::dark << AppLanguage::english;
    }

private slots:
    void initTestCase()
    {
        m_harness = std::make_unique<RootWindowHarness::Harness>();
        QVERIFY(m_harness->home().isValid());
        makeFixture(m_harness->home());
    }

    void cleanupTestCase()
    {
        m_harness.reset();
        Localization::setLanguage(AppLanguage::system);
    }

    void init()
    {
        Localization::userDefaults()->clear();
        Localization::reloadFromSettings();
    }

    void dialogButtons_data() { addSchemesAndLanguages(); }

    // Every button of the confirmations: the clean one (the accent "移到废纸篓", the destructive
    // "直接删除(立即释放空间)", "取消"), the Claude Code project's and the session file's removals
    // ("删除") and the worktree removal ("删除", and "强制删除(丢弃未保存工作)" for a worktree at
    // risk): each text against the button's own fill, resting and hovered.
    void dialogButtons()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(AppLanguage, language);
        const auto window = openWindow(mode, language);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());

        verifyDialog(
            window.get(),
            find(window.get(), QStringLiteral("bottomBar"))->property("confirmation").value<QObject*>(),
            QStringLiteral("clean confirmation"));
        if (QTest::currentTestFailed())
            return;

        model->showRule(QStringLiteral("code.claude-sessions"), false);
        for (const QString& name :
             {QStringLiteral("entryDeleteDialog"), QStringLiteral("sessionDeleteDialog")}) {
            QObject* dialog = nullptr;
            QTRY_VERIFY((dialog = findDeclared(window->contentItem(), name)));
            verifyDialog(window.get(), dialog, name);
            if (QTest::currentTestFailed())
                return;
        }

        model->showRule(QStringLiteral("tool.codex-worktrees"), false);
        QObject* worktree = nullptr;
        QTRY_VERIFY((worktree = findDeclared(window->contentItem(), QStringLiteral("worktreeDeleteDialog"))));
        for (const QString& key : {QStringLiteral("删除"), QStringLiteral("强制删除(丢弃未保存工作)")}) {
            worktree->setProperty("confirmText", appText(key));
            verifyDialog(window.get(), worktree, QStringLiteral("worktree dialog, ") + appText(key));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void focusRing_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("ringed");
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            const QByteArray scheme = mode == AppearanceMode::dark ? "dark" : "light";
            QTest::newRow("default (accent) button, " + scheme)
                << mode << QStringLiteral("Tab Shift+Tab") << QStringLiteral("dialogSafe");
            QTest::newRow("destructive button, " + scheme)
                << mode << QStringLiteral("Tab") << QStringLiteral("dialogConfirm");
        }
    }

    // The keyboard's focus ring round a button of the clean confirmation stands out at 3:1 from the
    // dialog's surface outside it and is parted from the button's fill by a colour 3:1 from it: so
    // it shows also round the accent-filled default button.
    void focusRing()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(QString, keys);
        QFETCH(QString, ringed);
        const auto window = openWindow(mode, AppLanguage::chinese);
        QVERIFY(window);
        modelOf(window.get())
            ->toggleRule(resultOf(*modelOf(window.get()), QStringLiteral("xcode.derived-data")));
        QQuickItem* bar = find(window.get(), QStringLiteral("bottomBar"));
        auto* dialog = bar->property("confirmation").value<QObject*>();
        bar->setProperty("showCleanConfirm", true);
        QTRY_VERIFY(dialog->property("opened").toBool());
        KeyPresses::press(window.get(), keys);
        QQuickItem* content = popupItem(dialog, "contentItem");
        QQuickItem* button = findItem(content, ringed);
        QVERIFY(button && button->hasActiveFocus());
        QQuickItem* ring = findItem(button, QStringLiteral("focusRing"));
        QTRY_VERIFY(ring && ring->isVisible());

        const QImage image = window->grabWindow();
        const QRect box = pixelBox(button);
        const QRect ringBox = pixelBox(ring);
        QVERIFY(ringBox.contains(box));
        // Across the button's left end at its middle, from the dialog's surface outside the ring
        // into the button's fill (clear of its text).
        const int y = box.center().y();
        const QColor surface = image.pixelColor(ringBox.left() - 3, y);
        int ringX = ringBox.left();
        double onSurface = 1;
        for (int x = ringBox.left(); x < box.left(); ++x) {
            const double ratio = drawnContrast(image.pixelColor(x, y), surface);
            if (ratio > onSurface) {
                onSurface = ratio;
                ringX = x;
            }
        }
        const QColor ringColour = image.pixelColor(ringX, y);
        QVERIFY2(onSurface >= ColorContrast::graphicMinimum,
                 qPrintable(QStringLiteral("ring ") + ringColour.name() + QStringLiteral(" on the surface ") +
                            describe(onSurface, surface)));
        // Between the ring and the fill (the fill included): some colour 3:1 from the ring.
        double parted = 1;
        for (int x = ringX + 1; x <= box.left() + 4; ++x)
            parted = std::max(parted, drawnContrast(image.pixelColor(x, y), ringColour));
        QVERIFY2(parted >= ColorContrast::graphicMinimum,
                 qPrintable(QStringLiteral("ring ") + ringColour.name() +
                            QStringLiteral(" against the fill ") +
                            image.pixelColor(box.left() + 4, y).name() + QStringLiteral(": ") +
                            QString::number(parted, 'f', 2)));
        bar->setProperty("showCleanConfirm", false);
    }

    void safetyBadges_data() { addSchemesAndLanguages(); }

    // The "谨慎" badges of the package managers' list, at its top and low in the window: the text's
    // strongest glyph pixel against the badge's capsule beside it.
    void safetyBadges()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(AppLanguage, language);
        const auto window = openWindow(mode, language);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        model->showCategory(QStringLiteral("pm"), false);
        if (model->collapsedCategories().contains(CleanRule::Category::packageManager))
            model->toggleExpansion(CleanRule::Category::packageManager);
        QTRY_VERIFY(QuickItemSearch::findItems(window->contentItem(), QStringLiteral("safetyBadge")).size() >=
                    2);
        QQuickItem* list = find(window.get(), QStringLiteral("overviewList"));
        QVERIFY(list);
        QTest::qWait(800);
        const QRect shown = pixelBox(list);
        // At the list's top (Gradle), then scrolled to its end: the last card (Maven) at the foot of
        // the list, just above the bar, where the window's ground is darkest.
        double lowest = 0;
        int measured = 0;
        for (const bool atEnd : {false, true}) {
            if (atEnd) {
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                QTest::qWait(300);
            }
            const QImage image = window->grabWindow();
            for (QQuickItem* badge :
                 QuickItemSearch::findItems(window->contentItem(), QStringLiteral("safetyBadge"))) {
                if (!badge->isVisible() || !shown.contains(pixelBox(badge)))
                    continue;
                QQuickItem* label = badge->childItems().value(0);
                QVERIFY(label);
                const QRect box = pixelBox(badge);
                const QRect text = pixelBox(label);
                lowest = std::max(lowest, double(box.center().y()));
                ++measured;
                // The capsule beside the text, between its rounded end and the first glyph.
                const QColor ground = image.pixelColor(text.left() - 2, box.center().y());
                const double ratio = strongestInk(image, text, ground);
                QVERIFY2(ratio >= ColorContrast::textMinimum,
                         qPrintable(label->property("text").toString() + QStringLiteral(" at y ") +
                                    QString::number(box.center().y()) + QStringLiteral(": ") +
                                    describe(ratio, ground)));
            }
        }
        QVERIFY(measured >= 2);
        QVERIFY2(lowest > shown.bottom() - 60,
                 qPrintable(QString::number(lowest) + QStringLiteral(" above ") +
                            QString::number(shown.bottom())));
    }

    void failedOutcome_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("fails");
        QTest::newRow("failed, light, Chinese") << AppearanceMode::light << AppLanguage::chinese << true;
        QTest::newRow("failed, light, English") << AppearanceMode::light << AppLanguage::english << true;
        QTest::newRow("failed, dark, Chinese") << AppearanceMode::dark << AppLanguage::chinese << true;
        QTest::newRow("failed, dark, English") << AppearanceMode::dark << AppLanguage::english << true;
        QTest::newRow("ran, light") << AppearanceMode::light << AppLanguage::chinese << false;
        QTest::newRow("ran, dark") << AppearanceMode::dark << AppLanguage::english << false;
    }

    // A maintenance command that fails shows the warning symbol, and the line, in red; one that
    // runs shows the green check. Symbol and text keep 4.5:1 against the bar's fill beside them.
    void failedOutcome()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(AppLanguage, language);
        QFETCH(bool, fails);
        const auto window = openWindow(mode, language);
        QVERIFY(window);
        AppModel* model = modelOf(window.get());
        // A login shell that fails every command, as one does when the tool is missing.
        ActionTools tools = ActionTools::standard();
        tools.maintenanceShell = m_harness->home().filePath(QStringLiteral("bin/zsh"));
        TestSupport::writeScript(tools.maintenanceShell, fails ? "exit 127\n" : "exit 0\n");
        model->setActionToolsForTesting(tools);
        model->runMaintenanceFor(QStringLiteral("pm.go-build"));
        QTRY_VERIFY_WITH_TIMEOUT(model->lastSummary() && !model->runningCommandRuleID(), 30000);

        QQuickItem* line = find(window.get(), QStringLiteral("outcomeLine"));
        QQuickItem* label = find(window.get(), QStringLiteral("outcomeText"));
        QVERIFY(line && label);
        // The line's symbol: its one symbol image.
        QQuickItem* symbol = nullptr;
        for (QQuickItem* child : line->childItems()) {
            if (QByteArray(child->metaObject()->className()).startsWith("SymbolImage"))
                symbol = child;
        }
        QVERIFY(symbol);
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(symbol->property("name").toString(), fails ? QStringLiteral("exclamationmark.triangle.fill")
                                                            : QStringLiteral("checkmark.circle.fill"));
        const QColor tint = colorOf(symbol);
        if (fails)
            QVERIFY2(tint.red() > 2 * tint.green() && tint.red() > 2 * tint.blue(), qPrintable(tint.name()));
        else
            QVERIFY2(tint.green() > tint.red() && tint.green() > tint.blue(), qPrintable(tint.name()));
        QCOMPARE(colorOf(label), tint);

        const QImage image = window->grabWindow();
        const QRect symbolBox = pixelBox(symbol);
        // The bar's fill just left of the symbol.
        const QColor ground = image.pixelColor(symbolBox.left() - 3, symbolBox.center().y());
        for (const auto& [item, what] : {std::pair{symbol, "symbol"}, std::pair{label, "text"}}) {
            const double ratio = strongestInk(image, pixelBox(item), ground);
            QVERIFY2(ratio >= ColorContrast::textMinimum,
                     qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") + describe(ratio, ground)));
        }
    }
};

int main(int argc, char** argv)
{
    TestSupport::drawThroughOpenGL(argc, argv);
    QGuiApplication application(argc, argv);
    TestDrawnContrast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawn_contrast.moc"
