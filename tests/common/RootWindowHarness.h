#pragma once

// The application's whole window (RootView) over a fixture home, opened afresh in an appearance
// for each case, and the look-ups the tests of the running window share.

#include "QuickItemSearch.h"
#include "TestSupport.h"
#include "app/AppDelegate.h"
#include "app/AppearanceMode.h"
#include "model/AppModel.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace RootWindowHarness {

inline AppModel* modelOf(QQuickWindow* window)
{
    return qvariant_cast<AppModel*>(window->property("model"));
}

// The item named `name` in `window`.
inline QQuickItem* find(QQuickWindow* window, const QString& name)
{
    return QuickItemSearch::findItem(window->contentItem(), name);
}

// An item of a popup (its "background", its "contentItem").
inline QQuickItem* popupItem(QObject* popup, const char* property)
{
    return popup ? popup->property(property).value<QQuickItem*>() : nullptr;
}

inline QColor colorOf(QObject* item)
{
    return item ? item->property("color").value<QColor>() : QColor();
}

// A temporary home (for the tests to fill), the interface font, and the engine the windows come
// from. Ends the engine, and waits for the background jobs, before the home goes.
class Harness
{
public:
    Harness()
    {
        AppDelegate::applyInterfaceFont();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    ~Harness()
    {
        m_engine.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    const TestSupport::TemporaryHome& home() const { return m_home; }
    QQmlEngine* engine() const { return m_engine.get(); }

    // A window in `mode`, shown (and made the active window where `activate`), after its first scan;
    // null where the window cannot be made.
    std::unique_ptr<QQuickWindow> open(AppearanceMode mode, bool activate = false)
    {
        storeAppearanceMode(mode);
        QQmlComponent component(m_engine.get(), AppDelegate::rootViewUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            qWarning().noquote() << component.errorString();
            return window;
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        if (activate) {
            window->requestActivate();
            if (!QTest::qWaitForWindowActive(window.get()))
                qWarning("the window did not become active");
        }
        AppModel* model = modelOf(window.get());
        if (!QTest::qWaitFor([&] { return !model->isBusy(); }, 60000))
            qWarning("the first scan did not end");
        return window;
    }

private:
    TestSupport::TemporaryHome m_home;
    std::unique_ptr<QQmlEngine> m_engine = std::make_unique<QQmlEngine>();
};

} // namespace RootWindowHarness
