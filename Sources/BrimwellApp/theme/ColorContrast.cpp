/*
 * Measures the contrast between colours and shifts a colour towards black or white until it is
 * readable. Luminance feeds the ratio, and the ratio is the test repeated at each mixing step.
 * Translucent colours have to go through composited first, because the ratio ignores alpha.
 */
#include "theme/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB transfer curve for a channel from 0 to 1, since luminance is a weighted sum of
// linear light.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Rounded to 8 bits a channel, as it is drawn.
QColor mixed(const QColor& color, const QColor& target, double amount)
{
    // From 200 towards 0 by 0.25 gives 150.
    const auto mix = [amount](int from, int to) { return int(std::lround(from + (to - from) * amount)); };
    return QColor(mix(color.red(), target.red()), mix(color.green(), target.green()),
                  mix(color.blue(), target.blue()), color.alpha());
}

// Luminance at which black and white text reach the same contrast.
constexpr double midLuminance = 0.179;
// Each step mixes in another 0.5 percent of the target.
constexpr int mixSteps = 200;

} // namespace

namespace ColorContrast {

double relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor composited(const QColor& color, const QColor& background)
{
    const QColor top = color.toRgb();
    const QColor bottom = background.toRgb();
    const double alpha = top.alphaF();
    // Black at half alpha over white gives about 0.5 in each channel.
    const auto over = [alpha](double fore, double back) { return float(fore * alpha + back * (1 - alpha)); };
    return QColor::fromRgbF(over(top.redF(), bottom.redF()), over(top.greenF(), bottom.greenF()),
                            over(top.blueF(), bottom.blueF()), 1.0f);
}

QColor adjustedForContrast(const QColor& color, const QColor& background, double minimum)
{
    return adjustedForContrast(color, QList<QColor>{background}, minimum);
}

QColor adjustedForContrast(const QColor& color, const QList<QColor>& backgrounds, double minimum)
{
    const auto readsOnAll = [&backgrounds, minimum](const QColor& candidate) {
        return std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
            return contrastRatio(candidate, background) >= minimum;
        });
    };
    if (backgrounds.isEmpty() || readsOnAll(color))
        return color;
    // The first background alone picks the direction. At luminance 0.179 black gives 0.229 / 0.05
    // and white 1.05 / 0.229, both about 4.6.
    const QColor target =
        relativeLuminance(backgrounds.first()) > midLuminance ? QColor(Qt::black) : QColor(Qt::white);
    QColor candidate = color;
    for (int step = 1; step <= mixSteps; ++step) {
        // Mixed from the original colour each time, so rounding errors do not add up. The rounded
        // candidate is what gets tested.
        candidate = mixed(color.toRgb(), target, double(step) / mixSteps);
        if (readsOnAll(candidate))
            break;
    }
    // If no step passed, this is the last one, pure black or white with the original alpha.
    return candidate;
}

} // namespace ColorContrast
