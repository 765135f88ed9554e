/*
 * Looks up the application's texts by passing its own string bundle to the shared localization
 * functions.
 */
#include "strings/AppText.h"

#include "text/Localization.h"

StringBundle appBundle()
{
    return StringBundle{QStringLiteral(":/i18n"), QStringLiteral("BrimwellApp"), QString()};
}

namespace {

const StringBundle& module()
{
    // Built on the first lookup and then shared by both appText overloads.
    static const StringBundle bundle = appBundle();
    return bundle;
}

} // namespace

QString appText(const QString& key)
{
    return Localization::text(module(), key);
}

QString appText(const QString& key, const QStringList& arguments)
{
    return Localization::filledText(module(), key, arguments);
}
