#pragma once

// The contrast arithmetic of the views' tests: the app's own, applied to colours as they are drawn.

#include "theme/ColorContrast.h"

#include <QColor>

namespace TestSupport {

// The contrast ratio of two colours as they are drawn (8 bits a channel), by the sRGB relative
// luminance.
inline double drawnContrast(const QColor& a, const QColor& b)
{
    const auto drawn = [](const QColor& color) { return QColor(color.red(), color.green(), color.blue()); };
    return ColorContrast::contrastRatio(drawn(a), drawn(b));
}

// `top` (with its alpha) over the opaque `bottom`.
inline QColor composite(const QColor& top, const QColor& bottom)
{
    return ColorContrast::composited(top, bottom);
}

} // namespace TestSupport
