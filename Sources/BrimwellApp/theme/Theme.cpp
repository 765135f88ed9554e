/*
 * Supplies the window's colours as pairs of a light and a dark value, and derives from them the
 * fills, texts and grounds that must stay readable together. Base colours are written out as
 * numbers; derived ones call the base functions and pass the results through ColorContrast, so
 * changing a base colour shifts everything computed from it. Because each getter builds its static
 * on first use, a derived colour finds its sources ready whatever is called first. Those calls
 * must not form a circle, as re-entering the initialisation of a local static is undefined
 * behaviour.
 */
#include "theme/Theme.h"

#include "theme/ColorContrast.h"
#include "theme/SystemColor.h"
#include "theme/ThemeAttached.h"

#include <array>

namespace {

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}

QColor grey(double white, double alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor rgb255(int r, int g, int b)
{
    // The divisor is a double because integer division would turn every channel below 255 into 0.
    return rgb(r / 255.0, g / 255.0, b / 255.0);
}

} // namespace

ColorPair Theme::dynamic(const QColor& light, const QColor& dark)
{
    return ColorPair{light, dark};
}

// Function-local statics: each colour is built once, thread-safely, on first use.
const ColorPair& Theme::bgTop()
{
    static const ColorPair color = dynamic(rgb(0.94, 0.96, 0.985), rgb(0.137, 0.137, 0.149));
    return color;
}

const ColorPair& Theme::bgBottom()
{
    static const ColorPair color = dynamic(rgb(0.86, 0.895, 0.95), rgb(0.086, 0.086, 0.094));
    return color;
}

// Translucent, so the visible colour depends on what lies beneath: over the light bgTop() red
// becomes 0.6 + 0.4 × 0.94 = 0.976. Contrast arithmetic ignores alpha, so composite this over a
// ground before measuring against it.
const ColorPair& Theme::card()
{
    static const ColorPair color = dynamic(grey(1, 0.6), grey(1, 0.055));
    return color;
}

const ColorPair& Theme::cardStroke()
{
    static const ColorPair color = dynamic(grey(0, 0.09), grey(1, 0.08));
    return color;
}

const ColorPair& Theme::disabledPill()
{
    static const ColorPair color = dynamic(grey(0, 0.08), grey(1, 0.10));
    return color;
}

const ColorPair& Theme::badgeFill()
{
    static const ColorPair color = dynamic(grey(0, 0.06), grey(1, 0.08));
    return color;
}

const ColorPair& Theme::rowHover()
{
    static const ColorPair color = dynamic(grey(0, 0.035), grey(1, 0.04));
    return color;
}

const ColorPair& Theme::barUsed()
{
    static const ColorPair color = dynamic(grey(0, 0.28), grey(1, 0.14));
    return color;
}

const ColorPair& Theme::barFree()
{
    static const ColorPair color = dynamic(grey(0, 0.07), grey(1, 0.05));
    return color;
}

const ColorPair& Theme::accentA()
{
    static const ColorPair color = dynamic(rgb(0, 0.52, 0.6), rgb255(64, 200, 224));
    return color;
}

const ColorPair& Theme::accentB()
{
    static const ColorPair color = dynamic(rgb(0, 0.63, 0.47), rgb255(99, 230, 226));
    return color;
}

// Opaque white in light and opaque black in dark, so the accent fills are pushed in opposite
// directions to contrast with it.
const ColorPair& Theme::onAccent()
{
    static const ColorPair color = dynamic(grey(1, 1), grey(0, 1));
    return color;
}

const ColorPair& Theme::primary()
{
    static const ColorPair color = dynamic(grey(0, 0.85), grey(1, 0.85));
    return color;
}

const ColorPair& Theme::secondary()
{
    static const ColorPair color = dynamic(grey(0, 0.5), grey(1, 0.55));
    return color;
}

const ColorPair& Theme::popover()
{
    // Dark enough in the dark scheme for the destructive red to keep 4.5:1 on the fills of the
    // dialog buttons and still read red.
    static const ColorPair color = dynamic(rgb255(246, 247, 249), rgb255(38, 38, 42));
    return color;
}

