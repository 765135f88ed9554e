/*
 * Builds the risk badges and summary chips of worktrees and works out text colours that stay
 * readable on their fills. Badges and chips carry only a colour name; the caller turns that name
 * into a light and a dark text colour through the functions at the end. Those lay the capsule's
 * fill over every surface it can sit on, then shift the text's lightness until it contrasts with
 * all the results. The answers are kept per thread for later calls.
 */
#include "panels/WorktreeBadge.h"

#include "panels/WorktreeRepoGroup.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "theme/ColorContrast.h"
#include "theme/SystemColor.h"
#include "theme/Theme.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

const QString orange = QStringLiteral("orange");
const QString green = QStringLiteral("green");

} // namespace

QList<WorktreeBadge> worktreeBadges(const WorktreeInfo& worktree)
{
    QList<WorktreeBadge> badges;
    // The two loss badges are independent, so a worktree with 3 changed files and 1 orphan commit
    // gets both, the files first.
    if (worktree.dirtyFiles >= 1)
        badges.append({appText(QStringLiteral("%lld 个改动没提交"), {QString::number(worktree.dirtyFiles)}),
                       orange, appText(QStringLiteral("这些文件改了还没 commit,删掉 worktree 就没了"))});
    if (worktree.orphanCommits >= 1)
        badges.append(
            {appText(QStringLiteral("%lld 个提交只在这里"), {QString::number(worktree.orphanCommits)}),
             orange,
             appText(QStringLiteral("这些提交不在任何分支和远端上,删掉之后没有任何东西指向它们,找不回来"))});
    // The green badge follows isRisky() and not the two counts above, the same test that sorts
    // worktrees into chips and picks the removal texts.
    if (!worktree.isRisky())
        badges.append(
            {appText(QStringLiteral("可安全删除")), green,
             appText(QStringLiteral("没有没提交的改动,提交也都在分支上——分支不会被删,所以什么都不会丢"))});
    return badges;
}

QList<WorktreeBadge> worktreeSummaryChips(const QList<WorktreeInfo>& worktrees)
{
    // Each worktree lands in exactly one of the two lists, so the counts on the chips add up to
    // the number of worktrees given.
    QList<WorktreeInfo> safe;
    QList<WorktreeInfo> risky;
    for (const WorktreeInfo& worktree : worktrees)
        (worktree.isRisky() ? risky : safe).append(worktree);
    QList<WorktreeBadge> chips;
    if (!safe.isEmpty())
        chips.append({appText(QStringLiteral("可安全删除 %lld 个 · %@"),
                              {QString::number(safe.size()), Formatting::bytes(worktreeTotal(safe))}),
                      green, QString()});
    if (!risky.isEmpty())
        chips.append({appText(QStringLiteral("有丢失风险 %lld 个 · %@"),
                              {QString::number(risky.size()), Formatting::bytes(worktreeTotal(risky))}),
                      orange, QString()});
    return chips;
}

namespace {

// A little above the minimum, so that the colour still reads once it is rounded to 8 bits a channel.
constexpr double targetRatio = ColorContrast::textMinimum + 0.1;
// The search moves lightness, which runs from 0 to 1, by this much at a time, so it ends after
// about 200 steps at most.
constexpr double lightnessStep = 0.005;

// One fill below the ratio is enough to fail. With no fills the answer is true, so readableOn then
// returns its text unchanged.
bool readsOnAll(const QColor& text, const QList<QColor>& fills, double ratio)
{
    for (const QColor& fill : fills) {
        if (ColorContrast::contrastRatio(text, fill) < ratio)
            return false;
    }
    return true;
}

QColor textFor(const QColor& tint, const QColor& fill, bool dark)
{
    // The inputs are a handful of fixed colours, and the search is not cheap: each answer is worked
    // out once (per thread, so no lock is needed) and kept.
    thread_local QHash<std::pair<quint64, bool>, QColor> found;
    // The tint takes the upper 32 bits and the fill the lower 32, its alpha included, so fills at
    // 0.18 and 0.16 get separate entries. The scheme is part of the key because the same colours
    // meet other surfaces there. The surfaces themselves are not, so a kept answer assumes they
    // stay the same while the thread lives.
    const std::pair<quint64, bool> id{(quint64(tint.rgba()) << 32) | fill.rgba(), dark};
    if (const auto kept = found.constFind(id); kept != found.constEnd())
        return *kept;
    // Contrast is measured between opaque colours, so the translucent fill is first mixed with
    // each surface.
    QList<QColor> fills;
    for (const QColor& surface : WorktreeChipColor::surfaces(dark))
        fills.append(ColorContrast::composited(fill, surface));
    const QColor text = WorktreeChipColor::readableOn(tint, fills, dark);
    found.insert(id, text);
    return text;
}

} // namespace

