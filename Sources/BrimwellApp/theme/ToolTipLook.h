#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The look of every tooltip of the windows. `ToolTip.text` in the views shows the one tooltip that
// the QML engine shares; `install` gives it the platform's tooltip size in the window's font
// family, wraps long notes at `tooltipMaximumWidth`, and draws it in the theme's colours of the window it
// shows in (so it follows an appearance change). The tooltip keeps its margins inside the window.
class ToolTipLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The width past which a tooltip's text wraps, for tooltips drawn by a view of its own.
    Q_PROPERTY(qreal maximumWidth READ maximumWidth CONSTANT)

public:
    // macOS tooltips use the small system font (11 points).
    static constexpr int tooltipPixelSize = 11;
    static constexpr qreal tooltipMaximumWidth = 320;

    explicit ToolTipLook(QObject* parent = nullptr);

    qreal maximumWidth() const { return tooltipMaximumWidth; }

    // Restyles `tip`, the shared tooltip (`ToolTip.toolTip` of any item); once per engine, later
    // calls do nothing.
    Q_INVOKABLE void install(QObject* tip);
};