const ColorPair& Theme::controlText()
{
    static const ColorPair color = dynamic(rgb255(29, 29, 31), rgb255(236, 236, 238));
    return color;
}

const ColorPair& Theme::controlBase()
{
    static const ColorPair color = dynamic(rgb255(255, 255, 255), rgb255(35, 35, 38));
    return color;
}

const ColorPair& Theme::controlButton()
{
    static const ColorPair color = dynamic(rgb255(255, 255, 255), rgb255(58, 58, 62));
    return color;
}

const ColorPair& Theme::controlMid()
{
    static const ColorPair color = dynamic(rgb255(200, 200, 204), rgb255(85, 85, 90));
    return color;
}

const ColorPair& Theme::controlDark()
{
    static const ColorPair color = dynamic(rgb255(142, 142, 147), rgb255(26, 26, 28));
    return color;
}

const ColorPair& Theme::controlLight()
{
    static const ColorPair color = dynamic(rgb255(255, 255, 255), rgb255(72, 72, 76));
    return color;
}

namespace {

// Treats the text as the fixed side and moves the fill. In light, accentB() reaches only about
// 3.3:1 against white and is darkened towards 4.5:1; in dark, accentA() is already above 10:1
// against black and comes back unchanged.
ColorPair fillBehindAccentText(const ColorPair& fill)
{
    const ColorPair& text = Theme::onAccent();
    return Theme::dynamic(
        ColorContrast::adjustedForContrast(fill.light, text.light, ColorContrast::textMinimum),
        ColorContrast::adjustedForContrast(fill.dark, text.dark, ColorContrast::textMinimum));
}

} // namespace

const ColorPair& Theme::accentFillA()
{
    static const ColorPair color = fillBehindAccentText(accentA());
    return color;
}

const ColorPair& Theme::accentFillB()
{
    static const ColorPair color = fillBehindAccentText(accentB());
    return color;
}

