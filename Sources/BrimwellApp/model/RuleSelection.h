#pragma once

#include <QString>

#include <optional>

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

inline std::optional<RuleSelection> ruleSelectionFromRawValue(const QString& text)
{
    for (const RuleSelection selection : {RuleSelection::none, RuleSelection::partial, RuleSelection::all}) {
        if (rawValue(selection) == text)
            return selection;
    }
    return std::nullopt;
}
