#pragma once

#include "model/ActionSummary.h"
#include "model/DiskBreakdown.h"
#include "system/DiskSpace.h"
#include "theme/SystemColor.h"

#include <QString>

#include <optional>

// The texts of the bottom bar, its clean confirmation and the disk views, in the effective language.
namespace BottomBarText {

// The free space after cleaning `selectedBytes`: available + selected, never above the total.
qint64 remainingAfterClean(const DiskSpace& disk, qint64 selectedBytes);

// "已选 %lld 项 · 清理后剩余 %@" while at least one byte is selected and the disk is known,
// else "已选 %lld 项".
QString selectionStatus(qint64 selectedCount, qint64 selectedBytes, const std::optional<DiskSpace>& disk);

// "清理 %@" while at least one byte is selected, else "清理".
QString cleanButtonLabel(qint64 selectedBytes);

// "清理选中的 %lld 项,共 %@?"
QString confirmationTitle(qint64 selectedCount, qint64 selectedBytes);

// "剩余 %@" with the available space (the compact disk status).
QString diskRemaining(const DiskSpace& disk);

// "剩余 %@ / %@" with the available space and the total (the disk detail's header).
QString diskRemainingOfTotal(const DiskSpace& disk);

// One legend item: the title (a key, looked up), a blank and the bytes.
QString legend(const QString& titleKey, qint64 bytes);

// "清掉可清理的 %@ 后,剩余空间到 %@" while the breakdown holds cleanable space, else absent.
std::optional<QString> cleanableHint(const DiskBreakdown& breakdown);

// The symbol of the outcome line: the warning triangle for an outcome that reports a failure
// (`ActionSummary::reportsFailure`), the check mark for every other.
QString outcomeSymbol(const ActionSummary& summary);

// The colour of the outcome line, symbol and text: the platform's red for a failure, its green for
// every other outcome (drawn as `Theme::onBar` keeps it readable on the bar).
SystemColor outcomeColor(const ActionSummary& summary);

} // namespace BottomBarText
