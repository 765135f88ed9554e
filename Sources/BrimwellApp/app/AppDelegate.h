#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The application's delegate: makes the application a regular foreground application, activates
// it, quits it when its last window closes, and opens further windows (each with a root view and a
// model of its own) for the platform's new-window command (`AppDelegate.newWindow()` in QML).
class AppDelegate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppDelegate(QObject* parent = nullptr);

    static AppDelegate* create(QQmlEngine* engine, QJSEngine*);

    // The window content of every window.
    static QUrl rootViewUrl();
    // Sets the interface faces: "Inter" for Latin text, "Noto Sans CJK SC" for Chinese.
    static void applyInterfaceFont();
    // Watches the system's locale for the texts' language, loads the first window into `engine` and
    // activates the application; false when it failed.
    static bool applicationDidFinishLaunching(QQmlEngine& engine);
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }

    // Opens another window; returns it (owned by the engine, destroyed when it closes).
    Q_INVOKABLE QQuickWindow* newWindow();

private:
    QPointer<QQmlEngine> m_engine;
};
