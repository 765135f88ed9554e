/*
 * Loads a small QML scene from a string and hands it the model, the rule and the appearance, so
 * that a test can drive a RuleDetailPanel with real mouse events. The constructor creates the
 * window at once; afterwards a test looks items up from the window's content item, switches the
 * rule through the root property, and clicks or hovers what it found. Finding items is left to the
 * search function that OverviewHarness re-exports. A scene that can't be created leaves window()
 * null, and the other members use the window without asking, so a test checks window() first.
 */
#pragma once

// Shows the rule page in a window of its own over a real model, the size of the window's right-hand
// panel, and finds its items by object name.

#include "OverviewHarness.h"
#include "model/AppModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace RulePageHarness {

class Window
{
public:
    // The model is passed on as a plain pointer and stays the caller's, so it has to outlive this
    // window.
    Window(AppModel* model, const QString& ruleID, bool dark = false)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Brimwell

ApplicationWindow {
    id: window
    width: 580
    height: 720
    visible: true
    property bool darkAppearance: false
    property AppModel model
    property string ruleID
    color: Theme.bgBottom
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.bgTop }
            GradientStop { position: 1; color: Theme.bgBottom }
        }
    }

    RuleDetailPanel {
        objectName: "pageUnderTest"
        x: 20
        y: 10
        width: 540
        height: window.height - 20
        model: window.model
        ruleID: window.ruleID
    }
}
)",
                          QUrl(QStringLiteral("qrc:/rulepage-harness/Window.qml")));
        // The values are given at creation, not set afterwards, so the bindings on window.model
        // and window.ruleID find them when they are first evaluated.
        QObject* object =
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)},
                                                   {QStringLiteral("ruleID"), ruleID},
                                                   {QStringLiteral("darkAppearance"), dark}});
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        // The cast gives null when creation failed, which is how a QML error reaches the test
        // after the warning above.
        m_window.reset(qobject_cast<QQuickWindow*>(object));
    }

    QQuickWindow* window() const { return m_window.get(); }
    QQuickItem* item(const QString& name) const
    {
        return OverviewHarness::findItem(m_window->contentItem(), name);
    }
    // Items of the dialogs, which live in the window's overlay.
    QQuickItem* anyItem(const QString& name) const
    {
        return OverviewHarness::findItem(m_window->contentItem(), name);
    }
    // The panel's ruleID is bound to this root property, so the page changes its rule in place
    // without a new window.
    void setRuleID(const QString& id) { m_window->setProperty("ruleID", id); }

    // The point comes from the item's geometry as it stands; no frame is laid out first, so
    // pending layout changes must have been applied before the call.
    void click(QQuickItem* item) const
    {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void hover(QQuickItem* item) const
    {
        QTest::mouseMove(m_window.get(),
                         item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private:
    // Declared before the window so that it is destroyed after it: the QML objects need their
    // engine until they are gone.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace RulePageHarness
