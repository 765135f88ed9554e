#pragma once

#include "rules/SafetyLevel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One built-in cleaning rule: what to measure, how to show it and how safe removal is.
// Identified by `id`; equality compares every field.
struct CleanRule
{
    // The groups rules are shown in; declaration order is the group order everywhere.
    enum class Category { xcode, packageManager, tool, runtimeDownloads, code, system };

    QString id;
    // The Chinese name and note, which are also their localization keys.
    QString nameKey;
    QString noteKey;
    Category category = Category::xcode;
    // Path patterns to expand and measure; empty for rules whose entries come from elsewhere.
    QStringList paths;
    SafetyLevel safety = SafetyLevel::safe;
    // Measure only files with a single hard link.
    bool exclusiveSizeOnly = false;

    CleanRule() = default;
    CleanRule(QString id, QString name, Category category, QStringList paths, SafetyLevel safety,
              QString note, bool exclusiveSizeOnly = false);

    // The name and note in the effective language, looked up on every call.
    QString name() const;
    QString note() const;

    bool operator==(const CleanRule&) const = default;
};

// "xcode", "pm", "tool", "rt", "wt", "sys".
QString rawValue(CleanRule::Category category);
// Accepts exactly the text values above.
std::optional<CleanRule::Category> categoryFromRawValue(const QString& text);
// The localized group name; "Code & Worktrees" for `code` in every language.
QString displayName(CleanRule::Category category);
// The six categories in group order.
QList<CleanRule::Category> allCategories();

// Hashes by the text value.
size_t qHash(CleanRule::Category category, size_t seed = 0) noexcept;
// Feeds every field: the category and safety by their text values, the paths by count, then each.
size_t qHash(const CleanRule& rule, size_t seed = 0) noexcept;
