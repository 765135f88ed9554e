/*
 * Drives the real main window from the outside: it loads the root QML, looks items up by object
 * name and checks sizes, busy state, language, appearance and the options menu. One QML engine and
 * one temporary home serve all tests, while settings are cleared and the language set to Chinese
 * before each of them. A test stores the settings it needs first and opens a window afterwards,
 * because the window starts from what is stored. Each test deletes its window at the end; one left
 * behind by a failed check belongs to the engine and goes with it.
 */
#include "QuickItemSearch.h"
#include "TestSupport.h"
#include "app/AppDelegate.h"
#include "app/AppearanceMode.h"
#include "model/AppModel.h"
#include "text/Localization.h"
#include "theme/Theme.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// A statically linked QML plugin has to be referenced from code like this, or the linker may drop
// it and the module's types can't be imported.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

namespace {

// Searches the visual tree (items made by a Repeater are not QObject children of the window).
QQuickItem* findItem(QQuickWindow* window, const QString& name)
{
    // The search starts at the content item, the root of the window's visual tree.
    return QuickItemSearch::findItem(window->contentItem(), name);
}

QString itemText(QQuickWindow* window, const QString& name)
{
    // A missing item gives an empty string, so a comparison with an expected text fails cleanly
    // instead of dereferencing null.
    QQuickItem* item = findItem(window, name);
    return item ? item->property("text").toString() : QString();
}

} // namespace

