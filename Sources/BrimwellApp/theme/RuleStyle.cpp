/*
 * Finds the symbol and colour for a rule in two steps: a table keyed by rule id, then a default
 * for the rule's category. The table is built on first use and shared by later calls. Callers go
 * through style(), which gives a result for every rule, including one whose id has no row.
 */
#include "theme/RuleStyle.h"

#include "rules/RuleIds.h"

// The returned reference stays valid until the program's static objects are destroyed, since the
// table is a function-local static.
const QHash<QString, RuleStyle>& RuleStyle::byID()
{
    // The lambda runs once, on the first call, and C++ makes other threads wait for it to finish.
    // The table is const afterwards.
    static const QHash<QString, RuleStyle> table = [] {
        // Shared by the package managers that differ only in colour.
        const QString box = QStringLiteral("shippingbox.fill");
        using C = SystemColor;
        // Keys must equal the rule ids exactly, including case. A key that matches no rule raises
        // no error: the rule meant by it simply gets its category's default. Ids that have a
        // constant in RuleIds use it here, so that the two cannot drift apart.
        return QHash<QString, RuleStyle>{
            {QStringLiteral("xcode.derived-data"), {QStringLiteral("hammer.fill"), C::blue}},
            {QStringLiteral("xcode.device-support"), {QStringLiteral("iphone"), C::indigo}},
            {QStringLiteral("xcode.archives"), {QStringLiteral("archivebox.fill"), C::brown}},
            {QStringLiteral("xcode.simulator-caches"), {QStringLiteral("square.stack.3d.up.fill"), C::cyan}},
            {QStringLiteral("xcode.xcode-caches"), {QStringLiteral("wrench.and.screwdriver.fill"), C::blue}},
            {QStringLiteral("xcode.previews"), {QStringLiteral("eye.fill"), C::teal}},
            {QStringLiteral("xcode.xctest-devices"), {QStringLiteral("checkmark.seal.fill"), C::green}},
            {QStringLiteral("xcode.doc-cache"), {QStringLiteral("book.fill"), C::gray}},
            {RuleIds::simulatorDevices, {QStringLiteral("iphone.gen2"), C::gray}},
            {QStringLiteral("pm.swiftpm"), {QStringLiteral("swift"), C::orange}},
            {QStringLiteral("pm.cocoapods"), {box, C::red}},
            {QStringLiteral("pm.carthage"), {box, C::indigo}},
            {RuleIds::homebrew, {QStringLiteral("mug.fill"), C::brown}},
            {QStringLiteral("pm.npm"), {box, C::red}},
            {QStringLiteral("pm.yarn"), {box, C::blue}},
            {RuleIds::pnpm, {box, C::yellow}},
            {QStringLiteral("pm.bun"), {box, C::pink}},
            {QStringLiteral("pm.pip"), {box, C::blue}},
            {QStringLiteral("pm.uv"), {box, C::purple}},
            {QStringLiteral("pm.cargo"), {box, C::orange}},
            {RuleIds::goBuild, {QStringLiteral("hammer.fill"), C::cyan}},
            {QStringLiteral("pm.gradle"), {box, C::green}},
            {QStringLiteral("pm.maven"), {box, C::red}},
            {QStringLiteral("tool.playwright"), {QStringLiteral("globe"), C::green}},
            {QStringLiteral("tool.puppeteer"), {QStringLiteral("globe"), C::orange}},
            {QStringLiteral("tool.electron"), {QStringLiteral("atom"), C::cyan}},
            {RuleIds::docker, {QStringLiteral("externaldrive.fill"), C::blue}},
            {RuleIds::orbStack, {QStringLiteral("externaldrive.fill"), C::purple}},
            {RuleIds::ollama, {QStringLiteral("cpu.fill"), C::indigo}},
            {RuleIds::codexWorktrees, {QStringLiteral("arrow.triangle.branch"), C::teal}},
            {RuleIds::claudeSessions, {QStringLiteral("text.bubble.fill"), C::orange}},
            {RuleIds::codexSessions, {QStringLiteral("clock.arrow.circlepath"), C::mint}},
            {RuleIds::tmpFolders, {QStringLiteral("internaldrive.fill"), C::pink}},
            {QStringLiteral("sys.downloads-installers"), {QStringLiteral("arrow.down.circle.fill"), C::cyan}},
        };
    }();
    return table;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a newly added category.
RuleStyle RuleStyle::categoryDefault(CleanRule::Category category)
{
    switch (category) {
    case CleanRule::Category::xcode:
        return {QStringLiteral("hammer.fill"), SystemColor::blue};
    case CleanRule::Category::packageManager:
        return {QStringLiteral("shippingbox.fill"), SystemColor::orange};
    case CleanRule::Category::tool:
        return {QStringLiteral("wrench.and.screwdriver.fill"), SystemColor::purple};
    case CleanRule::Category::runtimeDownloads:
        return {QStringLiteral("globe"), SystemColor::green};
    case CleanRule::Category::code:
        return {QStringLiteral("arrow.triangle.branch"), SystemColor::teal};
    case CleanRule::Category::system:
        return {QStringLiteral("internaldrive.fill"), SystemColor::pink};
    }
    // Reached only for a value that is none of the cases above. It returns the same style as the
    // xcode category, so the function has a result on every path.
    return {QStringLiteral("hammer.fill"), SystemColor::blue};
}

// A rule with id "pm.maven" gets the red box from the table, while a package manager rule without
// a row gets the orange one from categoryDefault().
RuleStyle RuleStyle::style(const CleanRule& rule)
{
    // Looking up with constFind() adds no row for an unknown id. Comparing with constEnd() is
    // valid because byID() returns the same table each time.
    const auto found = byID().constFind(rule.id);
    return found != byID().constEnd() ? *found : categoryDefault(rule.category);
}
