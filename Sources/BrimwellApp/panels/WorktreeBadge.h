#pragma once

#include "theme/ColorPair.h"
#include "worktrees/WorktreeInfo.h"

#include <QColor>
#include <QList>
#include <QString>

// One coloured capsule of the worktree section: a row's risk badge or a summary chip. `color` names
// a system colour ("orange", "green").
struct WorktreeBadge
{
    QString text;
    QString color;
    QString toolTip;

    bool operator==(const WorktreeBadge&) const = default;
};

// A row's badges in order: uncommitted files, branchless commits (both orange, when 1 or more), or
// "可安全删除" (green) for a safe worktree.
QList<WorktreeBadge> worktreeBadges(const WorktreeInfo& worktree);

// The summary chips of all worktrees: the safe ones (green) and those at risk (orange), each only
// when there is at least one, with their count and summed size. Chips carry no tooltip.
QList<WorktreeBadge> worktreeSummaryChips(const QList<WorktreeInfo>& worktrees);

// The colours of the coloured capsules: a badge's or chip's text is drawn in its system colour on a fill
// of that colour (or on the theme's neutral badge fill), and keeps a contrast ratio of at least
// `ColorContrast::textMinimum` against that fill on every surface of the window.
namespace WorktreeChipColor {

// How much of their colour the fills of a row's badge and of a summary chip take.
inline constexpr double badgeFillOpacity = 0.18;
inline constexpr double summaryFillOpacity = 0.16;
// How much of the rule's colour a row's size bar takes (the shared row look).
inline constexpr double rowBarOpacity = 0.1;

// What a capsule can sit on in one scheme, opaque: both ends of the window's background, a card on
// each, and on the card a row with its hover fill, its size bar, or both.
QList<QColor> surfaces(bool dark);
// `text` itself when it keeps the text contrast minimum (`ColorContrast::textMinimum`) against each of
// `fills`, else `text` made darker (in the light scheme) or lighter (in the dark one), keeping its hue, just
// until it does.
QColor readableOn(const QColor& text, const QList<QColor>& fills, bool dark);

// The text colour, for each scheme, of a capsule in the system colour `color` whose fill is that colour
// at `fillOpacity`; of a colour name that is not a system colour, the theme's primary text colour.
ColorPair tintedText(const QString& color, double fillOpacity);
// The text colour, for each scheme, of the system colour `color` on the theme's badge fill.
ColorPair textOnBadgeFill(const QString& color);
// The branch chip's text colour: the theme's secondary colour with a branch, orange on the badge fill
// without one.
ColorPair branchChipText(bool hasBranch);

} // namespace WorktreeChipColor
