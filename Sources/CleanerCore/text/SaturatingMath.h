#pragma once

#include <QtGlobal>

#include <limits>

// Byte sums and differences stop at the ends of the signed 64-bit range instead of overflowing.

inline qint64 saturatingAdd(qint64 left, qint64 right)
{
    qint64 sum = 0;
    if (qAddOverflow(left, right, &sum))
        return right > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

inline qint64 saturatingSubtract(qint64 left, qint64 right)
{
    qint64 difference = 0;
    if (qSubOverflow(left, right, &difference))
        return right < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}
