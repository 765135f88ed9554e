/*
 * Turns the place of an arc on the circle into a hue. The sizes of all results are added up, the
 * mid-angle of the largest becomes the offset, and positionHue() measures every arc from there.
 * Angles start at the top, at -pi/2, and groups follow each other in list order, so the same list
 * must be used for the offset and for the arcs.
 */
#include "theme/SunburstPalette.h"

#include "theme/SystemColor.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2 * std::numbers::pi;

struct HueStop
{
    double t;
    double hue;
};

// Position around the circle (0 at the dominant item, growing clockwise) to hue.
constexpr std::array<HueStop, 8> hueStops{{{0, 0.385},
                                           {0.25, 0.23},
                                           {0.38, 0.13},
                                           {0.5, 0.02},
                                           {0.62, -0.08},
                                           {0.75, -0.2},
                                           {0.88, -0.32},
                                           {1, -0.415}}};

// Adding can overflow only when both operands have the same sign, so the sign of b tells which
// limit was passed.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

namespace SunburstPalette {

// fmod() keeps the sign of its operand, so one call is not enough: -0.2 becomes 0.8 by adding 1,
// and 0.2 becomes 1.2, which the second call brings back to 0.2.
double wrap(double x)
{
    return std::fmod(std::fmod(x, 1.0) + 1.0, 1.0);
}

double positionHue(double start, double end, double offset)
{
    // Adding pi/2 puts 0 at the top. An arc from -pi/2 to pi/2 has its middle at 0.25, so with an
    // offset of 0.25 it lands on t = 0, the green stop.
    const double t = wrap(((start + end) / 2 + pi / 2) / twoPi - offset);
    for (size_t i = 1; i < hueStops.size(); ++i) {
        if (t <= hueStops[i].t) {
            const HueStop& a = hueStops[i - 1];
            const HueStop& b = hueStops[i];
            const double u = (t - a.t) / (b.t - a.t);
            // Stops past red have negative hues so that blending runs straight through 0; wrapping
            // turns -0.08 into 0.92.
            return wrap(a.hue + u * (b.hue - a.hue));
        }
    }
    return wrap(hueStops.back().hue);
}

qint64 overviewTotal(const QList<VisibleGroup>& groups)
{
    qint64 total = 0;
    for (const VisibleGroup& group : groups)
        for (const RuleScanResult& result : group.results)
            total = saturatingAdd(total, result.totalSize());
    return total;
}

double dominantHueOffset(const QList<VisibleGroup>& groups, qint64 total)
{
    if (total <= 0)
        return 0;
    const double whole = double(total);
    double offset = 0;
    qint64 best = 0;
    double a = -pi / 2;
    for (const VisibleGroup& group : groups) {
        double b = a;
        qint64 groupTotal = 0;
        for (const RuleScanResult& result : group.results) {
            const qint64 size = result.totalSize();
            const double sweep = twoPi * double(size) / whole;
            // The strict comparison keeps the first of several equal results and skips empty ones.
            if (size > best) {
                best = size;
                offset = (b + sweep / 2 + pi / 2) / twoPi;
            }
            b += sweep;
            groupTotal = saturatingAdd(groupTotal, size);
        }
        // The next group starts where this one's total ends.
        a += twoPi * double(groupTotal) / whole;
    }
    return offset;
}

QColor categoryColor(CleanRule::Category category, const QList<VisibleGroup>& groups, bool light)
{
    const qint64 total = overviewTotal(groups);
    if (total < 1)
        return systemColor(SystemColor::teal).resolved(!light);
    const double offset = dominantHueOffset(groups, total);
    double a = -pi / 2;
    for (const VisibleGroup& group : groups) {
        qint64 groupTotal = 0;
        for (const RuleScanResult& result : group.results)
            groupTotal = saturatingAdd(groupTotal, result.totalSize());
        // Walks the circle as dominantHueOffset() does, with the same start and total, so that the
        // angles agree with the offset.
        const double end = a + twoPi * double(groupTotal) / double(total);
        if (group.category == category) {
            const double hue = positionHue(a, end, offset);
            return light ? QColor::fromHsvF(float(hue), 0.6f, 0.8f)
                         : QColor::fromHsvF(float(hue), 0.52f, 0.94f);
        }
        a = end;
    }
    return systemColor(SystemColor::teal).resolved(!light);
}

} // namespace SunburstPalette
