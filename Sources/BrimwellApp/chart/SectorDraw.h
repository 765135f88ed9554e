#pragma once

#include "chart/Segment.h"

// One sector as it is drawn in a frame: the segment with the angles, radii (fractions of the chart
// radius) and opacity of that frame.
struct SectorDraw
{
    Segment segment;
    double start = 0;
    double end = 0;
    double inner = 0;
    double outer = 0;
    double opacity = 1;

    bool operator==(const SectorDraw&) const = default;
};
