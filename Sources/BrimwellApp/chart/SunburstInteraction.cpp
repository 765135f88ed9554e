/*
 * Turns pointer positions in the chart's view into sectors, tap actions and label or tooltip
 * geometry, and keeps no state between calls. Distances are divided by the chart radius so that
 * they compare with the segments' fractional bands, and angles are brought into one turn that
 * starts at the top. A tap tests the centre disc first and the sectors after it; looking up a
 * rule's result supplies the category to go back to and the safety level that decides whether an
 * entry may be toggled.
 */
#include "chart/SunburstInteraction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

const RuleScanResult* findResult(const QList<RuleScanResult>& results, const QString& id)
{
    for (const RuleScanResult& result : results) {
        if (result.id() == id)
            return &result;
    }
    return nullptr;
}

} // namespace

namespace SunburstInteraction {

double chartRadius(const QSizeF& size)
{
    return std::min(size.width(), size.height()) * 0.5 - 24;
}

std::optional<Segment> hitTest(const QPointF& point, const QSizeF& size, const QList<Segment>& segments)
{
    const double radius = chartRadius(size);
    if (radius <= 0)
        return std::nullopt;
    const double dx = point.x() - size.width() / 2;
    const double dy = point.y() - size.height() / 2;
    double angle = std::atan2(dy, dx);
    // atan2 jumps at the left side, while sector angles run on from -pi/2, so the upper left
    // quarter moves up by a turn: dx = dy = -1 gives -3pi/4, which becomes 5pi/4.
    if (angle < -pi / 2)
        angle += 2 * pi;
    const double d = std::sqrt(dx * dx + dy * dy) / radius;
    for (const Segment& segment : segments) {
        // The end angle is excluded, so a shared edge belongs to the sector that starts there. The
        // tolerance reaches into the next ring, where list order decides: with bands 0.2-0.5 and
        // 0.5-0.8, d = 0.52 hits whichever is listed first.
        if (segment.band.inner <= d && d <= segment.band.outer + hitTolerance && segment.start <= angle &&
            angle < segment.end)
            return segment;
    }
    return std::nullopt;
}

double centerDiscFraction(const Route& route)
{
    if (route.categoryValue())
        return 0.18;
    if (route.ruleID())
        return 0.22;
    return 0.16;
}

TapAction tapAction(const QPointF& point, const QSizeF& size, const QList<Segment>& segments,
                    const Route& route, const QList<RuleScanResult>& results)
{
    const double dx = point.x() - size.width() / 2;
    const double dy = point.y() - size.height() / 2;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= chartRadius(size) * centerDiscFraction(route)) {
        if (route.categoryValue())
            return TapAction::setRoute(Route::overview());
        if (const auto ruleID = route.ruleID()) {
            // The category comes from the rule's result; without one the tap goes all the way back
            // to the overview.
            if (const RuleScanResult* result = findResult(results, *ruleID))
                return TapAction::setRoute(Route::category(result->rule.category));
            return TapAction::setRoute(Route::overview());
        }
        return TapAction::none();
    }
    const std::optional<Segment> hit = hitTest(point, size, segments);
    if (!hit)
        return TapAction::none();
    const SegmentKind::Category* category = std::get_if<SegmentKind::Category>(&hit->kind.value);
    if (category)
        return TapAction::setRoute(Route::category(category->category));
    if (const auto* rule = std::get_if<SegmentKind::Rule>(&hit->kind.value))
        return TapAction::setRoute(Route::rule(rule->ruleID));
    if (const auto* entry = std::get_if<SegmentKind::Entry>(&hit->kind.value)) {
        const RuleScanResult* result = findResult(results, entry->ruleID);
        // Entries of a report-only rule, or of a rule whose result is gone, do not react to a tap.
        if (result && result->rule.safety != SafetyLevel::reportOnly)
            return TapAction::toggleEntry(entry->ruleID, entry->entryID);
    }
    return TapAction::none();
}

double centerLabelFitWidth(const QSizeF& size, const Route& route)
{
    const double fraction = route.categoryValue() ? 0.2 : route.ruleID() ? 0.26 : 0.17;
    const double inner = std::max(chartRadius(size), 0.0) * fraction;
    // In a 448 x 448 view R is 200, so the overview gives 2 * 34 * 0.92 = 62.56 points.
    return 2 * inner * 0.92;
}

double centerLabelScale(const QSizeF& size, double naturalWidth, const Route& route)
{
    if (naturalWidth <= 0)
        return 1;
    return std::min(centerLabelFitWidth(size, route) / naturalWidth, 1.0);
}

QPointF tooltipCenter(const QPointF& hover, const QSizeF& size)
{
    // The right limit is applied last, so in a view narrower than 200 points it wins: width 150
    // gives x = 50.
    return {std::min(std::max(hover.x(), 100.0), size.width() - 100), std::max(hover.y() - 36, 24.0)};
}

QPointF tooltipTopLeft(const QPointF& center, const QSizeF& tipSize, const QSizeF& windowSize)
{
    const auto keep = [](double start, double length, double room) {
        const double last = room - tooltipWindowMargin - length;
        // The margin is applied last, so it wins when the tooltip does not fit. With room 300 and
        // length 100, a start of 250 becomes 194.
        return std::max(std::min(start, last), tooltipWindowMargin);
    };
    return {keep(center.x() - tipSize.width() / 2, tipSize.width(), windowSize.width()),
            keep(center.y() - tipSize.height() / 2, tipSize.height(), windowSize.height())};
}

} // namespace SunburstInteraction
