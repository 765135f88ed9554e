#pragma once

#include "text/AppLanguage.h"
#include "text/StringBundle.h"
#include "text/UserDefaults.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QCoreApplication;

// The process-wide choice of language and the lookup of every user-visible text. Safe to call from
// any thread. The system's preferred languages are read once, on first need, and again only when
// the core is told that the system's locale changed (`systemLocaleChanged`, which the application's
// `QEvent::LocaleChange` triggers once `watchSystemLocale` is installed).
namespace Localization {

// The settings key of the language choice.
inline constexpr const char* languageSettingKey = "BrimwellLanguage";

// The application's user settings (native defaults on macOS, an INI file on Linux; in memory while
// the settings file is something else than a regular file, see `UserDefaults`).
std::unique_ptr<UserDefaults> userDefaults();

// The chosen language. Read under the lock; the first access reads the user setting.
AppLanguage language();
// Stores the choice, then updates the user setting outside the lock ("zh-Hans", "en", or removed)
// and tells `LanguageSignal`.
void setLanguage(AppLanguage language);
// The chosen language, with `system` resolved from the system's preferred languages as last read.
AppLanguage effectiveLanguage();

// Reads the system's preferred languages again (after a change of the system's locale), then tells
// `LanguageSignal`.
void systemLocaleChanged();
// Installs on `application` (once per application) a filter that calls `systemLocaleChanged` for
// every `QEvent::LocaleChange` the application receives. Call on the application's thread.
void watchSystemLocale(QCoreApplication* application);
// Tests: where the system's preferred languages are read from (QLocale::system().uiLanguages()
// without one); they are read again at once.
void setSystemLanguagesReaderForTesting(std::function<QStringList()> reader);

// How a stored setting value reads: "zh-Hans" and "en" pick a language, anything else is `system`.
AppLanguage languageFromStoredValue(const QVariant& value);
// Reads the user setting again, as on first use. For tests that change the stored value.
void reloadFromSettings();

// The language sub-bundle of `module` for the effective language, or `module` itself when
// that language has no table there.
StringBundle bundle(const StringBundle& module);
// `key` looked up in the table of `bundle`; the key itself when missing.
QString lookup(const StringBundle& bundle, const QString& key);
// `key` in the effective language: the same as lookup(bundle(module), key). Tables and the texts
// found in them are kept, so a repeated lookup costs a few hash lookups under one lock.
QString text(const StringBundle& module, const QString& key);
// `key` in the effective language in the form for `count`, where the table gives the key plural forms
// (a count below 0 takes the form of 0). A key without plural forms reads as with `text`.
QString text(const StringBundle& module, const QString& key, qint64 count);

// The number that fills the first "%lld" of `format` from `arguments` (in the order `fill` uses
// them); none when the format has no "%lld", its argument is missing or is not a whole number.
std::optional<qint64> countIn(const QString& format, const QStringList& arguments);
// `key` in the effective language, looked up in the form for its count (`countIn`) when it has one,
// then filled with `arguments` in order.
QString filledText(const StringBundle& module, const QString& key, const QStringList& arguments);

// Fills the "%lld" and "%@" placeholders of a format text with `arguments`, in order.
QString fill(const QString& format, const QStringList& arguments);

} // namespace Localization
