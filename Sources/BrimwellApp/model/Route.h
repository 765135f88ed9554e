#pragma once

#include "rules/CleanRule.h"

#include <QString>

#include <optional>
#include <variant>

// What the right-hand panel of the window shows: every group, the groups of one category, or the
// detail page of one rule. Compared and hashed by case and carried value.
struct Route
{
    struct Overview
    {
        bool operator==(const Overview&) const = default;
    };
    struct Category
    {
        CleanRule::Category category = CleanRule::Category::xcode;
        bool operator==(const Category&) const = default;
    };
    struct Rule
    {
        QString id;
        bool operator==(const Rule&) const = default;
    };

    // Case order: overview, category, rule. The start value is `overview`.
    std::variant<Overview, Category, Rule> value;

    static Route overview() { return Route{Overview{}}; }
    static Route category(CleanRule::Category category) { return Route{Category{category}}; }
    static Route rule(const QString& id) { return Route{Rule{id}}; }

    bool isOverview() const { return std::holds_alternative<Overview>(value); }
    // The category of a `category` route, absent for the other cases.
    std::optional<CleanRule::Category> categoryValue() const
    {
        if (const auto* c = std::get_if<Category>(&value))
            return c->category;
        return std::nullopt;
    }
    // The rule id of a `rule` route, absent for the other cases.
    std::optional<QString> ruleID() const
    {
        if (const auto* r = std::get_if<Rule>(&value))
            return r->id;
        return std::nullopt;
    }

    bool operator==(const Route&) const = default;
};

// "overview", "category" or "rule".
inline QString kindText(const Route& route)
{
    switch (route.value.index()) {
    case 1:
        return QStringLiteral("category");
    case 2:
        return QStringLiteral("rule");
    default:
        return QStringLiteral("overview");
    }
}

// By case number, then the carried value.
inline size_t qHash(const Route& route, size_t seed = 0) noexcept
{
    seed = ::qHash(int(route.value.index()), seed);
    if (const auto category = route.categoryValue())
        return qHash(*category, seed);
    if (const auto id = route.ruleID())
        return ::qHash(*id, seed);
    return seed;
}
