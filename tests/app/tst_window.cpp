/*
 * Loads the root QML view from the resources into a real engine and checks the resulting window's
 * title, minimum size and starting size.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin has to be imported by name.
Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithMinimumSize()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brimwell/qml/RootView.qml")));
        // A failed load leaves no root objects, so this must precede `first()`.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Brimwell"));
        QCOMPARE(window->minimumSize(), QSize(1080, 680));
        QCOMPARE(window->size(), QSize(1200, 760));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
