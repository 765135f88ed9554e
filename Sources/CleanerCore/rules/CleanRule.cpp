/*
 * Builds rules and converts their enum parts into fixed text, shown text and hash values. The
 * switch in rawValue is the one table of category texts: parsing compares against its output and
 * hashing feeds on it, so the three cannot drift apart. A rule stores only localization keys, and
 * coreText turns them into words at the time of the call.
 */
#include "rules/CleanRule.h"

#include "text/CoreText.h"

#include <QHash>
#include <utility>

// The parameters share their names with members; inside the parentheses each name means the
// parameter, so the moves empty the arguments and not the fields.
CleanRule::CleanRule(QString id, QString name, Category category, QStringList paths, SafetyLevel safety,
                     QString note, bool exclusiveSizeOnly)
    : id(std::move(id)), nameKey(std::move(name)), noteKey(std::move(note)), category(category),
      paths(std::move(paths)), safety(safety), exclusiveSizeOnly(exclusiveSizeOnly)
{}

QString CleanRule::name() const
{
    return coreText(nameKey);
}

QString CleanRule::note() const
{
    return coreText(noteKey);
}

QString rawValue(CleanRule::Category category)
{
    switch (category) {
    case CleanRule::Category::xcode:
        return QStringLiteral("xcode");
    case CleanRule::Category::packageManager:
        return QStringLiteral("pm");
    case CleanRule::Category::tool:
        return QStringLiteral("tool");
    case CleanRule::Category::runtimeDownloads:
        return QStringLiteral("rt");
    case CleanRule::Category::code:
        return QStringLiteral("wt");
    case CleanRule::Category::system:
        return QStringLiteral("sys");
    }
    // Reached only by a value outside the enum, which then has a null string as its text.
    return {};
}

std::optional<CleanRule::Category> categoryFromRawValue(const QString& text)
{
    // "pm" fails against "xcode" and matches on the second pass; text that equals none of the
    // values falls through to nullopt.
    for (CleanRule::Category category : allCategories()) {
        if (rawValue(category) == text)
            return category;
    }
    return std::nullopt;
}

QString displayName(CleanRule::Category category)
{
    switch (category) {
    case CleanRule::Category::xcode:
        return coreText(QStringLiteral("Xcode 与模拟器"));
    case CleanRule::Category::packageManager:
        return coreText(QStringLiteral("包管理器缓存"));
    case CleanRule::Category::tool:
        return coreText(QStringLiteral("容器与虚拟机"));
    case CleanRule::Category::runtimeDownloads:
        return coreText(QStringLiteral("浏览器与运行时下载"));
    case CleanRule::Category::code:
        // A brand-like name, the same in every language.
        return QStringLiteral("Code & Worktrees");
    case CleanRule::Category::system:
        return coreText(QStringLiteral("系统与下载"));
    }
    return {};
}

QList<CleanRule::Category> allCategories()
{
    // Parsing finds only what is listed here, so a new category needs an entry in this list as
    // well as a case in both switches.
    return {CleanRule::Category::xcode, CleanRule::Category::packageManager,
            CleanRule::Category::tool,  CleanRule::Category::runtimeDownloads,
            CleanRule::Category::code,  CleanRule::Category::system};
}

size_t qHash(CleanRule::Category category, size_t seed) noexcept
{
    return qHash(rawValue(category), seed);
}

size_t qHash(const CleanRule& rule, size_t seed) noexcept
{
    // Each step folds one more value into the running seed, so the order of the steps matters.
    // Rules that compare equal must feed equal values here, or lookups in a hash would miss them.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, rule.id);
    seed = combine(seed, rule.nameKey);
    seed = combine(seed, rule.noteKey);
    seed = combine(seed, rawValue(rule.category));
    seed = combine(seed, rule.paths.size());
    for (const QString& path : rule.paths)
        seed = combine(seed, path);
    seed = combine(seed, rawValue(rule.safety));
    seed = combine(seed, rule.exclusiveSizeOnly);
    return seed;
}
