/*
 * Forwards QML calls to the text and formatting functions, converting argument types where QML and
 * C++ differ. It holds no state.
 */
#include "strings/Texts.h"

#include "rules/SafetyLevel.h"
#include "strings/AppText.h"
#include "text/CoreText.h"
#include "text/Formatting.h"

#include <cmath>

QString Texts::app(const QString& key) const
{
    return appText(key);
}

QString Texts::appFilled(const QString& key, const QStringList& arguments) const
{
    return appText(key, arguments);
}

QString Texts::core(const QString& key) const
{
    return coreText(key);
}

QString Texts::bytes(double count) const
{
    // QML numbers are doubles, so the count is rounded to whole bytes: 1536.5 becomes 1537.
    return Formatting::bytes(qint64(std::llround(count)));
}

QString Texts::safetyName(const QString& raw) const
{
    const std::optional<SafetyLevel> level = safetyLevelFromRawValue(raw);
    // An unknown raw value gives an empty string.
    return level ? displayName(*level) : QString();
}
