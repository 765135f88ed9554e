#pragma once

#include "entries/ScanEntry.h"

#include <QList>

#include <optional>

// Replaces the rows of OrbStack's virtual disk by docker's own usage breakdown.
namespace OrbStackRefresher {

// The breakdown below "<disk folder>/docker" (the disk folder holds the first disk entry), plus a
// "docker/other" row for what the disk holds beyond docker's total, largest first (a stable sort).
// Absent for no disk entries, and when docker gives no breakdown; the disk rows then stay.
std::optional<QList<ScanEntry>> refinedEntries(const QList<ScanEntry>& diskEntries);

} // namespace OrbStackRefresher
