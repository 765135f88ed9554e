#pragma once

#include "rules/SafetyLevel.h"
#include "theme/ColorPair.h"
#include "theme/ThemeAttached.h"

#include <QLinearGradient>
#include <QList>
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
    // The keyboard's focus ring round a dialog button: the accent, kept at 3:1 against the dialog's
    // surface. It stands apart from the button by a gap of that surface, so it shows round an
    // accent-filled button too.
    static const ColorPair& focusRing();
    // The translucent fill of the bottom bar's capsule (the background's top colour at opacity
    // 0.72), with `card` laid over it.
    static const ColorPair& barFill();

    // The colour of a safety level (the platform's green, orange and gray), the capsule of its
    // badge (that colour at opacity 0.18) and the badge's text: the level colour, darkened (light)
    // or lightened (dark) just enough to keep 4.5:1 on the capsule wherever a badge can sit.
    static const ColorPair& safetyColor(SafetyLevel level);
    static ColorPair safetyBadgeFill(SafetyLevel level);
    static const ColorPair& safetyBadgeText(SafetyLevel level);

    // The opaque colours text on the window's background can have under it: the background at its
    // top and at its bottom (the gradient's two ends, so every place between them lies between
    // the two), each bare and under a card (rows, headers and cards, hovered or not).
    static QList<QColor> windowGrounds(bool darkAppearance);
    // The opaque colours under text drawn on `surface` (opaque): the surface itself and the fills
    // laid over it under text, that of chips and resting buttons (`badgeFill`) and that of hovered
    // buttons and rows (`card`).
    static QList<QColor> groundsOn(const QColor& surface, bool darkAppearance);
    // `color` as drawn over the opaque `surface` (an opaque colour), darkened or lightened just
    // enough for text in it to keep 4.5:1 on every one of `groundsOn(surface)`.
    static QColor readable(const QColor& color, const QColor& surface, bool darkAppearance);
    // The opaque colours of the bottom bar's capsule: `barFill` and `card` over each of the
    // window's grounds.
    static QList<QColor> barGrounds(bool darkAppearance);
    // `color` (opaque) for text and symbols on the bottom bar: darkened or lightened just enough to keep
    // 4.5:1 on every one of `barGrounds`.
    static QColor onBar(const QColor& color, bool darkAppearance);

    // `accentA` to `accentB` from the leading to the trailing edge of `bounds` (unit points (0, 0.5)
    // to (1, 0.5)).
    static QLinearGradient accentGradient(bool darkAppearance, const QRectF& bounds);

    // One colour resolving per appearance.
    static ColorPair dynamic(const QColor& light, const QColor& dark);

    static ThemeAttached* qmlAttachedProperties(QObject* object);
};
