/*
 * Computes a damped spring's motion in closed form and packs the standard one into an easing
 * curve. The curve and standardDurationMs() belong together: progress is stretched over the same
 * settling time.
 */
#include "theme/SpringCurve.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double tolerance = 0.001;

qreal standardProgress(qreal progress)
{
    if (progress <= 0)
        return 0;
    // At the settling time the spring may still be up to 0.001 off, so the end is pinned to 1.
    if (progress >= 1)
        return 1;
    const SpringCurve spring = SpringCurve::standard();
    return spring.position(progress * spring.settlingDuration());
}

} // namespace

double SpringCurve::position(double seconds) const
{
    if (seconds <= 0)
        return 0;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    const double decay = std::exp(-zeta * omega * seconds);
    // Critical damping needs its own formula, as the one below would divide by zero.
    if (zeta >= 1)
        return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

double SpringCurve::settlingDuration() const
{
    const double omega = 2 * std::numbers::pi / response;
    // Kept under 1 so that the amplitude stays finite.
    const double zeta = std::min(dampingFraction, 0.999);
    // The deviation is bounded by the envelope e^(-ζωt) / sqrt(1 - ζ²).
    const double amplitude = 1 / std::sqrt(1 - zeta * zeta);
    // For 0.5 and 0.85 this is ln(1.898 / 0.001) / 10.68, about 0.707 s.
    return std::log(amplitude / tolerance) / (zeta * omega);
}

SpringCurve SpringCurve::standard()
{
    return SpringCurve{0.5, 0.85};
}

QEasingCurve SpringCurve::standardEasing()
{
    QEasingCurve curve;
    curve.setCustomType(&standardProgress);
    return curve;
}

int SpringCurve::standardDurationMs()
{
    return int(std::lround(standard().settlingDuration() * 1000));
}
