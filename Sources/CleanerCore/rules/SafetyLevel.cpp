/*
 * Gives each safety level a fixed text and a localized name. Reading a text back compares it with
 * the output of the same switch, and the hash is taken from that text too.
 */
#include "rules/SafetyLevel.h"

#include "text/CoreText.h"

#include <QHash>

QString rawValue(SafetyLevel level)
{
    switch (level) {
    case SafetyLevel::safe:
        return QStringLiteral("safe");
    case SafetyLevel::caution:
        return QStringLiteral("caution");
    case SafetyLevel::reportOnly:
        return QStringLiteral("report-only");
    }
    return {};
}

std::optional<SafetyLevel> safetyLevelFromRawValue(const QString& text)
{
    // A level added to the enum must be listed here as well, or its text would not be recognised.
    for (SafetyLevel level : {SafetyLevel::safe, SafetyLevel::caution, SafetyLevel::reportOnly}) {
        if (rawValue(level) == text)
            return level;
    }
    return std::nullopt;
}

QString displayName(SafetyLevel level)
{
    switch (level) {
    case SafetyLevel::safe:
        return coreText(QStringLiteral("安全"));
    case SafetyLevel::caution:
        return coreText(QStringLiteral("谨慎"));
    case SafetyLevel::reportOnly:
        return coreText(QStringLiteral("仅报告"));
    }
    return {};
}

size_t qHash(SafetyLevel level, size_t seed) noexcept
{
    return qHash(rawValue(level), seed);
}
