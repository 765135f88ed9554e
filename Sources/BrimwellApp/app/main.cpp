#include "app/AppDelegate.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrimwellPlugin)

// The process entry: runs the application's main loop with one window; returns 0 when it ends.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Brimwell"));
    QGuiApplication::setApplicationName(QStringLiteral("Brimwell"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRIMWELL_VERSION));
    AppDelegate::applyInterfaceFont();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!AppDelegate::applicationDidFinishLaunching(engine))
        return 1;
    QGuiApplication::exec();
    return 0;
}
