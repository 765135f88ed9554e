#pragma once

#include "chart/SectorDraw.h"
#include "chart/Segment.h"
#include "chart/SunburstMorphPlan.h"

#include <QList>
#include <QString>

// The sectors of one frame of the chart while it changes level: sectors of both levels (matched by
// key) slide and resize into place, old-only ones collapse onto their middle and fade, new ones grow
// from their middle and fade in.
namespace SunburstMorph {

// Old-only sectors are left out once they are this close to gone; new ones wait for this much progress.
constexpr double fadeThreshold = 0.03;
// Above this progress hover and selection are shown (lift, glow, hover colour).
constexpr double liveThreshold = 0.98;

// The segment's id without a leading "deco:", so that a spike and the entry sector of the same path,
// or a rule's sectors at two levels, match.
QString morphKey(const Segment& segment);

// How `from` and `to` pair up: a new sector moves from the first old one with its key.
SunburstMorphPlan plan(const QList<Segment>& from, const QList<Segment>& to);

// The sectors to draw, in order, for `progress` (clamped to [0, 1]) from the set `from` to the set
// `to`, paired by `plan` (made from the same two sets): first the old-only ones, then those of `to`.
// At progress 1, or without an old set, every segment of `to` as it is.
QList<SectorDraw> drawList(const QList<Segment>& from, const QList<Segment>& to,
                           const SunburstMorphPlan& plan, double progress);
// The same with the plan made for this call.
QList<SectorDraw> drawList(const QList<Segment>& from, const QList<Segment>& to, double progress);

} // namespace SunburstMorph
