/*
 * Takes the fixed parts and gaps off a line's width and splits the rest between the name and the
 * part after it. Both row kinds end in share and differ in what they subtract and in the minimum
 * they pass; the map methods only repackage the result for QML.
 */
#include "panels/NameLineLayout.h"

#include <algorithm>

NameLineLayout::NameLineLayout(QObject* parent) : QObject(parent) {}

NameLineLayout::Widths NameLineLayout::share(qreal room, qreal nameWidth, qreal afterWidth,
                                             qreal afterMinimum)
{
    room = std::max<qreal>(room, 0);
    nameWidth = std::max<qreal>(nameWidth, 0);
    afterWidth = std::max<qreal>(afterWidth, 0);
    // std::clamp needs its upper bound at or above 0, which the line before ensures. A part 25
    // wide with a minimum of 40 gets a floor of 25.
    const qreal floor = std::clamp<qreal>(afterMinimum, 0, afterWidth);
    // Room 100, name 80, after 50 and minimum 40 give max(40, 20) = 40 here and 60 for the name.
    // With room 30 this part still gets 40 and the name 0.
    const qreal after = std::min(afterWidth, std::max(floor, room - nameWidth));
    const qreal name = std::clamp<qreal>(room - after, 0, nameWidth);
    return {name, after};
}

NameLineLayout::Widths NameLineLayout::worktreeNameLine(qreal lineWidth, qreal spacing, qreal nameWidth,
                                                        qreal chipWidth, qreal badgesWidth)
{
    // The second gap exists only with badges; without them just the gap between name and chip is
    // taken off.
    const qreal badges = badgesWidth > 0 ? spacing + badgesWidth : 0;
    return share(lineWidth - spacing - badges, nameWidth, chipWidth, chipMinimumWidth);
}

NameLineLayout::Widths NameLineLayout::repositoryHeader(qreal lineWidth, qreal spacing, qreal symbolWidth,
                                                        qreal nameWidth, qreal pathWidth, qreal totalWidth)
{
    // Four gaps between the five parts, the flexible space's own width among them.
    const qreal room = lineWidth - symbolWidth - totalWidth - 4 * spacing - headerMinimumGap;
    // A minimum of 0 lets the path shrink to nothing before the name loses width.
    return share(room, nameWidth, pathWidth, 0);
}

QVariantMap NameLineLayout::worktreeNameLineWidths(qreal lineWidth, qreal spacing, qreal nameWidth,
                                                   qreal chipWidth, qreal badgesWidth) const
{
    const Widths widths = worktreeNameLine(lineWidth, spacing, nameWidth, chipWidth, badgesWidth);
    return {{QStringLiteral("name"), widths.name}, {QStringLiteral("chip"), widths.after}};
}

QVariantMap NameLineLayout::repositoryHeaderWidths(qreal lineWidth, qreal spacing, qreal symbolWidth,
                                                   qreal nameWidth, qreal pathWidth, qreal totalWidth) const
{
    const Widths widths = repositoryHeader(lineWidth, spacing, symbolWidth, nameWidth, pathWidth, totalWidth);
    return {{QStringLiteral("name"), widths.name}, {QStringLiteral("path"), widths.after}};
}
