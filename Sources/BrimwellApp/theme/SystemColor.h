#pragma once

#include "theme/ColorPair.h"

#include <QString>

#include <optional>

// The named system colours of the view toolkit that rules, badges and charts use.
enum class SystemColor {
    blue,
    indigo,
    brown,
    cyan,
    teal,
    green,
    gray,
    orange,
    red,
    yellow,
    pink,
    purple,
    mint
};

QString rawValue(SystemColor color);
std::optional<SystemColor> systemColorFromRawValue(const QString& text);
// The platform's light and dark values of the colour.
const ColorPair& systemColor(SystemColor color);
