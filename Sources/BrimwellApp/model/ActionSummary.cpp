/*
 * Turns an outcome into its status line and into a success-or-failure flag. Both methods visit the
 * same variant with one lambda per case, change nothing and may be called in any order. The
 * message method picks a string table key per case and fills in its values; the failure flag
 * follows from the case alone, except for a clean, where the failure count decides.
 */
#include "model/ActionSummary.h"

#include "strings/AppText.h"
#include "text/Formatting.h"

namespace {

// Merges the lambdas' call operators into one overload set, from which std::visit picks by the
// held type. With no generic lambda in either visit, a case added to the variant does not compile
// until both handle it.
template <class... Cases> struct Overloaded : Cases...
{
    using Cases::operator()...;
};
// Deduces the base types from the lambdas, whose types cannot be written out by name.
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

// The member function of the same name hides this helper inside ActionSummary, so calls there need
// the leading "::".
QString text(const char* key, const QStringList& arguments)
{
    return appText(QString::fromUtf8(key), arguments);
}

} // namespace

QString ActionSummary::text() const
{
    using B = QStringList;
    return std::visit(
        Overloaded{
            [](const Cleaned& c) {
                // Built from up to three separately looked-up pieces: a clean to the trash with 2
                // failures gets the freed size, then the trash note, then ",2 项失败".
                QString line = ::text("已清理 %@", B{Formatting::bytes(c.bytes)});
                if (c.toTrash)
                    line += appText(QStringLiteral(",清空废纸篓后释放"));
                if (c.failures >= 1)
                    line += ::text(",%lld 项失败", B{QString::number(c.failures)});
                return line;
            },
            [](const WorktreeRemoved& c) {
                return ::text("已删除 worktree %@,释放 %@", B{c.name, Formatting::bytes(c.bytes)});
            },
            [](const WorktreeRemoveFailed& c) {
                return ::text("删除 %@ 失败(git worktree remove 报错)", B{c.name});
            },
            [](const MaintenanceRan& c) { return ::text("已执行 %@", B{c.command}); },
            [](const MaintenanceFailed& c) { return ::text("%@ 执行失败(命令不存在或报错)", B{c.command}); },
            [](const DockerItemDeleted& c) {
                return ::text("已删除 %@,释放 %@", B{c.name, Formatting::bytes(c.bytes)});
            },
            [](const DockerItemDeleteFailed& c) { return ::text("删除 %@ 失败(可能正在使用)", B{c.name}); },
            [](const SimulatorDeleted& c) {
                return ::text("已删除模拟器 %@,释放 %@", B{c.name, Formatting::bytes(c.bytes)});
            },
            [](const SimulatorDeleteFailed& c) {
                return ::text("删除 %@ 失败(可能正在运行,请先关闭模拟器)", B{c.name});
            },
            [](const OllamaModelDeleted& c) {
                return ::text("已删除模型 %@,释放 %@", B{c.name, Formatting::bytes(c.bytes)});
            },
            [](const OllamaModelDeleteFailed& c) {
                return ::text("删除 %@ 失败:Ollama 未在运行或找不到 CLI", B{c.name});
            },
            [](const ClaudeSessionsDeleteFailed& c) {
                return ::text("清理 %@ 的会话记录失败(部分文件可能被占用)", B{c.name});
            },
            [](const DockerPruned& c) {
                // The freed amount is already text, so it skips Formatting::bytes.
                return ::text("Docker %@已清理,释放 %@", B{title(c.target), c.freed});
            },
            [](const DockerPruneFailed& c) {
                return ::text("清理%@失败:daemon 未运行或命令出错", B{title(c.target)});
            },
        },
        value);
}

// A clean that freed 5 GB but has 1 failure gives true; with 0 failures it gives false, even if it
// freed nothing.
bool ActionSummary::reportsFailure() const
{
    // Every case decides here, so a new one cannot pass for a success unnoticed.
    return std::visit(Overloaded{
                          [](const Cleaned& c) { return c.failures >= 1; },
                          [](const WorktreeRemoved&) { return false; },
                          [](const WorktreeRemoveFailed&) { return true; },
                          [](const MaintenanceRan&) { return false; },
                          [](const MaintenanceFailed&) { return true; },
                          [](const DockerItemDeleted&) { return false; },
                          [](const DockerItemDeleteFailed&) { return true; },
                          [](const SimulatorDeleted&) { return false; },
                          [](const SimulatorDeleteFailed&) { return true; },
                          [](const OllamaModelDeleted&) { return false; },
                          [](const OllamaModelDeleteFailed&) { return true; },
                          [](const ClaudeSessionsDeleteFailed&) { return true; },
                          [](const DockerPruned&) { return false; },
                          [](const DockerPruneFailed&) { return true; },
                      },
                      value);
}
