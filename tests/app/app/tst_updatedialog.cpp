/*
 * Opens the application's root window on a feed served by a local FeedServer, starts a check
 * through the shared Updater, and compares what the update dialog shows and what a key press does
 * to it. A row writes its feed address to the settings before it creates the window, then follows
 * the controller's status from the check to the dialog and back to idle. The Updater and the
 * settings outlive a row, so cleanup() has to put the controller back before the next one. Links
 * that the dialog opens end up in a list, through URL handlers installed for the whole run.
 */
#include "FeedServer.h"
#include "QuickItemSearch.h"
#include "TestSupport.h"
#include "app/AppDelegate.h"
#include "app/AppcastUpdateController.h"
#include "app/Updater.h"
#include "model/AppModel.h"
#include "text/Localization.h"

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// The QML module is a statically linked plugin that no C++ code refers to; this import registers
// it, so that the engine can resolve the module.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

namespace {

using TestSupport::FeedServer;

// The version goes into both the file name of the link and the version attribute, so feed("9.0")
// offers release 9.0 with a link ending in Brimwell-9.0.zip.
QByteArray feed(const QByteArray& version)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
           "<enclosure url=\"https://example.com/Brimwell-" +
           version + ".zip\" sparkle:version=\"" + version + "\"/></item></channel></rss>";
}

} // namespace

// Takes the links handed to the desktop instead of opening them.
class DesktopLinks : public QObject
{
    Q_OBJECT

public:
    // Grows with each opened link; a row empties it before its check so that it sees just its own.
    QList<QUrl> opened;

public slots:
    // Found by its name, given as the string "open" to setUrlHandler(), so it must stay a slot of
    // that name; a mismatch shows up at run time, not when compiling.
    void open(const QUrl& url) { opened.append(url); }
};

class TestUpdateDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TemporaryHome> m_home;
    // Shared by the rows: each creates its window from this engine and destroys it before
    // returning.
    std::unique_ptr<QQmlEngine> m_engine;
    // The URL handlers hold a pointer to this object, so they are unset before it goes away.
    DesktopLinks m_links;

