/*
 * Looks up core texts through Localization, describing the core's bundle once and reusing that
 * description.
 */
#include "text/CoreText.h"

#include "text/Localization.h"

StringBundle coreBundle()
{
    return StringBundle{QStringLiteral(":/i18n"), QStringLiteral("CleanerCore"), QString()};
}

QString coreText(const QString& key)
{
    static const StringBundle module = coreBundle();
    return Localization::text(module, key);
}
