/*
 * Carries the language and appearance choices between QML and their stores, and follows the
 * system's light or dark look through the application palette. Choices travel as text values; the
 * setters parse them and ignore unknown ones. Only the system flag is kept here, in
 * `m_systemDark`; the choices are read from their stores on each call.
 */
#include "app/Preferences.h"

#include "app/AppearanceMode.h"
#include "text/AppLanguage.h"
#include "text/Localization.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QVariantMap>

Preferences::Preferences(QObject* parent) : QObject(parent), m_systemDark(paletteIsDark())
{
    if (qApp)
        qApp->installEventFilter(this);
}

bool Preferences::paletteIsDark()
{
    // Lightness runs from 0 to 255, so 127 still counts as dark and 128 as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool Preferences::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees the events of other objects too, hence the test of
    // `watched`. A palette change that leaves the window colour on the same side of the threshold
    // emits nothing.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = paletteIsDark();
        if (dark != m_systemDark) {
            m_systemDark = dark;
            emit systemDarkChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}

QString Preferences::currentLanguage() const
{
    return rawValue(Localization::language());
}

void Preferences::setLanguage(const QString& raw)
{
    const std::optional<AppLanguage> language = appLanguageFromRawValue(raw);
    if (!language || *language == Localization::language())
        return;
    Localization::setLanguage(*language);
}

QString Preferences::effectiveLanguage() const
{
    return rawValue(Localization::effectiveLanguage());
}

QString Preferences::effectiveLocaleName() const
{
    return Localization::effectiveLanguage() == AppLanguage::english ? QStringLiteral("en_US")
                                                                     : QStringLiteral("zh_CN");
}

QVariantList Preferences::languageOptions() const
{
    QVariantList options;
    for (const AppLanguage language : allAppLanguages())
        options.append(QVariantMap{{QStringLiteral("value"), rawValue(language)},
                                   {QStringLiteral("name"), displayName(language)}});
    return options;
}

QString Preferences::appearanceMode() const
{
    return rawValue(storedAppearanceMode());
}

void Preferences::setAppearanceMode(const QString& raw)
{
    const std::optional<AppearanceMode> mode = appearanceModeFromRawValue(raw);
    if (!mode)
        return;
    // Compared before storing, or the new value would be compared with itself. With nothing
    // stored, picking `dark` is written but emits nothing, because an absent choice already reads
    // as `dark`.
    const bool changed = *mode != storedAppearanceMode();
    storeAppearanceMode(*mode);
    if (changed)
        emit appearanceModeChanged();
}

QVariantList Preferences::appearanceOptions() const
{
    QVariantList options;
    for (const AppearanceMode mode : allAppearanceModes())
        options.append(QVariantMap{{QStringLiteral("value"), rawValue(mode)},
                                   {QStringLiteral("name"), displayName(mode)}});
    return options;
}

bool Preferences::isDark(const QString& modeRaw) const
{
    // Unknown text gives `dark` even while the system is light.
    return isDarkAppearance(appearanceModeFromRawValue(modeRaw).value_or(AppearanceMode::dark), m_systemDark);
}
