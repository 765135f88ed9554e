/*
 * Converts the interface language to and from text and reduces lists of language identifiers to
 * Chinese or English. Parsing and hashing both build on rawValue(), so changing one of its strings
 * changes which texts are recognised.
 */
#include "text/AppLanguage.h"

#include "text/CoreText.h"

#include <QHash>
#include <QLocale>

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QStringLiteral("system");
    case AppLanguage::chinese:
        return QStringLiteral("zh-Hans");
    case AppLanguage::english:
        return QStringLiteral("en");
    }
    return {};
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString& text)
{
    // The match is exact, so "EN" gives nothing. A new language must also be added to
    // allAppLanguages(), or its text is not recognised here.
    for (AppLanguage language : allAppLanguages()) {
        if (rawValue(language) == text)
            return language;
    }
    return std::nullopt;
}

QList<AppLanguage> allAppLanguages()
{
    return {AppLanguage::system, AppLanguage::chinese, AppLanguage::english};
}

QString displayName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return coreText(QStringLiteral("跟随系统"));
    case AppLanguage::chinese:
        // Written in the language itself and not looked up, so it reads the same whichever
        // language is in effect.
        return QStringLiteral("简体中文");
    case AppLanguage::english:
        return QStringLiteral("English");
    }
    return {};
}

size_t qHash(AppLanguage language, size_t seed) noexcept
{
    return qHash(rawValue(language), seed);
}

AppLanguage resolvedFromPreferredLanguages(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        // The language code is the first subtag of the identifier ("zh" of "zh-Hant-TW").
        qsizetype end = 0;
        while (end < identifier.size() && identifier.at(end) != u'-' && identifier.at(end) != u'_')
            ++end;
        const QString code = identifier.left(end).toLower();
        if (code.isEmpty())
            continue;
        if (code == QLatin1String("en"))
            return AppLanguage::english;
        if (code == QLatin1String("zh"))
            return AppLanguage::chinese;
    }
    // Reached when no identifier has either code, as with "fr-FR" alone or an empty list; "fr-FR"
    // followed by "en_US" has already returned English.
    return AppLanguage::chinese;
}

AppLanguage resolvedFromSystem()
{
    return resolvedFromPreferredLanguages(QLocale::system().uiLanguages());
}
