#include "theme/ToolTipLook.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

constexpr const char* installedFlag = "_brimwell_toolTipLook";

// One part of the look, made in the engine's root context, so it outlives the window that
// installed it.
QQuickItem* makePart(QQmlEngine* engine, const QString& file, QObject* tip, const QVariantMap& properties)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Brimwell/qml/controls/") + file));
    QObject* object = component.createWithInitialProperties(properties, engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning().noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    item->setParent(tip);
    return item;
}

} // namespace

ToolTipLook::ToolTipLook(QObject* parent) : QObject(parent) {}

void ToolTipLook::install(QObject* tip)
{
    QQmlEngine* engine = qmlEngine(tip);
    if (!engine || tip->property(installedFlag).toBool())
        return;
    tip->setProperty(installedFlag, true);

    // Only the size is set: the family stays the one of the item the tooltip belongs to.
    QFont font;
    font.setPixelSize(tooltipPixelSize);
    tip->setProperty("font", font);
    const QVariantMap textProperties{{QStringLiteral("tip"), QVariant::fromValue(tip)},
                                     {QStringLiteral("maximumWidth"), tooltipMaximumWidth}};
    if (QQuickItem* text = makePart(engine, QStringLiteral("ToolTipText.qml"), tip, textProperties))
        tip->setProperty("contentItem", QVariant::fromValue(text));
    if (QQuickItem* plate = makePart(engine, QStringLiteral("ToolTipPlate.qml"), tip, {}))
        tip->setProperty("background", QVariant::fromValue(plate));
}
