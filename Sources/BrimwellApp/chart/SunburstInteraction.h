#pragma once

#include "chart/Segment.h"
#include "chart/TapAction.h"
#include "entries/RuleScanResult.h"
#include "model/Route.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

// Geometry of pointing at the sunburst chart: which sector a point hits, what a tap does, how the
// centre label is scaled and where the tooltip sits. Points are in the view's own coordinates.
namespace SunburstInteraction {

// Sectors answer this far (fraction of the radius) beyond their outer edge.
constexpr double hitTolerance = 0.03;

// The chart radius of a view: min(w, h) * 0.5 - 24 (zero or less for a tiny view).
double chartRadius(const QSizeF& size);

// The first sector under `point`, in list order; absent for R <= 0 or outside every sector.
std::optional<Segment> hitTest(const QPointF& point, const QSizeF& size, const QList<Segment>& segments);

// The radius of the centre disc as a fraction of R: 0.16 in the overview, 0.18 at a category,
// 0.22 at a rule.
double centerDiscFraction(const Route& route);

// What a tap at `point` does at `route`; `results` are the model's results.
TapAction tapAction(const QPointF& point, const QSizeF& size, const QList<Segment>& segments,
                    const Route& route, const QList<RuleScanResult>& results);

// The width the centre label may take unscaled: 92% of the innermost ring's diameter (0 for R <= 0).
double centerLabelFitWidth(const QSizeF& size, const Route& route);

// The uniform scale of the centre label of natural width `naturalWidth`, so that it fits within 92% of
// the innermost ring's diameter; never above 1.
double centerLabelScale(const QSizeF& size, double naturalWidth, const Route& route);

// The centre of the tooltip for a pointer at `hover`: x kept 100 points from both sides, y 36 points
// above the pointer and at least 24.
QPointF tooltipCenter(const QPointF& hover, const QSizeF& size);

// The margin the tooltip keeps from the window's edges.
constexpr double tooltipWindowMargin = 6;

// The top-left corner of a tooltip of `tipSize` centred on `center`, both in the window's
// coordinates, moved as little as needed to keep the tooltip and its margin inside `windowSize`
// (against the top and left edges when it is larger than the window).
QPointF tooltipTopLeft(const QPointF& center, const QSizeF& tipSize, const QSizeF& windowSize);

} // namespace SunburstInteraction
