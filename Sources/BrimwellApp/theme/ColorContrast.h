#pragma once

#include <QColor>
#include <QList>

// The contrast arithmetic of WCAG 2 (relative luminance of sRGB colours), used to keep text and
// logos readable on the window's surfaces in both appearances.
namespace ColorContrast {

// The smallest ratio for text: on a coloured fill, on a tile, in a menu's highlight.
constexpr double textMinimum = 4.5;
// The smallest ratio for a graphical object against what is behind it.
constexpr double graphicMinimum = 3.0;

// The relative luminance of `color` as an opaque sRGB colour: 0 for black to 1 for white. Alpha is
// ignored (composite a translucent colour first).
double relativeLuminance(const QColor& color);

// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker of two colours: 1 for equal luminance,
// 21 for black on white; symmetric. Alpha is ignored.
double contrastRatio(const QColor& a, const QColor& b);

// `color` drawn at its own alpha over `background` (taken as opaque): an opaque colour.
QColor composited(const QColor& color, const QColor& background);

// `color` itself when its contrast with `background` reaches `minimum`; otherwise `color` mixed
// with black (on a background lighter than mid grey) or with white (on a darker one) just far
// enough to reach it, or as far as it goes. Keeps the alpha of `color`; both are taken as opaque.
QColor adjustedForContrast(const QColor& color, const QColor& background, double minimum);

// The same for text that may be drawn on any of `backgrounds` (all taken as opaque): `color` itself
// when it reaches `minimum` on every one; otherwise mixed with black (when the first background is
// lighter than mid grey) or with white just far enough to reach it on all of them, or as far as it
// goes. An empty list leaves `color` as it is.
QColor adjustedForContrast(const QColor& color, const QList<QColor>& backgrounds, double minimum);

} // namespace ColorContrast
