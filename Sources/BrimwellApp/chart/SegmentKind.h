#pragma once

#include "rules/CleanRule.h"

#include <QString>

#include <variant>

// What a tap on a chart sector does.
//   category: focus one category;  rule: open one rule (also the spikes of its entries);
//   entry:    toggle one entry of a rule;  other: nothing (the remainder of a long entry list).
struct SegmentKind
{
    struct Category
    {
        CleanRule::Category category = CleanRule::Category::xcode;
        bool operator==(const Category&) const = default;
    };
    struct Rule
    {
        QString ruleID;
        bool operator==(const Rule&) const = default;
    };
    struct Entry
    {
        QString ruleID;
        QString entryID;
        bool operator==(const Entry&) const = default;
    };
    struct Other
    {
        bool operator==(const Other&) const = default;
    };

    // Case order: category, rule, entry, other.
    std::variant<Category, Rule, Entry, Other> value = Other{};

    static SegmentKind category(CleanRule::Category category) { return {Category{category}}; }
    static SegmentKind rule(const QString& ruleID) { return {Rule{ruleID}}; }
    static SegmentKind entry(const QString& ruleID, const QString& entryID)
    {
        return {Entry{ruleID, entryID}};
    }
    static SegmentKind other() { return {Other{}}; }

    bool operator==(const SegmentKind&) const = default;
};
