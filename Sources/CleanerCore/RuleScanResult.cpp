/*
 * Sums the entry sizes of a scan result, stopping at the qint64 limits instead of wrapping around.
 */
#include "RuleScanResult.h"

#include <limits>

qint64 RuleScanResult::totalSize() const
{
    qint64 total = 0;
    for (const ScanEntry& entry : entries) {
        qint64 sum = 0;
        if (qAddOverflow(total, entry.size, &sum))
            sum = entry.size > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        total = sum;
    }
    return total;
}
