#pragma once

#include "entries/RuleScanResult.h"
#include "model/RuleSelection.h"
#include "rules/CleanRule.h"

#include <QString>

// The five looks of a rule card's check box, chosen in this order: a report-only rule, a result of
// size 0, then by how much of the rule is selected.
enum class RuleCardCheckbox { reportOnly, empty, none, partial, all };

RuleCardCheckbox ruleCardCheckbox(const RuleScanResult& result, RuleSelection selection);

// "reportOnly", "empty", "none", "partial", "all".
QString rawValue(RuleCardCheckbox look);
// The symbol of the look ("info.circle", "circle.dashed", "circle", "minus.circle.fill",
// "checkmark.circle.fill").
QString symbol(RuleCardCheckbox look);
// Whether the box can be pressed: not for a report-only rule nor for one without bytes.
bool isEnabled(RuleCardCheckbox look);
// "勾选/取消整组" (looked up) while enabled, empty (no tooltip) while disabled.
QString toolTip(RuleCardCheckbox look);

// The tooltip of a card's name: the rule's note, then each of its path patterns on a line of its own.
QString ruleCardToolTip(const CleanRule& rule);
