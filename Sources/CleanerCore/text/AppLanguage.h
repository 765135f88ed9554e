#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The user-interface language the user picked; `system` follows the system's preferred languages.
enum class AppLanguage { system, chinese, english };

QString rawValue(AppLanguage language);
std::optional<AppLanguage> appLanguageFromRawValue(const QString& text);
QList<AppLanguage> allAppLanguages();
QString displayName(AppLanguage language);
// Hashes by the text value.
size_t qHash(AppLanguage language, size_t seed = 0) noexcept;

// Chinese or English, from a list of preferred language identifiers (first "en" or "zh" wins).
AppLanguage resolvedFromPreferredLanguages(const QStringList& identifiers);
// The same over the system's preferred languages (QLocale::uiLanguages()), read anew at each call;
// the lookup of texts keeps the value it read (see Localization).
AppLanguage resolvedFromSystem();