namespace {

// A little above the minimum, so that text still reads once the fill under it is drawn in 8 bits a
// channel.
constexpr double textAim = ColorContrast::textMinimum + 0.1;
constexpr double safetyBadgeOpacity = 0.18;
constexpr double barFillOpacity = 0.72;

// Replaces the alpha rather than multiplying it, so a colour that was already translucent loses
// its old value.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

const ColorPair& Theme::safetyColor(SafetyLevel level)
{
    // The level's numeric value is the index, so the entries must follow the order of the enum. A
    // further level needs an entry here and in safetyBadgeText().
    static const std::array<ColorPair, 3> colors = {
        systemColor(SystemColor::green), systemColor(SystemColor::orange), systemColor(SystemColor::gray)};
    return colors[size_t(level)];
}

ColorPair Theme::safetyBadgeFill(SafetyLevel level)
{
    const ColorPair& color = safetyColor(level);
    return dynamic(withAlpha(color.light, safetyBadgeOpacity), withAlpha(color.dark, safetyBadgeOpacity));
}

// Starts from the same colour as the badge's fill and shifts it until it reads at 4.6:1 on that
// fill over every window ground. The fill is translucent, so it is composited with each ground
// first.
const ColorPair& Theme::safetyBadgeText(SafetyLevel level)
{
    static const std::array<ColorPair, 3> texts = [] {
        std::array<ColorPair, 3> result;
        for (const SafetyLevel each : {SafetyLevel::safe, SafetyLevel::caution, SafetyLevel::reportOnly}) {
            ColorPair& text = result[size_t(each)];
            for (const bool dark : {false, true}) {
                const QColor fill = safetyBadgeFill(each).resolved(dark);
                QList<QColor> grounds;
                for (const QColor& ground : windowGrounds(dark))
                    grounds.append(ColorContrast::composited(fill, ground));
                (dark ? text.dark : text.light) =
                    ColorContrast::adjustedForContrast(safetyColor(each).resolved(dark), grounds, textAim);
            }
        }
        return result;
    }();
    return texts[size_t(level)];
}

const ColorPair& Theme::focusRing()
{
    static const ColorPair color = [] {
        const auto ring = [](bool dark) {
            // Aims at 3.1:1 against the popover, since a ring is a graphical object and not text.
            return ColorContrast::adjustedForContrast(accentA().resolved(dark), popover().resolved(dark),
                                                      ColorContrast::graphicMinimum + 0.1);
        };
        return dynamic(ring(false), ring(true));
    }();
    return color;
}

const ColorPair& Theme::barFill()
{
    static const ColorPair color =
        dynamic(withAlpha(bgTop().light, barFillOpacity), withAlpha(bgTop().dark, barFillOpacity));
    return color;
}

// Layers from the bottom up: window ground, bar fill, then a card on the bar. For red over the
// light bgBottom(): 0.72 × 0.94 + 0.28 × 0.86 ≈ 0.918, then 0.6 + 0.4 × 0.918 ≈ 0.967. Swapping
// the two composites would give other colours.
QList<QColor> Theme::barGrounds(bool darkAppearance)
{
    const QColor fill = barFill().resolved(darkAppearance);
    const QColor over = card().resolved(darkAppearance);
    QList<QColor> grounds;
    for (const QColor& ground : windowGrounds(darkAppearance))
        grounds.append(ColorContrast::composited(over, ColorContrast::composited(fill, ground)));
    return grounds;
}

// Measures `color` as if it were opaque and keeps its alpha, unlike readable(), which blends
// first.
QColor Theme::onBar(const QColor& color, bool darkAppearance)
{
    return ColorContrast::adjustedForContrast(color.toRgb(), barGrounds(darkAppearance), textAim);
}

// Gives four opaque grounds: each end of the background, bare and under a card. The bare top comes
// first, and the first entry decides whether adjustedForContrast() mixes text with black or white.
QList<QColor> Theme::windowGrounds(bool darkAppearance)
{
    // The local variable hides the method of the same name, hence the qualified call.
    const QColor card = Theme::card().resolved(darkAppearance);
    QList<QColor> grounds;
    for (const QColor& background : {bgTop().resolved(darkAppearance), bgBottom().resolved(darkAppearance)})
        grounds.append({background, ColorContrast::composited(card, background)});
    return grounds;
}

QList<QColor> Theme::groundsOn(const QColor& surface, bool darkAppearance)
{
    const QColor opaque = surface.toRgb();
    return {opaque, ColorContrast::composited(badgeFill().resolved(darkAppearance), opaque),
            ColorContrast::composited(card().resolved(darkAppearance), opaque)};
}

// Blends `color` into the surface before adjusting, so the result is opaque. The light secondary()
// on white becomes mid grey at about 4:1, short of the 4.6:1 aimed at, and is darkened further
// until it also reads on a badge fill and a card there.
QColor Theme::readable(const QColor& color, const QColor& surface, bool darkAppearance)
{
    const QColor opaque = surface.toRgb();
    return ColorContrast::adjustedForContrast(ColorContrast::composited(color, opaque),
                                              groundsOn(opaque, darkAppearance), textAim);
}

// Both ends share the vertical centre, so the colour changes only from left to right. It uses the
// plain accents, not the fills adjusted for text.
QLinearGradient Theme::accentGradient(bool darkAppearance, const QRectF& bounds)
{
    QLinearGradient gradient(QPointF(bounds.left(), bounds.center().y()),
                             QPointF(bounds.right(), bounds.center().y()));
    gradient.setColorAt(0, accentA().resolved(darkAppearance));
    gradient.setColorAt(1, accentB().resolved(darkAppearance));
    return gradient;
}

// The QML engine calls this when an object first uses the attached properties and keeps the
// result; a direct call would create a second, separate object.
ThemeAttached* Theme::qmlAttachedProperties(QObject* object)
{
    return new ThemeAttached(object);
}
