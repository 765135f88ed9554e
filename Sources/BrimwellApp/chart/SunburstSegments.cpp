/*
 * Lays out the chart's rings by turning byte counts into arcs that start at -pi/2, with bands
 * given as fractions of the chart radius. segments() picks the builder for the route; the overview
 * and category builders share ruleSector() and appendSpikes(), while the entry builder makes its
 * own sectors. Each builder returns an empty list when there are no bytes to divide by. The order
 * of appending matters, since hit testing takes the first match.
 */
#include "chart/SunburstSegments.h"

#include "model/ScanEntryDisplayName.h"
#include "strings/AppText.h"
#include "theme/SunburstPalette.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2 * std::numbers::pi;

bool anySelected(const RuleScanResult& result, const QSet<QString>& selected)
{
    for (const ScanEntry& entry : result.entries) {
        if (selected.contains(entry.id()))
            return true;
    }
    return false;
}

// The outer radius of a spike: base + scale * r with r = (size / largest)^0.6.
struct SpikeBand
{
    double inner;
    double outerBase;
    double outerScale;
};

// Counts on the entries being ordered largest first: the first one sets the height scale, and the
// loop stops at the first narrow one.
void appendSpikes(QList<Segment>& out, const RuleScanResult& result, double start, double end, int limit,
                  SpikeBand band, double offset, const QSet<QString>& selected)
{
    const QList<ScanEntry>& entries = result.entries;
    const qint64 total = result.totalSize();
    // A single entry would only repeat its rule's arc, and the checks on total and first size keep
    // the divisions below from having a zero divisor.
    if (entries.size() < 2 || end - start <= SunburstSegments::minimumSpikeRuleSweep || total <= 0 ||
        entries.first().size <= 0)
        return;
    const double largest = double(entries.first().size);
    const QString hint = appText(QStringLiteral("点击进入 %@"), {result.rule.name()});
    double c = start;
    const qsizetype count = std::min<qsizetype>(entries.size(), limit);
    for (qsizetype i = 0; i < count; ++i) {
        const ScanEntry& entry = entries[i];
        // The share is of the rule's whole total, not of the spikes shown, so entries cut off by
        // the limit or the width leave the end of the arc bare. In a rule arc of 0.3 an entry
        // needs 2% of the bytes to reach 0.006.
        const double sweep = (end - start) * double(entry.size) / double(total);
        if (sweep < SunburstSegments::minimumSpikeSweep)
            break;
        // The power lifts small entries: one a quarter of the largest gets r = 0.435, so in the
        // overview its spike ends at 0.59 + 0.33 * 0.435 = 0.73.
        const double r = std::pow(double(entry.size) / largest, 0.6);
        Segment spike;
        spike.id = QStringLiteral("deco:") + entry.id();
        // A spike carries its rule's kind, so a tap on it opens the rule rather than toggling the
        // entry.
        spike.kind = SegmentKind::rule(result.id());
        spike.start = c;
        spike.end = c + sweep;
        spike.band = {band.inner, band.outerBase + band.outerScale * r};
        spike.hue = SunburstPalette::positionHue(spike.start, spike.end, offset);
        spike.depth = 2;
        spike.title = displayName(entry);
        spike.bytes = entry.size;
        spike.active = selected.contains(entry.id());
        spike.hint = hint;
        out.append(spike);
        c = spike.end;
    }
}

// Serves both the overview and the category level; the caller decides arc and band, and the id
// stays the bare rule id so that a morph can pair the two.
Segment ruleSector(const RuleScanResult& result, double start, double end, Segment::Band band, double offset,
                   const QSet<QString>& selected)
{
    Segment sector;
    sector.id = result.id();
    sector.kind = SegmentKind::rule(result.id());
    sector.start = start;
    sector.end = end;
    sector.band = band;
    sector.hue = SunburstPalette::positionHue(start, end, offset);
    sector.depth = 1;
    sector.title = result.rule.name();
    sector.bytes = result.totalSize();
    sector.active = anySelected(result, selected);
    sector.hint = appText(QStringLiteral("点击进入"));
    return sector;
}

} // namespace

