#pragma once

#include "model/VisibleGroup.h"
#include "rules/CleanRule.h"

#include <QColor>
#include <QList>
#include <QtGlobal>

// Colours of the sunburst chart, taken from the angular position of each arc so that the largest
// item is always green and the hues run clockwise through yellow, orange, red and purple to blue.
namespace SunburstPalette {

// x mod 1 into [0, 1), also for negative x.
double wrap(double x);

// The hue of an arc from `start` to `end` (radians, -pi/2 at the top) when the item whose
// mid-angle lies at fraction `offset` of the circle is to be green.
double positionHue(double start, double end, double offset);

// The sum of every result's size over all groups (saturating at the largest qint64).
qint64 overviewTotal(const QList<VisibleGroup>& groups);

// The mid-angle fraction of the first largest result over all groups (each result sweeping its
// share of `total`); 0 without groups or without a result above 0.
double dominantHueOffset(const QList<VisibleGroup>& groups, qint64 total);

// The colour of a category's arc in the overview ring (also the category dot of the overview list);
// teal when the groups hold no bytes or the category is not among them.
QColor categoryColor(CleanRule::Category category, const QList<VisibleGroup>& groups, bool light);

} // namespace SunburstPalette
