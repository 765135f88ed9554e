#include "AppText.h"

#include "Localization.h"

StringBundle appBundle()
{
    return StringBundle{QStringLiteral(":/i18n"), QStringLiteral("BrimwellApp"), QString()};
}

QString appText(const QString& key)
{
    return Localization::lookup(Localization::bundle(appBundle()), key);
}

QString appText(const QString& key, const QStringList& arguments)
{
    return Localization::fill(appText(key), arguments);
}
