#pragma once

#include "AppLanguage.h"
#include "StringBundle.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// The process-wide choice of language and the lookup of every user-visible text.
namespace Localization {

// The settings key of the language choice.
inline constexpr const char* languageSettingKey = "BrimwellLanguage";

// The application's user settings (native defaults on macOS, an INI file on Linux).
std::unique_ptr<QSettings> userDefaults();

// The chosen language. Read under the lock; the first access reads the user setting.
AppLanguage language();
// Stores the choice, then updates the user setting outside the lock ("zh-Hans", "en", or removed).
void setLanguage(AppLanguage language);
// The chosen language, with `system` resolved from the system's preferred languages.
AppLanguage effectiveLanguage();

// How a stored setting value reads: "zh-Hans" and "en" pick a language, anything else is `system`.
AppLanguage languageFromStoredValue(const QVariant& value);
// Reads the user setting again, as on first use. For tests that change the stored value.
void reloadFromSettings();

// The language sub-bundle of `module` for the effective language, or `module` itself when
// that language has no table there.
StringBundle bundle(const StringBundle& module);
// `key` looked up in the table of `bundle`; the key itself when missing.
QString lookup(const StringBundle& bundle, const QString& key);

// Fills the "%lld" and "%@" placeholders of a format text with `arguments`, in order.
QString fill(const QString& format, const QStringList& arguments);

} // namespace Localization
