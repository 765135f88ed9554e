/*
 * Looks up CleanerCore texts, in the effective language's table when there is one.
 */
#include "CoreText.h"

#include "Localization.h"

StringBundle coreBundle()
{
    return StringBundle{QStringLiteral(":/i18n"), QStringLiteral("CleanerCore"), QString()};
}

QString coreText(const QString& key)
{
    return Localization::lookup(Localization::bundle(coreBundle()), key);
}
