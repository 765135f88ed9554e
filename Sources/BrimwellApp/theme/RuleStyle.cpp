#include "theme/RuleStyle.h"

const QHash<QString, RuleStyle>& RuleStyle::byID()
{
    static const QHash<QString, RuleStyle> table = [] {
        const QString box = QStringLiteral("shippingbox.fill");
        using C = SystemColor;
        return QHash<QString, RuleStyle>{
            {QStringLiteral("xcode.derived-data"), {QStringLiteral("hammer.fill"), C::blue}},
            {QStringLiteral("xcode.device-support"), {QStringLiteral("iphone"), C::indigo}},
            {QStringLiteral("xcode.archives"), {QStringLiteral("archivebox.fill"), C::brown}},
            {QStringLiteral("xcode.simulator-caches"), {QStringLiteral("square.stack.3d.up.fill"), C::cyan}},
            {QStringLiteral("xcode.xcode-caches"), {QStringLiteral("wrench.and.screwdriver.fill"), C::blue}},
            {QStringLiteral("xcode.previews"), {QStringLiteral("eye.fill"), C::teal}},
            {QStringLiteral("xcode.xctest-devices"), {QStringLiteral("checkmark.seal.fill"), C::green}},
            {QStringLiteral("xcode.doc-cache"), {QStringLiteral("book.fill"), C::gray}},
            {QStringLiteral("xcode.simulator-devices"), {QStringLiteral("iphone.gen2"), C::gray}},
            {QStringLiteral("pm.swiftpm"), {QStringLiteral("swift"), C::orange}},
            {QStringLiteral("pm.cocoapods"), {box, C::red}},
            {QStringLiteral("pm.carthage"), {box, C::indigo}},
            {QStringLiteral("pm.homebrew"), {QStringLiteral("mug.fill"), C::brown}},
            {QStringLiteral("pm.npm"), {box, C::red}},
            {QStringLiteral("pm.yarn"), {box, C::blue}},
            {QStringLiteral("pm.pnpm"), {box, C::yellow}},
            {QStringLiteral("pm.bun"), {box, C::pink}},
            {QStringLiteral("pm.pip"), {box, C::blue}},
            {QStringLiteral("pm.uv"), {box, C::purple}},
            {QStringLiteral("pm.cargo"), {box, C::orange}},
            {QStringLiteral("pm.go-build"), {QStringLiteral("hammer.fill"), C::cyan}},
            {QStringLiteral("pm.gradle"), {box, C::green}},
            {QStringLiteral("pm.maven"), {box, C::red}},
            {QStringLiteral("tool.playwright"), {QStringLiteral("globe"), C::green}},
            {QStringLiteral("tool.puppeteer"), {QStringLiteral("globe"), C::orange}},
            {QStringLiteral("tool.electron"), {QStringLiteral("atom"), C::cyan}},
            {QStringLiteral("tool.docker"), {QStringLiteral("externaldrive.fill"), C::blue}},
            {QStringLiteral("tool.orbstack"), {QStringLiteral("externaldrive.fill"), C::purple}},
            {QStringLiteral("tool.ollama"), {QStringLiteral("cpu.fill"), C::indigo}},
            {QStringLiteral("tool.codex-worktrees"), {QStringLiteral("arrow.triangle.branch"), C::teal}},
            {QStringLiteral("code.claude-sessions"), {QStringLiteral("text.bubble.fill"), C::orange}},
            {QStringLiteral("code.codex-sessions"), {QStringLiteral("clock.arrow.circlepath"), C::mint}},
            {QStringLiteral("sys.tmp-folders"), {QStringLiteral("internaldrive.fill"), C::pink}},
            {QStringLiteral("sys.downloads-installers"), {QStringLiteral("arrow.down.circle.fill"), C::cyan}},
        };
    }();
    return table;
}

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
    return {QStringLiteral("hammer.fill"), SystemColor::blue};
}

RuleStyle RuleStyle::style(const CleanRule& rule)
{
    const auto found = byID().constFind(rule.id);
    return found != byID().constEnd() ? *found : categoryDefault(rule.category);
}
