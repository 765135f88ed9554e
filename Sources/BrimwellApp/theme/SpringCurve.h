#pragma once

#include <QEasingCurve>

// A critically-or-under damped spring that moves from 0 to 1: `response` is the period of the
// undamped oscillation in seconds, `dampingFraction` the ratio to critical damping (1 = no overshoot).
struct SpringCurve
{
    double response = 0.5;
    double dampingFraction = 0.85;

    // The position at `seconds` after the start (0 at the start, settling at 1).
    double position(double seconds) const;
    // The time after which the position stays within 0.001 of 1.
    double settlingDuration() const;

    // The window's one spring: response 0.5 s, damping fraction 0.85.
    static SpringCurve standard();
    // `standard()` as an easing curve over its settling duration (progress 1 is exactly 1).
    static QEasingCurve standardEasing();
    // The settling duration of `standard()` in whole milliseconds, for the animations using it.
    static int standardDurationMs();

    bool operator==(const SpringCurve&) const = default;
};
