#pragma once

// Shows one section of the rule page in a window of its own over a real model, and finds, clicks and
// hovers its items by object name.

#include "QuickItemSearch.h"
#include "model/AppModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace SectionHarness {

using QuickItemSearch::findItem;
using QuickItemSearch::findItems;

// Whether the item and all its parents are visible.
inline bool shown(const QQuickItem* item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

// A window 600 points wide showing `type` (for example "DockerSection") with `properties` (QML
// property lines) at the top, 560 points wide, its `appModel` bound to the window's model.
class Window
{
public:
    Window(AppModel* model, const QString& type, const QString& properties = {}, bool dark = false,
           int height = 1000)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        const QString source = QStringLiteral(R"(
import QtQuick
import QtQuick.Controls.Basic
import Brimwell

ApplicationWindow {
    id: window
    width: 600
    height: %3
    visible: true
    property bool darkAppearance: false
    property AppModel model
    color: Theme.bgBottom

    %1 {
        objectName: "underTest"
        x: 20
        y: 20
        width: 560
        appModel: window.model
        %2
    }
}
)")
                                   .arg(type, properties)
                                   .arg(height);
        component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/section-harness/Window.qml")));
        QObject* object =
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)},
                                                   {QStringLiteral("darkAppearance"), dark}});
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow*>(object));
    }

    QQuickWindow* window() const { return m_window.get(); }
    QQuickItem* root() const { return item(QStringLiteral("underTest")); }
    QQuickItem* item(const QString& name) const { return findItem(m_window->contentItem(), name); }
    // Items of the dialogs' overlay are found too.
    QList<QQuickItem*> items(const QString& name) const { return findItems(m_window->contentItem(), name); }

    // Lays out what changed since the last frame (grabbing polishes every item), so that an input
    // event lands where the item now is.
    void settle() const { m_window->grabWindow(); }

    void click(QQuickItem* item, std::optional<QPointF> at = std::nullopt) const
    {
        settle();
        const QPointF local = at.value_or(QPointF(item->width() / 2, item->height() / 2));
        const QPoint point = item->mapToScene(local).toPoint();
        QTest::mouseMove(m_window.get(), point);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, point);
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

} // namespace SectionHarness
