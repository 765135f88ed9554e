/*
 * Hashes fewer fields than equality compares: entries that differ only in deviceName share a hash
 * but stay unequal.
 */
#include "entries/ScanEntry.h"

#include <QHashFunctions>

size_t qHash(const ScanEntry& entry, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, entry.url);
    seed = combine(seed, entry.size);
    seed = combine(seed, entry.label.has_value());
    if (entry.label)
        seed = combine(seed, *entry.label);
    return seed;
}
