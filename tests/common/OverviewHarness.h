#pragma once

// Shows the overview's views (the right-hand panel and the bottom bar) in a window of their own over
// a real model, and finds their items by object name.

#include "QuickItemSearch.h"
#include "model/AppModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace OverviewHarness {

using QuickItemSearch::findItem;
using QuickItemSearch::findItems;

// A window 1200 × 760 showing the panel at the right and the bar along the bottom, like the window
// layout does.
class Window
{
public:
    explicit Window(AppModel* model, bool dark = false)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls.Basic
import Brimwell

ApplicationWindow {
    id: window
    width: 1200
    height: 760
    visible: true
    property bool darkAppearance: false
    property AppModel model
    color: Theme.bgBottom

    RightPanel {
        objectName: "panelUnderTest"
        x: window.width - 540 - 28
        y: 58
        width: 540
        height: window.height - 58 - bar.height
        model: window.model
    }
    BottomBar {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        model: window.model
        availableWidth: window.width
    }
}
)",
                          QUrl(QStringLiteral("qrc:/overview-harness/Window.qml")));
        QObject* object =
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)},
                                                   {QStringLiteral("darkAppearance"), dark}});
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow*>(object));
    }

    QQuickWindow* window() const { return m_window.get(); }
    QQuickItem* item(const QString& name) const { return findItem(m_window->contentItem(), name); }
    QQmlEngine& engine() { return m_engine; }

    // Lays out what changed since the last frame (grabbing polishes every item), so that an input
    // event lands where the item now is.
    void settle() const { m_window->grabWindow(); }

    // Clicks the centre of `item` (or the point `at` inside it).
    void click(QQuickItem* item, std::optional<QPointF> at = std::nullopt) const
    {
        settle();
        const QPointF local = at.value_or(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    void hover(QQuickItem* item) const
    {
        settle();
        QTest::mouseMove(m_window.get(),
                         item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace OverviewHarness
