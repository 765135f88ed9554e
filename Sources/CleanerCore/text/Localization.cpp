#include "text/Localization.h"

#include "text/LanguageSignal.h"
#include "text/SystemLocaleWatch.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

namespace {

// The choice and the system's languages: written under the lock, read without it once known.
struct LanguageStorage
{
    std::mutex lock;
    std::atomic<bool> loaded = false;
    std::atomic<AppLanguage> value = AppLanguage::system;
    std::atomic<bool> systemRead = false;
    std::atomic<AppLanguage> systemValue = AppLanguage::chinese;
    std::function<QStringList()> systemReader;
};

LanguageStorage& storage()
{
    static LanguageStorage instance;
    return instance;
}

// Must be called with the storage lock held.
void loadIfNeeded(LanguageStorage& store)
{
    if (store.loaded.load())
        return;
    store.value.store(Localization::languageFromStoredValue(
        Localization::userDefaults()->value(QLatin1String(Localization::languageSettingKey))));
    store.loaded.store(true);
}

// Must be called with the storage lock held.
void readSystemLanguages(LanguageStorage& store)
{
    store.systemValue.store(store.systemReader ? resolvedFromPreferredLanguages(store.systemReader())
                                               : resolvedFromSystem());
    store.systemRead.store(true);
}

AppLanguage systemLanguage()
{
    LanguageStorage& store = storage();
    if (!store.systemRead.load()) {
        std::lock_guard guard(store.lock);
        if (!store.systemRead.load())
            readSystemLanguages(store);
    }
    return store.systemValue.load();
}

// A compiled table with the texts looked up in it so far. Only used under the cache's lock.
struct Table
{
    // The most texts kept per table; further ones are looked up in the table every time.
    static constexpr qsizetype keptTexts = 8192;

    std::unique_ptr<QTranslator> translator;
    QByteArray context;
    // Looked-up texts by key and the count they were looked up with (-1 for none).
    QHash<std::pair<QString, int>, QString> texts;

    // `n` is the count a plural form is picked by, or -1 for a text without one.
    QString translate(const QString& key, int n)
    {
        const std::pair<QString, int> id{key, n};
        const auto kept = texts.constFind(id);
        if (kept != texts.constEnd())
            return *kept;
        const QString result = translated(key, n);
        if (texts.size() < keptTexts)
            texts.insert(id, result);
        return result;
    }

private:
    QString translated(const QString& key, int n) const
    {
        const QString found =
            translator->translate(context.constData(), key.toUtf8().constData(), nullptr, n);
        return found.isEmpty() ? key : found;
    }
};

// Loaded tables by bundle (a bundle whose table is missing or unreadable maps to none). A table is
// read once.
struct TableCache
{
    std::mutex lock;
    QHash<StringBundle, std::shared_ptr<Table>> tables;

    // Must be called with the lock held. None for the module bundle itself.
    Table* find(const StringBundle& bundle)
    {
        if (bundle.language.isEmpty())
            return nullptr;
        auto found = tables.constFind(bundle);
        if (found == tables.constEnd()) {
            auto table = std::make_shared<Table>();
            table->translator = std::make_unique<QTranslator>();
            table->context = bundle.module.toUtf8();
            if (!table->translator->load(bundle.tablePath()))
                table.reset();
            found = tables.insert(bundle, table);
        }
        return found->get();
    }
};

TableCache& tableCache()
{
    static TableCache cache;
    return cache;
}

StringBundle withLanguage(const StringBundle& module, AppLanguage language)
{
    StringBundle sub = module;
    sub.language = rawValue(language);
    return sub;
}

// The one lookup: `key` in the bundle's table, in the plural form for `n` (-1: a text without a count).
QString lookupCounted(const StringBundle& bundle, const QString& key, int n)
{
    TableCache& cache = tableCache();
    std::lock_guard guard(cache.lock);
    Table* table = cache.find(bundle);
    return table ? table->translate(key, n) : key;
}

} // namespace

namespace Localization {

std::unique_ptr<UserDefaults> userDefaults()
{
    return std::make_unique<UserDefaults>();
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
    if (!store.loaded.load()) {
        std::lock_guard guard(store.lock);
        loadIfNeeded(store);
    }
    return store.value.load();
}

void setLanguage(AppLanguage language)
{
    LanguageStorage& store = storage();
    {
        std::lock_guard guard(store.lock);
        store.value.store(language);
        store.loaded.store(true);
    }
    auto settings = userDefaults();
    switch (language) {
    case AppLanguage::chinese:
    case AppLanguage::english:
        settings->setValue(QLatin1String(languageSettingKey), rawValue(language));
        break;
    case AppLanguage::system:
        settings->remove(QLatin1String(languageSettingKey));
        break;
    }
    settings->sync();
    LanguageSignal::notify();
}

void reloadFromSettings()
{
    LanguageStorage& store = storage();
    std::lock_guard guard(store.lock);
    store.loaded.store(false);
    loadIfNeeded(store);
}

AppLanguage effectiveLanguage()
{
    const AppLanguage chosen = language();
    return chosen == AppLanguage::system ? systemLanguage() : chosen;
}

void systemLocaleChanged()
{
    {
        LanguageStorage& store = storage();
        std::lock_guard guard(store.lock);
        readSystemLanguages(store);
    }
    LanguageSignal::notify();
}

void watchSystemLocale(QCoreApplication* application)
{
    if (!application || application->findChild<SystemLocaleWatch*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new SystemLocaleWatch(application));
}

void setSystemLanguagesReaderForTesting(std::function<QStringList()> reader)
{
    LanguageStorage& store = storage();
    std::lock_guard guard(store.lock);
    store.systemReader = std::move(reader);
    readSystemLanguages(store);
}

StringBundle bundle(const StringBundle& module)
{
    const StringBundle sub = withLanguage(module, effectiveLanguage());
    TableCache& cache = tableCache();
    std::lock_guard guard(cache.lock);
    return cache.find(sub) ? sub : module;
}

QString lookup(const StringBundle& bundle, const QString& key)
{
    return lookupCounted(bundle, key, -1);
}

QString text(const StringBundle& module, const QString& key)
{
    return lookup(withLanguage(module, effectiveLanguage()), key);
}

QString text(const StringBundle& module, const QString& key, qint64 count)
{
    // The translator takes an int, and only 0 and up pick a plural form.
    const int n = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
    return lookupCounted(withLanguage(module, effectiveLanguage()), key, n);
}

std::optional<qint64> countIn(const QString& format, const QStringList& arguments)
{
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size() && next < arguments.size();) {
        if (format.mid(i, 4) == QLatin1String("%lld")) {
            bool whole = false;
            const qint64 count = arguments.at(next).toLongLong(&whole);
            return whole ? std::optional<qint64>(count) : std::nullopt;
        }
        if (format.mid(i, 2) == QLatin1String("%@")) {
            ++next;
            i += 2;
            continue;
        }
        ++i;
    }
    return std::nullopt;
}

QString filledText(const StringBundle& module, const QString& key, const QStringList& arguments)
{
    const std::optional<qint64> count = countIn(key, arguments);
    return fill(count ? text(module, key, *count) : text(module, key), arguments);
}

QString fill(const QString& format, const QStringList& arguments)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size();) {
        const bool isInteger = format.mid(i, 4) == QLatin1String("%lld");
        const bool isObject = !isInteger && format.mid(i, 2) == QLatin1String("%@");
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