namespace SunburstSegments {

QList<Segment> overviewSegments(const QList<VisibleGroup>& groups, const QSet<QString>& selectedEntryIDs)
{
    QList<Segment> out;
    const qint64 total = SunburstPalette::overviewTotal(groups);
    // Everything below divides by the total, so an empty or zero-byte set ends here.
    if (total < 1)
        return out;
    const double whole = double(total);
    const double offset = SunburstPalette::dominantHueOffset(groups, total);
    // The start must agree with the angle range hitTest() produces, which begins at -pi/2 too.
    double a = -pi / 2;
    for (const VisibleGroup& group : groups) {
        const qint64 groupTotal = SunburstPalette::overviewTotal({group});
        const double groupEnd = a + twoPi * double(groupTotal) / whole;
        const QString categoryText = rawValue(group.category);

        Segment category;
        category.id = QStringLiteral("cat:") + categoryText;
        category.kind = SegmentKind::category(group.category);
        category.start = a;
        category.end = groupEnd;
        category.band = {0.17, 0.31};
        category.hue = SunburstPalette::positionHue(a, groupEnd, offset);
        category.depth = 0;
        category.title = displayName(group.category);
        category.bytes = groupTotal;
        for (const RuleScanResult& result : group.results)
            category.active = category.active || anySelected(result, selectedEntryIDs);
        category.hint = appText(QStringLiteral("点击聚焦该分类"));
        out.append(category);

        qint64 pool = 0;
        double b = a;
        for (const RuleScanResult& result : group.results) {
            const double sweep = twoPi * double(result.totalSize()) / whole;
            // About 0.4% of the circle is the limit: 3 of 1000 bytes give 0.0188 and are pooled, 4
            // give 0.0251 and stay. A pooled rule does not advance b, so the wide rules close up
            // and the pool takes the arc after them.
            if (sweep < minimumRuleSweep) {
                pool += result.totalSize();
                continue;
            }
            out.append(ruleSector(result, b, b + sweep, {0.31, 0.45}, offset, selectedEntryIDs));
            appendSpikes(out, result, b, b + sweep, overviewSpikeLimit, {0.45, 0.59, 0.33}, offset,
                         selectedEntryIDs);
            b += sweep;
        }
        // Rules that were pooled with zero bytes leave nothing to draw, so no sector is added for
        // them.
        if (pool >= 1) {
            Segment small;
            small.id = QStringLiteral("small:") + categoryText;
            // The pool opens its category, where categorySegments() gives each rule a sector
            // whatever its width.
            small.kind = SegmentKind::category(group.category);
            small.start = b;
            small.end = b + twoPi * double(pool) / whole;
            small.band = {0.31, 0.45};
            small.depth = 1;
            small.title = appText(QStringLiteral("较小项目"));
            small.bytes = pool;
            small.hint = appText(QStringLiteral("点击聚焦该分类查看"));
            out.append(small);
        }
        // The next category starts from the computed end, not from b, so rounding in the rules'
        // arcs does not carry over.
        a = groupEnd;
    }
    return out;
}

QList<Segment> categorySegments(CleanRule::Category category, const QList<VisibleGroup>& groups,
                                const QSet<QString>& selectedEntryIDs)
{
    QList<Segment> out;
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&](const VisibleGroup& group) { return group.category == category; });
    if (found == groups.end() || found->results.isEmpty())
        return out;
    const VisibleGroup& group = *found;
    const qint64 groupTotal = SunburstPalette::overviewTotal({group});
    if (groupTotal < 1)
        return out;
    // The circle is now the group's own total: a rule of 10 bytes in a group of 40 spans 1.571
    // here, against 0.628 in an overview of 100.
    const double whole = double(groupTotal);
    const double offset = SunburstPalette::dominantHueOffset({group}, groupTotal);
    double a = -pi / 2;
    for (const RuleScanResult& result : group.results) {
        const double end = a + twoPi * double(result.totalSize()) / whole;
        out.append(ruleSector(result, a, end, {0.2, 0.36}, offset, selectedEntryIDs));
        // Spikes reach at most 0.5 + 0.4 = 0.9 of the radius when no entry exceeds the first, so
        // they stay inside the chart.
        appendSpikes(out, result, a, end, categorySpikeLimit, {0.36, 0.5, 0.4}, offset, selectedEntryIDs);
        a = end;
    }
    return out;
}

