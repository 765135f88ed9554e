/*
 * Derives a table's file path from the bundle, and hashes the fields that equality compares.
 */
#include "text/StringBundle.h"

QString StringBundle::tablePath() const
{
    if (language.isEmpty())
        return {};
    QString file = language;
    // "zh-Hans" becomes "zh_Hans" in the file name.
    file.replace(QLatin1Char('-'), QLatin1Char('_'));
    return directory + QLatin1Char('/') + module + QLatin1Char('_') + file + QStringLiteral(".qm");
}

size_t qHash(const StringBundle& bundle, size_t seed) noexcept
{
    return qHashMulti(seed, bundle.directory, bundle.module, bundle.language);
}
