#pragma once

#include "entries/RuleScanResult.h"
#include "rules/CleanRule.h"

#include <QList>
#include <QString>

// One group of the overview list: a category with its visible results, largest first.
struct VisibleGroup
{
    CleanRule::Category category = CleanRule::Category::xcode;
    QList<RuleScanResult> results;

    // The sum of the results' sizes (saturating); 0 for no results.
    qint64 total() const;
    // One line naming the first three non-empty results with their sizes and, when more results
    // remain, "其余 %lld 项" with their count; parts joined by " · ". Empty for no results.
    QString summary() const;

    bool operator==(const VisibleGroup&) const = default;
};
