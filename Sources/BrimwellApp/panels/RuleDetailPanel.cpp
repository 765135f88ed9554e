/*
 * Decides what a rule's detail page shows: the notice, the main part, the selection bar, the
 * entries card and the delete texts. Each function works from its arguments and keeps nothing
 * between calls, so the order of calls is free. Several build on one another: the notice and the
 * main part both ask hasDockerBreakdown, the selection bar follows the main part, and the entries
 * card counts what visibleEntries lets through.
 */
#include "panels/RuleDetailPanel.h"

#include "strings/AppText.h"
#include "rules/RuleIds.h"
#include "system/MaintenanceCommands.h"

#include <algorithm>
#include <limits>

namespace {

// Sums of sizes stop at the largest (or smallest) signed 64-bit value instead of wrapping.
qint64 addSaturating(qint64 sum, qint64 value)
{
    qint64 out = 0;
    // A sum can overflow only when both numbers have the same sign, so the sign of `value` tells
    // which end was passed: the largest value plus 1 stays the largest.
    if (__builtin_add_overflow(sum, value, &out))
        return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

qint64 sizeSum(const QList<ScanEntry>& entries, qsizetype from = 0)
{
    // A start at or past the end gives 0.
    qint64 sum = 0;
    for (qsizetype index = from; index < entries.size(); ++index)
        sum = addSaturating(sum, entries.at(index).size);
    return sum;
}

bool isBreakdownRow(const ScanEntry& entry)
{
    return entry.url.contains(QStringLiteral("/docker/"));
}

} // namespace

bool RuleDetailPanel::hasDockerBreakdown(const RuleScanResult& result)
{
    // One matching entry is enough; a result without entries has no breakdown.
    return std::any_of(result.entries.cbegin(), result.entries.cend(), isBreakdownRow);
}

qint64 RuleDetailPanel::selectedCount(const RuleScanResult& result, const QSet<QString>& selected)
{
    // Counts entries of this result, so selected ids that belong to other rules do not matter.
    return std::count_if(result.entries.cbegin(), result.entries.cend(),
                         [&](const ScanEntry& entry) { return selected.contains(entry.id()); });
}

qint64 RuleDetailPanel::selectedBytes(const RuleScanResult& result, const QSet<QString>& selected)
{
    qint64 sum = 0;
    for (const ScanEntry& entry : result.entries) {
        if (selected.contains(entry.id()))
            sum = addSaturating(sum, entry.size);
    }
    return sum;
}

RuleDetailPanel::Notice RuleDetailPanel::notice(const RuleScanResult& result, bool isRefiningOrbStack)
{
    const QString& id = result.rule.id;
    const bool breakdown = hasDockerBreakdown(result);
    // Tested first, so an OrbStack rule without a breakdown gets one of its own two notices even
    // if it is report-only. With a breakdown it falls through and ends at none.
    if (id == RuleIds::orbStack && !breakdown)
        return isRefiningOrbStack ? Notice::orbStackLoading : Notice::orbStackOff;
    const bool ownSection =
        id == RuleIds::ollama || id == RuleIds::codexWorktrees || id == RuleIds::claudeSessions;
    // The general notice is a last resort: a breakdown, one of the three ids above or a
    // maintenance command for the rule each suppress it.
    if (result.rule.safety == SafetyLevel::reportOnly && !breakdown && !ownSection &&
        !MaintenanceCommands::command(id))
        return Notice::reportOnly;
    return Notice::none;
}

RuleDetailPanel::MainSlot RuleDetailPanel::mainSlot(const RuleScanResult& result)
{
    // Comes before the test for no entries, so the worktrees part shows even when the scan found
    // nothing.
    if (result.rule.id == RuleIds::codexWorktrees)
        return MainSlot::worktrees;
    if (hasDockerBreakdown(result))
        return MainSlot::docker;
    if (result.entries.isEmpty())
        return MainSlot::empty;
    return MainSlot::entries;
}

bool RuleDetailPanel::showsSelectionBar(const RuleScanResult& result)
{
    return mainSlot(result) == MainSlot::entries && result.rule.safety != SafetyLevel::reportOnly;
}

bool RuleDetailPanel::showsSessions(const RuleScanResult& result)
{
    const QString& id = result.rule.id;
    return (id == RuleIds::claudeSessions || id == RuleIds::codexSessions) && !result.entries.isEmpty();
}

std::optional<QString> RuleDetailPanel::embeddedCommand(const QString& note)
{
    // The piece at place 1 is the text between the first pair of backticks: "Run `foo` now" splits
    // into "Run ", "foo" and " now", giving foo. A note without backticks is a single piece and
    // gives no command.
    const QStringList pieces = note.split(QLatin1Char('`'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    return pieces.at(1);
}

QList<ScanEntry> RuleDetailPanel::visibleEntries(const RuleScanResult& result)
{
    // A list of exactly the threshold's length is still shown whole. Above it, entries of at least
    // the minimum size stay, in their order, and the outcome can be empty.
    if (result.rule.id != RuleIds::tmpFolders || result.entries.size() <= tmpFoldersFilterThreshold)
        return result.entries;
    QList<ScanEntry> large;
    for (const ScanEntry& entry : result.entries) {
        if (entry.size >= tmpFoldersMinimumSize)
            large.append(entry);
    }
    return large;
}

RuleDetailPanel::EntriesCard RuleDetailPanel::entriesCard(const RuleScanResult& result, bool expanded)
{
    EntriesCard card;
    card.visible = visibleEntries(result);
    const qsizetype count = card.visible.size();
    // Below the threshold both flags are false, and from it on exactly one is true, depending on
    // `expanded`.
    const bool longList = count >= collapseThreshold;
    card.collapsed = !expanded && longList;
    card.collapsible = expanded && longList;
    // collapseThreshold must not be less than collapsedRowCount, or restCount could turn negative.
    card.shownCount = card.collapsed ? collapsedRowCount : count;
    card.restCount = count - card.shownCount;
    // Worked out whether or not the card is collapsed, so an expanded long list has a restCount of
    // 0 but still carries the bytes beyond the first rows.
    card.restBytes = count > collapsedRowCount ? sizeSum(card.visible, collapsedRowCount) : 0;
    // Hidden entries are those visibleEntries filtered out, not the rows folded away by
    // collapsing; without filtering this is 0.
    card.hiddenCount = result.entries.size() - count;
    const qint64 visibleBytes = sizeSum(card.visible);
    const qint64 total = result.totalSize();
    qint64 hidden = 0;
    if (__builtin_sub_overflow(total, visibleBytes, &hidden))
        hidden = std::numeric_limits<qint64>::max();
    card.hiddenBytes = hidden;
    // Taken from the first of all entries, not of the visible ones, so filtering does not change
    // the scale.
    card.rowScale = result.entries.isEmpty() ? 0 : result.entries.first().size;
    return card;
}

double RuleDetailPanel::barFraction(qint64 size, qint64 maxSize)
{
    // Guards the division: a scale of 0, as entriesCard gives for no entries, yields 0. The
    // fraction is not capped: size 150 on a scale of 100 gives 1.5.
    if (maxSize < 1)
        return 0;
    return double(size) / double(maxSize);
}

bool RuleDetailPanel::deletesEntries(const QString& ruleID)
{
    return ruleID == RuleIds::ollama || ruleID == RuleIds::simulatorDevices ||
           ruleID == RuleIds::claudeSessions;
}

QString RuleDetailPanel::entryDeleteMessage(const QString& ruleID)
{
    if (ruleID == RuleIds::ollama)
        return appText(QStringLiteral("将执行 ollama rm,需要时须重新下载模型。"));
    if (ruleID == RuleIds::claudeSessions)
        return appText(QStringLiteral("将该项目的会话 jsonl 移到废纸篓;memory/ 记忆保留。删除后无法在 "
                                      "Claude Code 里 resume 这些对话。"));
    // The fallback for every other id, written for simulator devices. An id added to
    // deletesEntries needs its own branch above, or it shows this text.
    return appText(
        QStringLiteral("将执行 xcrun simctl delete,删除该模拟器及其全部数据(App、设置、照片等)。"));
}

QString RuleDetailPanel::patternsLine(const QStringList& patterns)
{
    // Three spaces keep the patterns apart on one line; the tooltip below gives each its own line.
    return patterns.join(QStringLiteral("   "));
}

QString RuleDetailPanel::patternsToolTip(const QStringList& patterns)
{
    return patterns.join(QLatin1Char('\n'));
}

QString rawValue(RuleDetailPanel::Notice notice)
{
    switch (notice) {
    case RuleDetailPanel::Notice::orbStackLoading:
        return QStringLiteral("orbStackLoading");
    case RuleDetailPanel::Notice::orbStackOff:
        return QStringLiteral("orbStackOff");
    case RuleDetailPanel::Notice::reportOnly:
        return QStringLiteral("reportOnly");
    case RuleDetailPanel::Notice::none:
        break;
    }
    return QStringLiteral("none");
}

QString rawValue(RuleDetailPanel::MainSlot slot)
{
    switch (slot) {
    case RuleDetailPanel::MainSlot::worktrees:
        return QStringLiteral("worktrees");
    case RuleDetailPanel::MainSlot::docker:
        return QStringLiteral("docker");
    case RuleDetailPanel::MainSlot::empty:
        return QStringLiteral("empty");
    case RuleDetailPanel::MainSlot::entries:
        break;
    }
    return QStringLiteral("entries");
}
