/*
 * Splits used space into three parts that add up to it, and scales byte counts to bar widths.
 */
#include "model/DiskBreakdown.h"

#include <algorithm>

DiskBreakdown::DiskBreakdown(const DiskSpace& disk, qint64 cleanable, qint64 reportOnly) : disk(disk)
{
    const qint64 used = std::max<qint64>(disk.total - disk.available, 0);
    // With 60 used, 50 cleanable and 30 report-only become 50, 10 and 0 other.
    this->cleanable = std::min(used, cleanable);
    const qint64 rest = used - this->cleanable;
    this->reportOnly = std::min(rest, reportOnly);
    otherUsed = rest - this->reportOnly;
}

double DiskBreakdown::segmentWidth(qint64 bytes, double fullWidth) const
{
    const double total = double(std::max<qint64>(disk.total, 1));
    return std::max(0.0, fullWidth * double(bytes) / total);
}