private slots:
    void initTestCase()
    {
        // The temporary home comes first, ahead of the first access to the user defaults.
        m_home = std::make_unique<TestSupport::TemporaryHome>();
        QVERIFY(m_home->isValid());
        Localization::userDefaults()->clear();
        // The rows compare exact Chinese texts, so the language is fixed here instead of following
        // the machine's.
        Localization::setLanguage(AppLanguage::chinese);
        // The running version the feeds below compare with.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_links, "open");
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void cleanupTestCase()
    {
        // Undoes initTestCase() backwards: the handlers, then the engine, then the home directory.
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        m_engine.reset();
        m_home.reset();
    }

    void cleanup()
    {
        // A row that failed leaves no result shown for the next one.
        QMetaObject::invokeMethod(Updater::shared()->controller(), "dismiss");
        // The dripping row shortens the deadline of the shared controller to 1500 ms; left in
        // place, it would also apply to the rows after it.
        if (auto* controller = qobject_cast<AppcastUpdateController*>(Updater::shared()->controller()))
            controller->setCheckDeadline(AppcastUpdateController::defaultCheckDeadline);
    }

    void showsEveryStatusButIdle_data()
    {
        // A row gives the server's answer, the status and texts expected in the dialog, the key to
        // press and the link that key should open. An empty `opened` means that nothing may reach
        // the desktop.
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drips"); // one byte every half second, never ending
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("key");
        QTest::addColumn<QUrl>("opened");
        // A server that never answers keeps the check going.
        QTest::newRow("checking, Escape stops it") << 0 << QByteArray() << false << "checking"
                                                   << "正在检查更新…"
                                                   << "" << int(Qt::Key_Escape) << QUrl();
        // The feed names the running version itself, and an equal version is not an update.
        QTest::newRow("up to date, Return confirms")
            << 200 << feed("1.0") << false << "upToDate"
            << "已是最新版本"
            << "Brimwell 1.0 是当前最新的版本。" << int(Qt::Key_Return) << QUrl();
        QTest::newRow("failed, Escape closes")
            << 200 << QByteArray("not a feed") << false << "failed"
            << "无法检查更新"
            << "无法读取更新源，请稍后再试。" << int(Qt::Key_Escape) << QUrl();
        QTest::newRow("feed past the deadline, Return closes")
            << 200 << QByteArray() << true << "failed"
            << "无法检查更新"
            << "无法读取更新源，请稍后再试。" << int(Qt::Key_Return) << QUrl();
        QTest::newRow("newer, Return downloads")
            << 200 << feed("9.0") << false << "updateAvailable"
            << "有新版本可用"
            << "Brimwell 9.0 已发布，当前版本为 1.0。" << int(Qt::Key_Return)
            << QUrl(QStringLiteral("https://example.com/Brimwell-9.0.zip"));
        // The same feed as the row above, answered with the other key: the dialog closes and no
        // link is opened.
        QTest::newRow("newer, Escape cancels")
            << 200 << feed("9.0") << false << "updateAvailable"
            << "有新版本可用"
            << "Brimwell 9.0 已发布，当前版本为 1.0。" << int(Qt::Key_Escape) << QUrl();
    }

    // The window's update dialog opens for a check from the options menu, shows its status and is
    // answered from the keyboard: Return takes the highlighted button, Escape cancels.
    void showsEveryStatusButIdle()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(bool, drips);
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(int, key);
        QFETCH(QUrl, opened);
        FeedServer server(httpStatus, body);
        if (drips) {
            server.dripInstead(500);
            auto* controller = qobject_cast<AppcastUpdateController*>(Updater::shared()->controller());
            QVERIFY(controller);
            // With a byte every 500 ms, data keeps arriving until the deadline of 1500 ms, so it
            // is the total time that ends this check and not a silent connection.
            controller->setCheckDeadline(std::chrono::milliseconds(1500));
        }
        {
            const auto settings = Localization::userDefaults();
            settings->setValue(QLatin1String(AppcastUpdateController::feedSettingKey), server.url());
            // With automatic checks off, the one check of the row is the one started below, and
            // canCheckForUpdates() is not held false by another.
            settings->setValue(QLatin1String(AppcastUpdateController::automaticChecksSettingKey), false);
        }
        m_links.opened.clear();

        QQmlComponent component(m_engine.get(), AppDelegate::rootViewUrl());
        // The cast gives null both when creation fails and when the root object is not a window;
        // the error string then explains the former.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AppModel* model = qvariant_cast<AppModel*>(window->property("model"));
        QVERIFY(model);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isBusy(), 60000);

        QQuickItem* content = QuickItemSearch::findItem(window->contentItem(), QStringLiteral("contentView"));
        QVERIFY(content);
        // A Qt Quick popup is not an item, so the dialog is looked up among the object children;
        // its title is an item and is searched for from the window's content item.
        QObject* dialog = content->findChild<QObject*>(QStringLiteral("updateDialog"));
        QVERIFY(dialog);
        QVERIFY(!dialog->property("visible").toBool());
        Updater* updater = Updater::shared();
        QVERIFY(updater->canCheckForUpdates());
        updater->checkForUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(updater->controller()->property("status").toString(), status, 20000);
        // A popup is `visible` as soon as it starts to open and `opened` once its transition has
        // ended, so the key below is not sent to a half-open dialog.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("visible").toBool());
        QQuickItem* titleText =
            QuickItemSearch::findItem(window->contentItem(), QStringLiteral("updateDialogTitle"));
        QVERIFY(titleText);
        QVERIFY(titleText->isVisible());
        QCOMPARE(titleText->property("text").toString(), title);
        // The texts that show beside the title's, in the dialog's column.
        QStringList shown;
        for (QQuickItem* item : titleText->parentItem()->childItems()) {
            if (item != titleText && item->isVisible() && item->inherits("QQuickText"))
                shown << item->property("text").toString();
        }
        // A row without a detail expects no second visible text at all, not an empty one.
        QCOMPARE(shown, detail.isEmpty() ? QStringList() : QStringList{detail});

        QTest::keyClick(window.get(), Qt::Key(key));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Compared without waiting: by the time the dialog is hidden, the result must already have
        // been dismissed.
        QCOMPARE(updater->controller()->property("status").toString(), QStringLiteral("idle"));
        QCOMPARE(m_links.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{opened});
        QTRY_VERIFY(updater->canCheckForUpdates());
    }
};

QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
