/*
 * Hands SpringCurve's standard easing and settling time to QML.
 */
#include "theme/Spring.h"

#include "theme/SpringCurve.h"

QEasingCurve Spring::standard() const
{
    return SpringCurve::standardEasing();
}

int Spring::duration() const
{
    return SpringCurve::standardDurationMs();
}
