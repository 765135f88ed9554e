#pragma once

#include "chart/SectorDraw.h"
#include "chart/Segment.h"
#include "chart/SunburstGlowCache.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// Drawing of the sunburst chart: sector colours, gaps, lift, glow and the separator rings of long
// spikes. Radii in `SectorDraw` are fractions of the chart radius R = min(w, h) * 0.5 - 24.
namespace SunburstDraw {

// Sectors whose drawn sweep is at most this (radians) are skipped.
constexpr double minimumSweep = 0.0008;
// The widest gap kept at each end of a sector, and the share of the sweep it may take.
constexpr double maximumGap = 0.01;
// How far selected or hovered sectors stand out, in points, and the glow's blur radius.
constexpr double liftPoints = 4;
constexpr double glowRadius = 8;
constexpr double separatorWidth = 2;

// The fill of a sector: grey without a hue, else by selection, then hover, then depth; paler
// rings outwards in the dark scheme, lighter ones in the light scheme.
QColor fillColor(const Segment& segment, bool hovered, bool light);

// The gap at each end of a sector from `start` to `end`: a quarter of the sweep, at most 0.01 rad.
double gap(double start, double end);

// The radii (fractions of R) of the separator rings across a spike of depth `depth` from `inner`
// to `outer`: inner + 0.14, inner + 0.28, ... while below outer - 0.03; only for depth 2 and a
// band wider than 0.15.
QList<double> separatorRadii(int depth, double inner, double outer);

// The colour of the separator rings.
QColor separatorColor(bool light);

// The closed ring sector around `center` between the two radii (points), clockwise on screen from
// `start` to `end` along the outer edge and back along the inner one.
QPainterPath sectorPath(const QPointF& center, double innerRadius, double outerRadius, double start,
                        double end);

// Draws one frame of the chart into a canvas of `size` points: the morph from `from` to `to` at
// `progress`, with hover and selection shown above progress 0.98.
void paint(QPainter& painter, const QSizeF& size, const QList<Segment>& from, const QList<Segment>& to,
           double progress, const std::optional<QString>& hoverID, bool light);

// The same from the frame's draw list (SunburstMorph::drawList at `progress`). With `glows`, glow
// layers come from there and the frame ends there.
void paintFrame(QPainter& painter, const QSizeF& size, const QList<SectorDraw>& sectors, double progress,
                const std::optional<QString>& hoverID, bool light, SunburstGlowCache* glows = nullptr);

// Draws one sector of a frame at progress `progress` (its glow layer from `glows` when given).
void paintSector(QPainter& painter, const QSizeF& size, const SectorDraw& sector, double progress,
                 const std::optional<QString>& hoverID, bool light, SunburstGlowCache* glows = nullptr);

} // namespace SunburstDraw
