/*
 * Maps rule ids to fixed shell command lines and runs such lines through CommandRunner. A lookup
 * copies its entry out of a hash filled on first use; run() takes whatever record it is given and
 * does not compare it with that hash.
 */
#include "system/MaintenanceCommands.h"

#include "rules/RuleIds.h"
#include "system/CommandRunner.h"
#include "text/CoreText.h"

#include <QHash>

namespace {

const QHash<QString, MaintenanceCommand>& registry()
{
    // Built once; the details keep the language in effect at that moment.
    static const QHash<QString, MaintenanceCommand> table = [] {
        const QList<MaintenanceCommand> commands = {
            {RuleIds::pnpm, QStringLiteral("pnpm store prune"),
             coreText(QStringLiteral("删除 store 中不再被任何项目引用的包(官方推荐,只作用于现用版本)"))},
            {RuleIds::homebrew, QStringLiteral("brew cleanup --prune=all"),
             coreText(QStringLiteral("清理所有旧版本安装包与过期下载"))},
            {RuleIds::goBuild, QStringLiteral("go clean -cache"),
             coreText(QStringLiteral("官方方式清空 Go 构建缓存"))},
            {RuleIds::simulatorDevices, QStringLiteral("xcrun simctl delete unavailable"),
             coreText(QStringLiteral("删除已失效/系统版本过时的模拟器设备,现役模拟器不受影响"))},
        };
        QHash<QString, MaintenanceCommand> byRule;
        // The id inside each entry becomes its key, so ids must differ: a later entry with the
        // same id would replace the earlier one.
        for (const MaintenanceCommand& command : commands)
            byRule.insert(command.id, command);
        return byRule;
    }();
    return table;
}

} // namespace

namespace MaintenanceCommands {

std::optional<MaintenanceCommand> command(const QString& ruleId)
{
    const auto found = registry().constFind(ruleId);
    if (found == registry().constEnd())
        return std::nullopt;
    return *found;
}

bool run(const MaintenanceCommand& command, const QString& shell)
{
    // The whole line is one argument after -c, so the shell splits it into words and finds tools
    // such as brew; CommandRunner does neither.
    return CommandRunner::run(shell, {QStringLiteral("-l"), QStringLiteral("-c"), command.command}, timeout)
        .has_value();
}

} // namespace MaintenanceCommands
