/*
 * Starts the Qt Quick application: it imports the app's QML plugin, loads the root view from the
 * embedded resources and runs the event loop, or exits with 1 when no root object was created.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Brimwell"));
    QGuiApplication::setApplicationName(QStringLiteral("Brimwell"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRIMWELL_VERSION));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brimwell/qml/RootView.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
