#pragma once

#include <QList>
#include <QString>

#include <optional>

// The appearance the user picked for the window; `system` follows the system's appearance.
enum class AppearanceMode { system, dark, light };

// The settings key of the appearance choice.
inline constexpr const char* appearanceModeSettingKey = "appearanceMode";

// "system", "dark", "light".
QString rawValue(AppearanceMode mode);
// Exactly the three text values; anything else is absent.
std::optional<AppearanceMode> appearanceModeFromRawValue(const QString& text);
// `system`, `dark`, `light`.
QList<AppearanceMode> allAppearanceModes();
// The localized menu label ("跟随系统", "深色", "浅色").
QString displayName(AppearanceMode mode);

// The stored choice; `dark` when absent or unreadable.
AppearanceMode storedAppearanceMode();
// Stores the choice at once.
void storeAppearanceMode(AppearanceMode mode);

// Whether the window shows the dark appearance for `mode`, given the system's appearance.
bool isDarkAppearance(AppearanceMode mode, bool systemIsDark);
