/*
 * Maps a rule's scan result and selection to one look, from which the box's symbol, tooltip and
 * enabled state then follow. The look is decided once, in ruleCardCheckbox, so the other functions
 * need neither the result nor the selection.
 */
#include "panels/RuleCardCheckbox.h"

#include "strings/AppText.h"

RuleCardCheckbox ruleCardCheckbox(const RuleScanResult& result, RuleSelection selection)
{
    // Safety and size come before the selection: a report-only rule of size 0 that is fully
    // selected still gets reportOnly.
    if (result.rule.safety == SafetyLevel::reportOnly)
        return RuleCardCheckbox::reportOnly;
    if (result.totalSize() == 0)
        return RuleCardCheckbox::empty;
    switch (selection) {
    case RuleSelection::partial:
        return RuleCardCheckbox::partial;
    case RuleSelection::all:
        return RuleCardCheckbox::all;
    case RuleSelection::none:
        break;
    }
    return RuleCardCheckbox::none;
}

QString rawValue(RuleCardCheckbox look)
{
    switch (look) {
    case RuleCardCheckbox::reportOnly:
        return QStringLiteral("reportOnly");
    case RuleCardCheckbox::empty:
        return QStringLiteral("empty");
    case RuleCardCheckbox::partial:
        return QStringLiteral("partial");
    case RuleCardCheckbox::all:
        return QStringLiteral("all");
    case RuleCardCheckbox::none:
        break;
    }
    return QStringLiteral("none");
}

QString symbol(RuleCardCheckbox look)
{
    switch (look) {
    case RuleCardCheckbox::reportOnly:
        return QStringLiteral("info.circle");
    case RuleCardCheckbox::empty:
        return QStringLiteral("circle.dashed");
    case RuleCardCheckbox::partial:
        return QStringLiteral("minus.circle.fill");
    case RuleCardCheckbox::all:
        return QStringLiteral("checkmark.circle.fill");
    case RuleCardCheckbox::none:
        break;
    }
    return QStringLiteral("circle");
}

bool isEnabled(RuleCardCheckbox look)
{
    return look != RuleCardCheckbox::reportOnly && look != RuleCardCheckbox::empty;
}

QString toolTip(RuleCardCheckbox look)
{
    // Tied to isEnabled, so a new look that is disabled there loses its tooltip as well.
    return isEnabled(look) ? appText(QStringLiteral("勾选/取消整组")) : QString();
}

QString ruleCardToolTip(const CleanRule& rule)
{
    // A note N with paths p and q gives the three lines N, p, q; an empty note leaves a blank
    // first line.
    QStringList lines{rule.note()};
    lines.append(rule.paths);
    return lines.join(QLatin1Char('\n'));
}
