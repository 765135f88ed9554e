#pragma once

#include <QString>

#include <optional>

// Deletes a simulator device with `xcrun simctl`.
namespace SimulatorDeviceRemover {

// The simulator tool; it is not searched for.
inline constexpr auto defaultTool = "/usr/bin/xcrun";
// Seconds the removal may run.
inline constexpr double timeout = 120;

// The last path component when it is a UUID in text form (8-4-4-4-12 hexadecimal digits, either
// letter case), unchanged; nothing otherwise.
std::optional<QString> udid(const QString& url);

// Runs "<tool> simctl delete <udid>"; true when it succeeded.
bool remove(const QString& udid, const QString& tool = QString::fromLatin1(defaultTool));

} // namespace SimulatorDeviceRemover
