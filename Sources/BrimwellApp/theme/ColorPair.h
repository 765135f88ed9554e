#pragma once

#include <QColor>

// One named colour of the window: its light and its dark value.
struct ColorPair
{
    QColor light;
    QColor dark;

    // The value for an appearance; every appearance that is not dark gets the light value.
    QColor resolved(bool darkAppearance) const { return darkAppearance ? dark : light; }

    bool operator==(const ColorPair&) const = default;
};