namespace WorktreeChipColor {

QList<QColor> surfaces(bool dark)
{
    const QColor card = Theme::card().resolved(dark);
    const QColor hover = Theme::rowHover().resolved(dark);
    // The bar's colour arrives as a name and is turned back into a system colour; teal stands in
    // for a name that is not one.
    QColor bar =
        systemColor(systemColorFromRawValue(worktreeBarColor()).value_or(SystemColor::teal)).resolved(dark);
    // The bar has to be translucent before it is composited, or it would count as a solid block of
    // its colour and hide the card beneath.
    bar.setAlphaF(float(rowBarOpacity));
    QList<QColor> result;
    for (const QColor& background : {Theme::bgTop().resolved(dark), Theme::bgBottom().resolved(dark)}) {
        const QColor onCard = ColorContrast::composited(card, background);
        // Five surfaces for each of the two backgrounds, ten in all. Layers are mixed from the
        // bottom up: background, card, hover, bar.
        result.append({background, onCard, ColorContrast::composited(hover, onCard),
                       ColorContrast::composited(bar, onCard),
                       ColorContrast::composited(bar, ColorContrast::composited(hover, onCard))});
    }
    return result;
}

QColor readableOn(const QColor& text, const QList<QColor>& fills, bool dark)
{
    // The plain minimum decides whether the colour may stay, while the search below aims 0.1
    // higher. A colour between the two is therefore kept as it is.
    if (readsOnAll(text, fills, ColorContrast::textMinimum))
        return text;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 0;
    text.getHslF(&hue, &saturation, &lightness, &alpha);
    QColor candidate = text;
    // Reaching black or white also ends the loop, and that colour is returned even if it misses
    // the ratio. The clamp below makes the lightness land exactly on 0 or 1, which this test
    // relies on.
    while (!readsOnAll(candidate, fills, targetRatio) && lightness > 0 && lightness < 1) {
        lightness = float(std::clamp(lightness + (dark ? lightnessStep : -lightnessStep), 0.0, 1.0));
        candidate = QColor::fromHslF(hue, saturation, lightness, alpha).toRgb();
    }
    return candidate;
}

ColorPair tintedText(const QString& color, double fillOpacity)
{
    const std::optional<SystemColor> system = systemColorFromRawValue(color);
    if (!system)
        return Theme::primary();
    ColorPair text;
    // Each scheme is solved separately: text and fill start from the same system colour, and only
    // the fill gets the opacity.
    for (const bool dark : {false, true}) {
        QColor fill = systemColor(*system).resolved(dark);
        fill.setAlphaF(float(fillOpacity));
        (dark ? text.dark : text.light) = textFor(systemColor(*system).resolved(dark), fill, dark);
    }
    return text;
}

ColorPair textOnBadgeFill(const QString& color)
{
    const std::optional<SystemColor> system = systemColorFromRawValue(color);
    if (!system)
        return Theme::primary();
    return ColorPair{textFor(systemColor(*system).light, Theme::badgeFill().light, false),
                     textFor(systemColor(*system).dark, Theme::badgeFill().dark, true)};
}

ColorPair branchChipText(bool hasBranch)
{
    return hasBranch ? Theme::secondary() : textOnBadgeFill(orange);
}

} // namespace WorktreeChipColor
