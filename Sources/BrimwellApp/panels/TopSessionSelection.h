#pragma once

#include "entries/ScanEntry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The page's ticks of the largest session files: a set of path texts that lives in the page, read
// against the model's current list (ticks of files no longer listed count for nothing).
namespace TopSessionSelection {

// The listed files whose path is ticked, in the list's order; none while the list is absent.
QList<ScanEntry> selected(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks);

// The summed size of the ticked listed files, held at the ends of the signed 64-bit range.
qint64 selectedBytes(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks);

// The list is present, not empty, and every file in it is ticked.
bool allTicked(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks);

// The ticks after pressing "全选"/"取消全选": none when all are ticked, else exactly the listed files.
QSet<QString> afterSelectAll(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks);

// The ticks with `path` removed when it is there and inserted when it is not.
QSet<QString> toggled(QSet<QString> ticks, const QString& path);

} // namespace TopSessionSelection
