#pragma once

#include <QString>
#include <optional>

// How safe it is to remove what a rule finds.
//   safe, caution: selectable and cleaned in bulk (only the badge differs);
//   reportOnly:    measured and shown, never selected or cleaned in bulk.
enum class SafetyLevel { safe, caution, reportOnly };

// "safe", "caution", "report-only".
QString rawValue(SafetyLevel level);
// Accepts exactly the text values above.
std::optional<SafetyLevel> safetyLevelFromRawValue(const QString& text);
// The localized name ("安全", "谨慎", "仅报告"), looked up on every call.
QString displayName(SafetyLevel level);

// Hashes by the text value.
size_t qHash(SafetyLevel level, size_t seed = 0) noexcept;
