/*
 * Turns a size text into bytes by finding a unit suffix whose preceding text is a plain number,
 * then multiplying.
 */
#include "docker/DockerSize.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>

namespace {

struct SizeUnit
{
    const char* suffix;
    double factor;
};

// Checked in this order; "B" comes last so that every longer unit gets its chance first.
constexpr std::array<SizeUnit, 6> sizeUnits{{
    {"TB", 1e12},
    {"GB", 1e9},
    {"MB", 1e6},
    {"kB", 1e3},
    {"KB", 1e3},
    {"B", 1.0},
}};

// 2^63, the first value a signed 64-bit integer cannot hold.
constexpr double int64Limit = 9223372036854775808.0;

std::optional<double> wholeNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

qint64 parseDockerSize(const QString& text)
{
    for (const SizeUnit& unit : sizeUnits) {
        const QLatin1String suffix(unit.suffix);
        if (!text.endsWith(suffix))
            continue;
        const std::optional<double> number = wholeNumber(text.chopped(suffix.size()));
        // A failed number moves on to the next suffix: "1.5 kB" fails at "kB" with "1.5 ", then at
        // "B" with "1.5 k", and ends as 0.
        if (!number)
            continue;
        const double product = *number * unit.factor;
        // Tested before the cast, because converting an out-of-range double to an integer is
        // undefined.
        if (!std::isfinite(product) || product >= int64Limit || product < -int64Limit)
            return 0;
        return static_cast<qint64>(product);
    }
    return 0;
}
