#pragma once

#include "chart/Segment.h"
#include "entries/RuleScanResult.h"
#include "model/Route.h"
#include "model/VisibleGroup.h"
#include "rules/CleanRule.h"

#include <QList>
#include <QSet>
#include <QString>

// The three ring sets of the sunburst chart, in drawing and hit-test order, computed from the
// model's values: its visible groups, its results and the paths of the selected entries.
namespace SunburstSegments {

// The most entry spikes per rule in the overview and at a category.
constexpr int overviewSpikeLimit = 12;
constexpr int categorySpikeLimit = 16;
// A rule narrower than this (radians) goes to its category's pool in the overview.
constexpr double minimumRuleSweep = 0.025;
// A rule needs a wider arc than this for spikes; spikes stop at the first one narrower than the other.
constexpr double minimumSpikeRuleSweep = 0.05;
constexpr double minimumSpikeSweep = 0.006;
// The most entries shown one by one at a rule; the rest form one remainder sector.
constexpr int shownEntryLimit = 40;

// Categories with their rules, per category a grey pool of the narrow rules, and spikes for the
// largest entries of the wide rules. Empty when the groups hold no bytes.
QList<Segment> overviewSegments(const QList<VisibleGroup>& groups, const QSet<QString>& selectedEntryIDs);

// The rules of the first visible group of `category` with their spikes.
QList<Segment> categorySegments(CleanRule::Category category, const QList<VisibleGroup>& groups,
                                const QSet<QString>& selectedEntryIDs);

// The entries of the first result with `ruleID` (the first 40, then one remainder sector).
QList<Segment> entrySegments(const QString& ruleID, const QList<RuleScanResult>& results,
                             const QSet<QString>& selectedEntryIDs);

// The set shown at `route`.
QList<Segment> segments(const Route& route, const QList<VisibleGroup>& groups,
                        const QList<RuleScanResult>& results, const QSet<QString>& selectedEntryIDs);

} // namespace SunburstSegments
