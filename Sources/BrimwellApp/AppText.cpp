/*
 * Looks up the app's texts by key in one bundle description, which is built at the first lookup
 * and then reused.
 */
#include "AppText.h"

#include "Localization.h"

StringBundle appBundle()
{
    return StringBundle{QStringLiteral(":/i18n"), QStringLiteral("BrimwellApp"), QString()};
}

QString appText(const QString& key)
{
    static const StringBundle module = appBundle();
    return Localization::text(module, key);
}

QString appText(const QString& key, const QStringList& arguments)
{
    return Localization::fill(appText(key), arguments);
}
