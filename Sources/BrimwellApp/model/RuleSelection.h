#pragma once

#include <QString>

// How much of one rule's entries is selected.
enum class RuleSelection { none, partial, all };

// "none", "partial", "all".
inline QString rawValue(RuleSelection selection)
{
    switch (selection) {
    case RuleSelection::partial:
        return QStringLiteral("partial");
    case RuleSelection::all:
        return QStringLiteral("all");
    case RuleSelection::none:
        break;
    }
    return QStringLiteral("none");
}
