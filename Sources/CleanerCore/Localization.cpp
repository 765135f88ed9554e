/*
 * Keeps one language choice for the process and turns text keys into translated strings. The
 * choice is read from the user settings on first access into a static store behind a mutex. A text
 * is found in two steps: bundle picks the table of the effective language, then lookup asks that
 * table's cached translator. The choice and the table cache have separate locks, which are not
 * held at the same time.
 */
#include "Localization.h"

#include <QFile>
#include <QHash>
#include <QTranslator>
#include <mutex>

namespace {

constexpr const char* settingsOrganization = "Brimwell";
constexpr const char* settingsApplication = "Brimwell";

struct LanguageStorage
{
    std::mutex lock;
    bool loaded = false;
    AppLanguage value = AppLanguage::system;
};

LanguageStorage& storage()
{
    static LanguageStorage instance;
    return instance;
}

// Must be called with the storage lock held.
void loadIfNeeded(LanguageStorage& store)
{
    if (store.loaded)
        return;
    store.value = Localization::languageFromStoredValue(
        Localization::userDefaults()->value(QLatin1String(Localization::languageSettingKey)));
    store.loaded = true;
}

// Loaded tables, by file. A table is read once and then only read from.
struct TableCache
{
    std::mutex lock;
    QHash<QString, std::shared_ptr<QTranslator>> tables;
};

std::shared_ptr<QTranslator> table(const QString& path)
{
    static TableCache cache;
    // Held during the load as well, so two threads asking for the same file do not both read it.
    std::lock_guard guard(cache.lock);
    auto found = cache.tables.constFind(path);
    if (found != cache.tables.constEnd())
        return *found;
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(path))
        translator.reset();
    // A failed load is kept too, as a null pointer, so that file is not tried again while the
    // process runs.
    cache.tables.insert(path, translator);
    return translator;
}

} // namespace

namespace Localization {

std::unique_ptr<QSettings> userDefaults()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QLatin1String(settingsOrganization),
                                       QLatin1String(settingsApplication));
}

AppLanguage languageFromStoredValue(const QVariant& value)
{
    const QString text = value.toString();
    if (text == QLatin1String("zh-Hans"))
        return AppLanguage::chinese;
    if (text == QLatin1String("en"))
        return AppLanguage::english;
    return AppLanguage::system;
}

AppLanguage language()
{
    LanguageStorage& store = storage();
    std::lock_guard guard(store.lock);
    loadIfNeeded(store);
    return store.value;
}

void setLanguage(AppLanguage language)
{
    LanguageStorage& store = storage();
    {
        std::lock_guard guard(store.lock);
        // Marks the choice as loaded, or a first language() call later on would overwrite it with
        // the stored setting.
        store.loaded = true;
        store.value = language;
    }
    auto settings = userDefaults();
    switch (language) {
    case AppLanguage::chinese:
    case AppLanguage::english:
        settings->setValue(QLatin1String(languageSettingKey), rawValue(language));
        break;
    case AppLanguage::system:
        // With the key gone, the next load gets an invalid value, whose empty text reads as system
        // again.
        settings->remove(QLatin1String(languageSettingKey));
        break;
    }
    settings->sync();
}

void reloadFromSettings()
{
    LanguageStorage& store = storage();
    std::lock_guard guard(store.lock);
    store.loaded = false;
    loadIfNeeded(store);
}

AppLanguage effectiveLanguage()
{
    const AppLanguage chosen = language();
    return chosen == AppLanguage::system ? resolvedFromSystem() : chosen;
}

StringBundle bundle(const StringBundle& module)
{
    StringBundle sub = module;
    sub.language = rawValue(effectiveLanguage());
    // Checking for the file first keeps a null entry for an absent table out of the cache.
    if (!QFile::exists(sub.tablePath()) || !table(sub.tablePath()))
        return module;
    return sub;
}

QString lookup(const StringBundle& bundle, const QString& key)
{
    const QString path = bundle.tablePath();
    if (path.isEmpty())
        return key;
    const std::shared_ptr<QTranslator> translator = table(path);
    if (!translator)
        return key;
    const QByteArray source = key.toUtf8();
    // The module name serves as the translation context, so it must match the context used in the
    // table.
    const QString translated = translator->translate(bundle.module.toUtf8().constData(), source.constData());
    return translated.isEmpty() ? key : translated;
}

QString fill(const QString& format, const QStringList& arguments)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size();) {
        const bool isInteger = format.mid(i, 4) == QLatin1String("%lld");
        const bool isObject = !isInteger && format.mid(i, 2) == QLatin1String("%@");
        // Placeholders left over when the arguments run out stay as text: "%lld of %lld" with only
        // "3" gives "3 of %lld". Inserted arguments are not scanned again, so a "%@" inside one
        // survives.
        if ((isInteger || isObject) && next < arguments.size()) {
            result += arguments.at(next++);
            i += isInteger ? 4 : 2;
            continue;
        }
        result += format.at(i++);
    }
    return result;
}

} // namespace Localization
