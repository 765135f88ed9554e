/*
 * Builds each string by handing appText a Chinese key with its numbers already turned into text,
 * and picks the outcome line's symbol and colour. The functions keep no state of their own and
 * change none of their arguments. A byte count below 1 selects the shorter wording, or no hint.
 */
#include "panels/BottomBarText.h"

#include "strings/AppText.h"
#include "text/Formatting.h"
#include "text/SaturatingMath.h"

#include <algorithm>
#include <limits>

namespace BottomBarText {

qint64 remainingAfterClean(const DiskSpace& disk, qint64 selectedBytes)
{
    // With a total of 500, 450 available and 100 selected, the sum is 550 and the result 500.
    return std::min(disk.total, saturatingAdd(disk.available, selectedBytes));
}

QString selectionStatus(qint64 selectedCount, qint64 selectedBytes, const std::optional<DiskSpace>& disk)
{
    const QString count = QString::number(selectedCount);
    // The disk test guards the dereference below; an unknown disk gets the short text even with
    // bytes selected.
    if (selectedBytes >= 1 && disk) {
        return appText(QStringLiteral("已选 %lld 项 · 清理后剩余 %@"),
                       {count, Formatting::bytes(remainingAfterClean(*disk, selectedBytes))});
    }
    return appText(QStringLiteral("已选 %lld 项"), {count});
}

QString cleanButtonLabel(qint64 selectedBytes)
{
    if (selectedBytes >= 1)
        return appText(QStringLiteral("清理 %@"), {Formatting::bytes(selectedBytes)});
    return appText(QStringLiteral("清理"));
}

QString confirmationTitle(qint64 selectedCount, qint64 selectedBytes)
{
    return appText(QStringLiteral("清理选中的 %lld 项,共 %@?"),
                   {QString::number(selectedCount), Formatting::bytes(selectedBytes)});
}

QString diskRemaining(const DiskSpace& disk)
{
    return appText(QStringLiteral("剩余 %@"), {Formatting::bytes(disk.available)});
}

QString diskRemainingOfTotal(const DiskSpace& disk)
{
    return appText(QStringLiteral("剩余 %@ / %@"),
                   {Formatting::bytes(disk.available), Formatting::bytes(disk.total)});
}

QString legend(const QString& titleKey, qint64 bytes)
{
    // Only the title is looked up; the blank and the bytes are joined outside the key, so the key
    // needs no placeholder.
    return appText(titleKey) + QLatin1Char(' ') + Formatting::bytes(bytes);
}

std::optional<QString> cleanableHint(const DiskBreakdown& breakdown)
{
    if (breakdown.cleanable < 1)
        return std::nullopt;
    return appText(QStringLiteral("清掉可清理的 %@ 后,剩余空间到 %@"),
                   {Formatting::bytes(breakdown.cleanable),
                    Formatting::bytes(saturatingAdd(breakdown.disk.available, breakdown.cleanable))});
}

QString outcomeSymbol(const ActionSummary& summary)
{
    // outcomeColor asks the same predicate, so symbol and colour agree for one summary.
    return summary.reportsFailure() ? QStringLiteral("exclamationmark.triangle.fill")
                                    : QStringLiteral("checkmark.circle.fill");
}

SystemColor outcomeColor(const ActionSummary& summary)
{
    return summary.reportsFailure() ? SystemColor::red : SystemColor::green;
}

} // namespace BottomBarText
