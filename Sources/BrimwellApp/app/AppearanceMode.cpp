/*
 * Converts the appearance mode to and from its stored text, gives its translated name and resolves
 * it to dark or light. Saving writes rawValue() and loading searches for the same text, so
 * changing one of these strings makes saved choices unreadable, and they then load as dark.
 */
#include "app/AppearanceMode.h"

#include "strings/AppText.h"
#include "text/Localization.h"

QString rawValue(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return QStringLiteral("system");
    case AppearanceMode::dark:
        return QStringLiteral("dark");
    case AppearanceMode::light:
        return QStringLiteral("light");
    }
    // Reached only by a mode without a case above.
    return QString();
}

std::optional<AppearanceMode> appearanceModeFromRawValue(const QString& text)
{
    // The match is exact, so "Dark" is not found, and a mode missing from allAppearanceModes()
    // could be stored but not read back.
    for (const AppearanceMode mode : allAppearanceModes()) {
        if (rawValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

QList<AppearanceMode> allAppearanceModes()
{
    return {AppearanceMode::system, AppearanceMode::dark, AppearanceMode::light};
}

QString displayName(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return appText(QStringLiteral("跟随系统"));
    case AppearanceMode::dark:
        return appText(QStringLiteral("深色"));
    case AppearanceMode::light:
        return appText(QStringLiteral("浅色"));
    }
    return QString();
}

AppearanceMode storedAppearanceMode()
{
    const QVariant value = Localization::userDefaults()->value(QLatin1String(appearanceModeSettingKey));
    // A setting never stored is an invalid QVariant and fails this test, as a number or list does.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return AppearanceMode::dark;
    return appearanceModeFromRawValue(value.toString()).value_or(AppearanceMode::dark);
}

void storeAppearanceMode(AppearanceMode mode)
{
    const auto settings = Localization::userDefaults();
    settings->setValue(QLatin1String(appearanceModeSettingKey), rawValue(mode));
    // Writes the choice out at once instead of leaving it to a later automatic sync.
    settings->sync();
}

bool isDarkAppearance(AppearanceMode mode, bool systemIsDark)
{
    switch (mode) {
    case AppearanceMode::system:
        return systemIsDark;
    case AppearanceMode::dark:
        return true;
    case AppearanceMode::light:
        return false;
    }
    return true;
}
