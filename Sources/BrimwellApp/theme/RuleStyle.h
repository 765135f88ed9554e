#pragma once

#include "rules/CleanRule.h"
#include "theme/SystemColor.h"

#include <QHash>
#include <QString>

// The symbol and colour of a rule: a row of the table by rule id, or the default of its category.
struct RuleStyle
{
    // A symbol name (see Symbols).
    QString symbol;
    SystemColor color = SystemColor::blue;

    // Rule id → style, for the rules with a look of their own. Built once.
    static const QHash<QString, RuleStyle>& byID();
    // The style of every rule not in `byID()`.
    static RuleStyle categoryDefault(CleanRule::Category category);
    // The table row, else the category default; never absent.
    static RuleStyle style(const CleanRule& rule);

    bool operator==(const RuleStyle&) const = default;
};
