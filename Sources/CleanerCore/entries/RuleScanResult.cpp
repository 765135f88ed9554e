/*
 * Adds the entry sizes one by one from 0, the result for no entries.
 */
#include "entries/RuleScanResult.h"

#include "text/SaturatingMath.h"

qint64 RuleScanResult::totalSize() const
{
    qint64 total = 0;
    for (const ScanEntry& entry : entries)
        total = saturatingAdd(total, entry.size);
    return total;
}
