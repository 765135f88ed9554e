#include "app/AppDelegate.h"

#include "platform/WindowChrome.h"
#include "text/Localization.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

AppDelegate* AppDelegate::create(QQmlEngine* engine, QJSEngine*)
{
    auto* delegate = new AppDelegate;
    delegate->m_engine = engine;
    return delegate;
}

QUrl AppDelegate::rootViewUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brimwell/qml/window/RootView.qml"));
}

void AppDelegate::applyInterfaceFont()
{
    QFont font = QGuiApplication::font();
#ifdef Q_OS_MACOS
    font.setFamilies({font.family(), QStringLiteral("PingFang SC")});
#else
    // Emoji (in file and branch names) from the colour emoji face, before any other fallback that
    // has a few of them in black and white.
    font.setFamilies(
        {QStringLiteral("Inter"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Color Emoji")});
#endif
    font.setPointSizeF(13);
    QGuiApplication::setFont(font);
}

bool AppDelegate::applicationDidFinishLaunching(QQmlEngine& engine)
{
    QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    // Texts follow a change of the system's languages from the next lookup on.
    Localization::watchSystemLocale(QCoreApplication::instance());
    QQmlComponent component(&engine, rootViewUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::JavaScriptOwnership);
    static_cast<QObject*>(window)->setParent(&engine);
    window->show();
    applyHiddenTitleBar(window);
    window->requestActivate();
    return true;
}

QQuickWindow* AppDelegate::newWindow()
{
    if (!m_engine)
        return nullptr;
    QQmlComponent component(m_engine, rootViewUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    static_cast<QObject*>(window)->setParent(m_engine.data());
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // A closed window is hidden; it goes away with its model.
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    window->show();
    applyHiddenTitleBar(window);
    window->requestActivate();
    return window;
}
