/*
 * Computes a group's size and its one-line text from the current results at each call, so neither
 * can go stale when the list changes.
 */
#include "model/VisibleGroup.h"

#include "strings/AppText.h"
#include "text/Formatting.h"

#include <QStringList>

#include <limits>

qint64 VisibleGroup::total() const
{
    qint64 sum = 0;
    for (const RuleScanResult& result : results) {
        if (__builtin_add_overflow(sum, result.totalSize(), &sum))
            return std::numeric_limits<qint64>::max();
    }
    return sum;
}

QString VisibleGroup::summary() const
{
    constexpr qsizetype namedCount = 3;
    QStringList parts;
    for (qsizetype index = 0; index < std::min(namedCount, results.size()); ++index) {
        const RuleScanResult& result = results.at(index);
        const qint64 size = result.totalSize();
        if (size > 0)
            parts.append(result.rule.name() + QLatin1Char(' ') + Formatting::bytes(size));
    }
    // Empty results among the first three are counted in the rest: with five results sized 9, 4,
    // 0, 0 and 0, two are named and the remainder says 3.
    const qsizetype named = parts.size();
    if (results.size() > named)
        parts.append(appText(QStringLiteral("其余 %lld 项"), {QString::number(results.size() - named)}));
    return parts.join(QStringLiteral(" \u00B7 "));
}
