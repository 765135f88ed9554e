#pragma once

#include "theme/ColorPair.h"
#include "theme/ThemeAttached.h"

#include <QLinearGradient>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The named colours of the application, each a light/dark pair built once and shared. Views read
// them through the attached object (`Theme.card` in QML), which resolves every colour by the
// appearance of the window the view is shown in, so a change of appearance recolours every view.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Theme only provides attached colours")
    QML_ATTACHED(ThemeAttached)

public:
    static const ColorPair& bgTop();
    static const ColorPair& bgBottom();
    static const ColorPair& card();
    static const ColorPair& cardStroke();
    static const ColorPair& disabledPill();
    static const ColorPair& badgeFill();
    static const ColorPair& rowHover();
    static const ColorPair& barUsed();
    static const ColorPair& barFree();
    static const ColorPair& accentA();
    static const ColorPair& accentB();
    static const ColorPair& onAccent();
    // The primary and secondary foreground styles of text.
    static const ColorPair& primary();
    static const ColorPair& secondary();
    // The opaque surface of dialogs, popovers, menus and tooltips.
    static const ColorPair& popover();
    // The window palette the standard controls draw with (the window itself is `popover`): text,
    // the fill of text fields and lists, of buttons and tooltips, and the three shades of frames.
    static const ColorPair& controlText();
    static const ColorPair& controlBase();
    static const ColorPair& controlButton();
    static const ColorPair& controlMid();
    static const ColorPair& controlDark();
    static const ColorPair& controlLight();
    // `accentA` and `accentB` as fills behind `onAccent` text: the same colours, darkened (light
    // appearance) just enough for the text to keep a contrast of 4.5:1 at both ends.
    static const ColorPair& accentFillA();
    static const ColorPair& accentFillB();

    // `accentA` to `accentB` from the leading to the trailing edge of `bounds` (unit points (0, 0.5)
    // to (1, 0.5)).
    static QLinearGradient accentGradient(bool darkAppearance, const QRectF& bounds);

    // One colour resolving per appearance.
    static ColorPair dynamic(const QColor& light, const QColor& dark);

    static ThemeAttached* qmlAttachedProperties(QObject* object);
};
