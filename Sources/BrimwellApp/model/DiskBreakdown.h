#pragma once

#include "system/DiskSpace.h"

#include <QtGlobal>

// How the used space of a volume splits up: space the cleanable rules found, space the report-only
// rules found, and the rest. Cleanable space is served first, report-only space gets what is left of
// the used space, other data the remainder.
struct DiskBreakdown
{
    DiskSpace disk;
    qint64 cleanable = 0;
    qint64 reportOnly = 0;
    qint64 otherUsed = 0;

    DiskBreakdown() = default;
    // Clamps the given amounts to the used space max(total - available, 0).
    DiskBreakdown(const DiskSpace& disk, qint64 cleanable, qint64 reportOnly);

    // The width of a part of `bytes` in a bar `fullWidth` wide: max(0, fullWidth × bytes / total),
    // where a total below 1 counts as 1.
    double segmentWidth(qint64 bytes, double fullWidth) const;

    bool operator==(const DiskBreakdown&) const = default;
};
