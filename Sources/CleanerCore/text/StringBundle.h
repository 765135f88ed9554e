#pragma once

#include <QHashFunctions>
#include <QString>

// A module's string tables: compiled tables named "<module>_<language>.qm" in `directory`.
// With an empty `language` it is the module bundle itself, whose texts are the Chinese keys.
struct StringBundle
{
    QString directory;
    QString module;
    QString language;

    // The file of this bundle's table, or an empty text for the module bundle itself.
    QString tablePath() const;

    bool operator==(const StringBundle&) const = default;
};

// Hashes all three parts.
size_t qHash(const StringBundle& bundle, size_t seed = 0) noexcept;