// Qt Test runs all tests on one instance, so the members outlive single tests; what must be fresh
// for a test is reset in init().
class TestWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    // Declared after the home, so it is also destroyed before it if cleanupTestCase() doesn't run.
    std::unique_ptr<QQmlEngine> m_engine;

    // A fresh window with the stored settings as they are; waits for its first scan to end.
    QQuickWindow* openWindow(bool waitForScan = true)
    {
        // The component is only needed for creation; the window it creates outlives it.
        QQmlComponent component(m_engine.get(), AppDelegate::rootViewUrl());
        auto* window = qobject_cast<QQuickWindow*>(component.create());
        if (!window) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        // The casts pick between two functions: QWindow::setParent() for the window hierarchy and
        // QObject::setParent() for ownership. The order matters, since the first also resets the
        // object parent. With the engine as owner, a window is freed even when a failed check
        // leaves a test before its delete.
        window->setParent(static_cast<QWindow*>(nullptr));
        static_cast<QObject*>(window)->setParent(m_engine.get());
        window->show();
        // qWaitFor() keeps the event loop running and returns as soon as the model is idle, after
        // 60 seconds at the latest. A timeout only prints a warning: the caller still gets the
        // window, and its own checks decide.
        if (waitForScan) {
            AppModel* model = modelOf(window);
            if (!QTest::qWaitFor([&] { return !model->isBusy(); }, 60000))
                qWarning("the first scan did not end");
        }
        return window;
    }

    static AppModel* modelOf(QQuickWindow* window)
    {
        // The cast gives null if the property holds no AppModel, and callers use the result
        // unchecked.
        return qvariant_cast<AppModel*>(window->property("model"));
    }

    void saveScreenshot(QQuickWindow* window, const QString& name)
    {
        // A window can only be grabbed reliably once it is exposed. A failed QVERIFY here returns
        // from this helper alone: the test is marked as failed, but the caller carries on to its
        // next line.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        // `name` comes without folder or extension. QImage::save() creates no folders, so the one
        // used here has to exist already; initTestCase() makes it.
        QVERIFY(image.save(QStringLiteral(BRIMWELL_TEST_BINARY_DIR "/screenshots/") + name +
                           QStringLiteral(".png")));
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
        QDir().mkpath(QStringLiteral(BRIMWELL_TEST_BINARY_DIR "/screenshots"));
        AppDelegate::applyInterfaceFont();
        m_engine = std::make_unique<QQmlEngine>();
        // The QML modules are compiled into the binary as resources, so the engine must be told to
        // look for imports there.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void cleanupTestCase()
    {
        // The engine goes first because it owns windows left over from failed tests, and they
        // should be gone before the home is removed.
        m_engine.reset();
        m_home.reset();
    }

    // Runs before every test and every data row, so no row sees settings stored by an earlier one.
    void init()
    {
        // The settings are emptied first and then read again, so that values already in memory
        // follow. The language is fixed last, which makes the Chinese texts compared below
        // independent of the system's language.
        Localization::userDefaults()->clear();
        Localization::reloadFromSettings();
        Localization::setLanguage(AppLanguage::chinese);
    }

    void loadsWithMinimumSize()
    {
        QQuickWindow* window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Brimwell"));
        QCOMPARE(window->minimumSize(), QSize(1080, 680));
        QCOMPARE(window->size(), QSize(1200, 760));
        QCOMPARE(itemText(window, QStringLiteral("titleText")), QStringLiteral("Brimwell"));
        // The Chinese subtitle follows from the language set in init().
        QCOMPARE(itemText(window, QStringLiteral("subtitleText")), QStringLiteral("开发者缓存清理"));
        delete window;
    }

    void rightPanelKeepsItsWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(1200, 760);
        QTest::newRow("minimum") << QSize(1080, 680);
        QTest::newRow("wide") << QSize(1600, 900);
    }

    void rightPanelKeepsItsWidth()
    {
        QFETCH(QSize, size);
        // The layout doesn't depend on results, so the sizes are checked without waiting for the
        // scan.
        QQuickWindow* window = openWindow(false);
        QVERIFY(window);
        window->resize(size);
        // A resize reaches the content item through events, so the test waits for the new width
        // before it looks at the children.
        QTRY_COMPARE(window->contentItem()->width(), qreal(size.width()));
        QQuickItem* panel = findItem(window, QStringLiteral("rightPanel"));
        QQuickItem* chart = findItem(window, QStringLiteral("chartArea"));
        QVERIFY(panel && chart);
        // With the panel fixed at 540, the chart gets 1200 - 540 - 84 = 576 at the default size,
        // 456 at the minimum and 976 in the wide row.
        QTRY_COMPARE(panel->width(), 540.0);
        // Padding 28 on both sides and 28 between: the chart takes the rest.
        QCOMPARE(chart->width(), size.width() - 540.0 - 3 * 28.0);
        QCOMPARE(chart->mapToScene(QPointF(0, 0)).x(), 28.0);
        // At the default size this is 1200 - 28 - 540 = 632, which equals 28 + 576 + 28 counted
        // from the left.
        QCOMPARE(panel->mapToScene(QPointF(0, 0)).x(), size.width() - 28.0 - 540.0);
        QCOMPARE(findItem(window, QStringLiteral("topBar"))->height(), 58.0);
        // The scan begun by this window should be over before the window is deleted.
        QTRY_VERIFY(!modelOf(window)->isBusy());
        delete window;
    }

    void rescanButtonIsDisabledWhileBusy()
    {
        // Opened without waiting, since the busy state itself is under test.
        QQuickWindow* window = openWindow(false);
        QVERIFY(window);
        AppModel* model = modelOf(window);
        QQuickItem* button = findItem(window, QStringLiteral("rescanButton"));
        QVERIFY(button);
        // The window's first scan has begun: the model has no results yet.
        QVERIFY(model->isBusy());
        QVERIFY(!button->isEnabled());
        // The same limit of 60 seconds as in openWindow(), as this also waits for a whole scan.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isBusy(), 60000);
        QVERIFY(button->isEnabled());
        QVERIFY(!model->results().isEmpty());
        delete window;
    }

    void languageSwitchRebuildsTextsAndKeepsTheModel()
    {
        QQuickWindow* window = openWindow();
        QVERIFY(window);
        AppModel* model = modelOf(window);
        const qsizetype resultCount = model->results().size();
        QVERIFY(resultCount > 0);
        // A QPointer becomes null when its item is destroyed, which is how the test sees that the
        // content was really rebuilt and not just given new texts.
        QPointer<QQuickItem> oldContent = findItem(window, QStringLiteral("contentView"));
        QVERIFY(oldContent);
        // Attached after the first scan has ended, so any signal counted from here on would come
        // from another scan.
        QSignalSpy busy(model, &AppModel::isBusyChanged);

        QVERIFY(QMetaObject::invokeMethod(oldContent, "pickLanguage", Q_ARG(QVariant, QStringLiteral("en"))));
        // The old content goes away later than the call, so this has to wait; from here on items
        // must be looked up again in the new tree.
        QTRY_VERIFY(oldContent.isNull());
        QCOMPARE(itemText(window, QStringLiteral("subtitleText")), QStringLiteral("Developer cache cleaner"));
        // The same pointer as before: the model belongs to the window's side and survives the
        // rebuild of the content.
        QCOMPARE(modelOf(window), model);
        QCOMPARE(model->results().size(), resultCount);
        // The model has results, so the rebuilt content starts no scan.
        QCOMPARE(busy.count(), 0);
        QCOMPARE(Localization::language(), AppLanguage::english);
        QCOMPARE(window->property("language").toString(), QStringLiteral("en"));

        // Picking the language already chosen changes nothing.
        QPointer<QQuickItem> content = findItem(window, QStringLiteral("contentView"));
        // If this call rebuilt the content, the new QPointer would be cleared just as the first
        // one was.
        QVERIFY(QMetaObject::invokeMethod(content, "pickLanguage", Q_ARG(QVariant, QStringLiteral("en"))));
        QCoreApplication::processEvents();
        QVERIFY(!content.isNull());
        delete window;
    }

    void appearanceSwitchChangesTheBackground_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << QStringLiteral("light") << false;
        QTest::newRow("dark") << QStringLiteral("dark") << true;
    }

    void appearanceSwitchChangesTheBackground()
    {
        QFETCH(QString, mode);
        QFETCH(bool, dark);
        // The opposite mode is stored first, so that picking `mode` really changes something. In
        // the "light" row `dark` is false, so the window starts dark and must end light.
        storeAppearanceMode(dark ? AppearanceMode::light : AppearanceMode::dark);
        QQuickWindow* window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->property("darkAppearance").toBool(), !dark);
        // The corner pixel lies within the 28-point padding, where only the background shows.
        const QColor before = window->grabWindow().pixelColor(2, 2);

        QQuickItem* content = findItem(window, QStringLiteral("contentView"));
        QVERIFY(QMetaObject::invokeMethod(content, "pickAppearance", Q_ARG(QVariant, mode)));
        // Read straight after the call, without waiting: the window has to switch within
        // pickAppearance().
        QCOMPARE(window->property("darkAppearance").toBool(), dark);
        QCOMPARE(storedAppearanceMode(), appearanceModeFromRawValue(mode).value());
        const QColor after = window->grabWindow().pixelColor(2, 2);
        QVERIFY(before != after);
        const QColor expected = Theme::bgTop().resolved(dark);
        // The grabbed pixel may differ from the theme colour by up to 3 levels in red and in blue;
        // an expected red of 20 would accept 17 to 23.
        QVERIFY2(std::abs(after.red() - expected.red()) <= 3 && std::abs(after.blue() - expected.blue()) <= 3,
                 qPrintable(after.name() + QStringLiteral(" vs ") + expected.name()));
        delete window;
    }

    void absentAppearanceIsDark()
    {
        // init() has just cleared the settings, so no appearance is stored at this point.
        QQuickWindow* window = openWindow(false);
        QVERIFY(window);
        QVERIFY(window->property("darkAppearance").toBool());
        QTRY_VERIFY(!modelOf(window)->isBusy());
        delete window;
    }

    void optionsMenuMarksTheCurrentChoices()
    {
        storeAppearanceMode(AppearanceMode::light);
        QQuickWindow* window = openWindow();
        QVERIFY(window);
        QQuickItem* button = findItem(window, QStringLiteral("optionsButton"));
        QVERIFY(button);
        // Menus are plain objects and not visual items, so they are found as object children of
        // the button and not with findItem().
        QObject* menu = button->findChild<QObject*>(QStringLiteral("optionsMenu"));
        QObject* appearance = button->findChild<QObject*>(QStringLiteral("appearanceMenu"));
        QVERIFY(menu && appearance);
        // The outer menu is opened before its submenu, and "opened" turns true only when the
        // opening is complete.
        QVERIFY(QMetaObject::invokeMethod(menu, "open"));
        QVERIFY(QMetaObject::invokeMethod(appearance, "open"));
        QTRY_VERIFY(appearance->property("opened").toBool());

        QStringList items;
        const int count = appearance->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* item = nullptr;
            QVERIFY(QMetaObject::invokeMethod(appearance, "itemAt", Q_RETURN_ARG(QQuickItem*, item),
                                              Q_ARG(int, index)));
            // A "*" after the text stands for a checked item, so a single list comparison covers
            // texts, order and marks.
            items << item->property("text").toString() +
                         (item->property("checked").toBool() ? QStringLiteral("*") : QString());
        }
        QCOMPARE(items,
                 (QStringList{QStringLiteral("跟随系统"), QStringLiteral("深色"), QStringLiteral("浅色*")}));
        // No update feed is configured here, so no check can start.
        QQuickItem* updateItem = nullptr;
        // itemAt() may give no item for an index, hence the null check before the name is read.
        for (int index = 0; index < menu->property("count").toInt(); ++index) {
            QQuickItem* item = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item),
                                              Q_ARG(int, index)));
            if (item && item->objectName() == QLatin1String("checkForUpdatesItem"))
                updateItem = item;
        }
        QVERIFY(updateItem);
        QVERIFY(!updateItem->isEnabled());
        saveScreenshot(window, QStringLiteral("window-options-menu"));
        delete window;
    }

    // Picking appearances through the menu with the pointer, the current one included, always
    // leaves exactly the stored choice marked.
    void appearanceMenuMarksOnlyTheStoredChoice_data()
    {
        // `picks` are clicked in turn, starting from a stored light mode; `marks` is what the menu
        // must show afterwards, with "*" on the checked entry.
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("current again")
            << QStringList{QStringLiteral("light")}
            << QStringList{QStringLiteral("跟随系统"), QStringLiteral("深色"), QStringLiteral("浅色*")};
        QTest::newRow("current, other, back")
            << QStringList{QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("light")}
            << QStringList{QStringLiteral("跟随系统"), QStringLiteral("深色"), QStringLiteral("浅色*")};
        QTest::newRow("other twice, then system")
            << QStringList{QStringLiteral("dark"), QStringLiteral("dark"), QStringLiteral("system")}
            << QStringList{QStringLiteral("跟随系统*"), QStringLiteral("深色"), QStringLiteral("浅色")};
    }

    void appearanceMenuMarksOnlyTheStoredChoice()
    {
        QFETCH(QStringList, picks);
        QFETCH(QStringList, marks);
        storeAppearanceMode(AppearanceMode::light);
        QQuickWindow* window = openWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* button = findItem(window, QStringLiteral("optionsButton"));
        QVERIFY(button);
        QObject* menu = button->findChild<QObject*>(QStringLiteral("optionsMenu"));
        QObject* appearance = button->findChild<QObject*>(QStringLiteral("appearanceMenu"));
        QVERIFY(menu && appearance);
        // Returns a result instead of checking it, because QVERIFY contains a plain return and
        // can't be used in a lambda that returns a value. The callers verify it.
        const auto openAppearance = [&] {
            QMetaObject::invokeMethod(menu, "open");
            QMetaObject::invokeMethod(appearance, "open");
            return QTest::qWaitFor([&] { return appearance->property("opened").toBool(); });
        };
        const auto itemAt = [&](int index) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(appearance, "itemAt", Q_RETURN_ARG(QQuickItem*, item),
                                      Q_ARG(int, index));
            return item;
        };
        for (const QString& pick : picks) {
            QVERIFY(openAppearance());
            QQuickItem* target = nullptr;
            for (int index = 0; index < appearance->property("count").toInt(); ++index) {
                // The entry is matched by its object name, for example "appearance.dark", and so
                // independently of language and position.
                if (QQuickItem* item = itemAt(index);
                    item && item->objectName() == QStringLiteral("appearance.") + pick)
                    target = item;
            }
            QVERIFY(target);
            // Before it is laid out the item has no width, and its computed centre would lie on
            // its edge.
            QTRY_VERIFY(target->isVisible() && target->width() > 0);
            const QPoint centre =
                target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
            // mouseClick() expects window coordinates, hence the mapping to the scene. A real
            // click also triggers the item's own checking behaviour, which a direct call of
            // pickAppearance() would pass by.
            QTest::mouseClick(window, Qt::LeftButton, {}, centre);
            // The click must close the whole menu; only then can the next round open it afresh.
            QTRY_VERIFY(!menu->property("opened").toBool());
            QCOMPARE(rawValue(storedAppearanceMode()), pick);
        }
        // Opened once more to read the marks as they stand after the last pick.
        QVERIFY(openAppearance());
        QStringList shown;
        for (int index = 0; index < appearance->property("count").toInt(); ++index) {
            QQuickItem* item = itemAt(index);
            QVERIFY(item);
            shown << item->property("text").toString() +
                         (item->property("checked").toBool() ? QStringLiteral("*") : QString());
        }
        QCOMPARE(shown, marks);
        delete window;
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::newRow("dark-zh") << QStringLiteral("zh-Hans") << QStringLiteral("dark");
        QTest::newRow("light-zh") << QStringLiteral("zh-Hans") << QStringLiteral("light");
        QTest::newRow("dark-en") << QStringLiteral("en") << QStringLiteral("dark");
        QTest::newRow("light-en") << QStringLiteral("en") << QStringLiteral("light");
    }

    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        // Replaces the Chinese set by init(). Language and mode are both set before the window
        // opens, so it is built with them from the start.
        Localization::setLanguage(appLanguageFromRawValue(language).value());
        storeAppearanceMode(appearanceModeFromRawValue(mode).value());
        QQuickWindow* window = openWindow();
        QVERIFY(window);
        // The row's tag becomes part of the file name, as in "window-dark-zh.png", so tags have to
        // stay unique and usable in file names.
        saveScreenshot(window, QStringLiteral("window-") + QString::fromLatin1(QTest::currentDataTag()));
        delete window;
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