// Entries take the full circle here, with the height rule of the spikes but no minimum width; only
// the count is limited.
QList<Segment> entrySegments(const QString& ruleID, const QList<RuleScanResult>& results,
                             const QSet<QString>& selectedEntryIDs)
{
    QList<Segment> out;
    const auto found = std::find_if(results.begin(), results.end(),
                                    [&](const RuleScanResult& result) { return result.id() == ruleID; });
    if (found == results.end())
        return out;
    const RuleScanResult& result = *found;
    const qint64 total = result.totalSize();
    if (total < 1 || result.entries.isEmpty())
        return out;
    const double whole = double(total);
    const qint64 first = result.entries.first().size;
    // Half the first entry's share is the middle of its sector as a fraction of a turn: 40 of 100
    // bytes cover 0 to 0.4, so the offset is 0.2.
    const double offset = double(first) / (2 * whole);
    // At least 1, because the heights below divide by it.
    const double largest = double(std::max<qint64>(first, 1));
    const bool reportOnly = result.rule.safety == SafetyLevel::reportOnly;
    // Report-only entries get no hint, in step with tapAction(), which does nothing for them.
    const std::optional<QString> hint =
        reportOnly ? std::nullopt : std::optional<QString>(appText(QStringLiteral("点击勾选/取消")));

    double a = -pi / 2;
    const qsizetype shown = std::min<qsizetype>(result.entries.size(), shownEntryLimit);
    for (qsizetype i = 0; i < shown; ++i) {
        const ScanEntry& entry = result.entries[i];
        Segment sector;
        sector.id = entry.id();
        sector.kind = SegmentKind::entry(ruleID, entry.id());
        sector.start = a;
        sector.end = a + twoPi * double(entry.size) / whole;
        // The outer edge runs from 0.44 for an empty entry to 0.88 for one as large as the first;
        // a quarter of that size gives 0.63.
        sector.band = {0.26, 0.44 + 0.44 * std::pow(double(entry.size) / largest, 0.6)};
        sector.hue = SunburstPalette::positionHue(sector.start, sector.end, offset);
        sector.depth = 1;
        sector.title = displayName(entry);
        sector.bytes = entry.size;
        sector.active = selectedEntryIDs.contains(entry.id());
        sector.hint = hint;
        out.append(sector);
        a = sector.end;
    }
    qint64 remainder = 0;
    for (qsizetype i = shown; i < result.entries.size(); ++i)
        remainder += result.entries[i].size;
    // The remainder closes the circle after the entries shown. With 45 entries it counts 5, and it
    // is left out when those hold no bytes.
    if (remainder >= 1) {
        Segment other;
        other.id = QStringLiteral("other");
        // This kind has no branch in tapAction(), so a tap on the remainder does nothing.
        other.kind = SegmentKind::other();
        other.start = a;
        other.end = a + twoPi * double(remainder) / whole;
        other.band = {0.26, 0.44};
        other.depth = 1;
        other.title =
            appText(QStringLiteral("其他 %lld 项"), {QString::number(result.entries.size() - shown)});
        other.bytes = remainder;
        out.append(other);
    }
    return out;
}

QList<Segment> segments(const Route& route, const QList<VisibleGroup>& groups,
                        const QList<RuleScanResult>& results, const QSet<QString>& selectedEntryIDs)
{
    if (const auto category = route.categoryValue())
        return categorySegments(*category, groups, selectedEntryIDs);
    if (const auto ruleID = route.ruleID())
        return entrySegments(*ruleID, results, selectedEntryIDs);
    return overviewSegments(groups, selectedEntryIDs);
}

} // namespace SunburstSegments
